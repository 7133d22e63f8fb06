// OpenDocument: the documents delivered beside the program, and any chosen
// file, handed to the desktop, or the "file not found" warning.
#include "about/DocumentOpener.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "logging/Categories.h"
#include "logging/CaughtException.h"

namespace kestrova {

DocumentOpener::DocumentOpener(QString programFolder, DesktopShell& shell, MessageBoxes& messages)
    : programFolder_(std::move(programFolder)), shell_(shell), messages_(messages) {}

void DocumentOpener::OpenDocument(const QString& name, QWidget* parent) const {
  OpenFile(programFolder_ + name, parent);
}

void DocumentOpener::OpenFile(const QString& fullName, QWidget* parent) const {
  // Called from menu and button handlers: nothing may escape into Qt's event loop.
  try {
    if (QFileInfo(fullName).isFile()) {
      shell_.Open(fullName);
    } else {
      // The operator reads the name in his system's form: backslashes on Windows.
      messages_.Ask(parent, QMessageBox::Warning,
                    kFileNotFound + QDir::toNativeSeparators(fullName),
                    QMessageBox::Ok | QMessageBox::Cancel);
    }
  } catch (...) {
    LogCaughtException(lcUi(), "opening a document");
  }
}

}  // namespace kestrova
