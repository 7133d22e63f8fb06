// OpenDocument: the documents delivered beside the program, and any chosen
// file, handed to the desktop, or the "file not found" warning.
#pragma once

#include <QString>

#include "about/DesktopShell.h"
#include "about/MessageBoxes.h"

class QWidget;

namespace kestrova {

// The documents of the menu "Помощь", looked up in the program folder.
inline const QString kHelpDocument = QStringLiteral("readme.txt");
inline const QString kProductDocument = QStringLiteral("produkt.txt");
inline const QString kLicenceDocument = QStringLiteral("licence.rtf");

// Followed directly by the full file name.
inline const QString kFileNotFound = QStringLiteral("Файл не найден :");

class DocumentOpener {
 public:
  // programFolder ends with a separator. shell and messages must outlive this object.
  DocumentOpener(QString programFolder, DesktopShell& shell, MessageBoxes& messages);

  // The document of that name in the program folder.
  void OpenDocument(const QString& name, QWidget* parent) const;
  // A file by its full name, as the open dialogs return it. A missing file
  // gives a warning with OK and Cancel over parent, naming it with the
  // system's separators; nothing else is reported.
  void OpenFile(const QString& fullName, QWidget* parent) const;

  const QString& ProgramFolder() const { return programFolder_; }

 private:
  QString programFolder_;
  DesktopShell& shell_;
  MessageBoxes& messages_;
};

}  // namespace kestrova
