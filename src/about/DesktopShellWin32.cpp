// Handing a file to the application Windows associates with it: the shell's
// "open" verb, as a double click in Explorer opens it.
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <string>

#include "about/DesktopShell.h"
#include "logging/Categories.h"

// Last, so that its macros reach none of the headers above.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

namespace kestrova {

void SystemDesktopShell::Open(const QString& fullName) {
  const std::wstring file = QDir::toNativeSeparators(fullName).toStdWString();
  // The document's own folder as the working folder: an editor started for it
  // looks there first for what the document names beside itself.
  const std::wstring folder =
      QDir::toNativeSeparators(QFileInfo(fullName).absolutePath()).toStdWString();
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL));
  // Above 32 is success; the rest are the shell's error codes (no association,
  // file gone, access denied).
  if (result <= 32) {
    qCWarning(lcUi) << "the Windows shell did not open" << fullName << "error" << result;
  }
}

}  // namespace kestrova
