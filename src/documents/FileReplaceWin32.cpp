// ReplaceFileW and MoveFileExW behind the write-aside of the operator's files.
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <string>

#include "diagnostics/ErrorText.h"
#include "documents/FileReplace.h"
#include "logging/Categories.h"

// Last, so that its macros reach none of the headers above.
#include <windows.h>

namespace kestrova {

namespace {

std::wstring NativeName(const QString& path) {
  return QDir::toNativeSeparators(path).toStdWString();
}

QString LastErrorText() { return QString::fromStdString(Win32ErrorText(GetLastError())); }

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

// A power cut after the replace must not find the new name on data that never
// reached the disk.
QString FlushToDisk(const std::wstring& file) {
  const HANDLE opened = CreateFileW(file.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return LastErrorText();
  const FileHandle handle(opened);
  if (!FlushFileBuffers(handle.get())) return LastErrorText();
  return {};
}

}  // namespace

QString ReplaceWithWrittenFile(const QString& target, const QString& written) {
  const std::wstring from = NativeName(written);
  const std::wstring to = NativeName(target);
  const QString notFlushed = FlushToDisk(from);
  if (!notFlushed.isEmpty()) return QStringLiteral("not flushed to the disk: ") + notFlushed;
  if (!QFileInfo::exists(target)) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0 ? QString()
                                                                              : LastErrorText();
  }
  // The old content goes under a backup name of our own: without one, the
  // system moves it under a name of its choosing, and a replace that fails
  // half-way leaves it there (Wine leaves such a file whenever another program
  // holds the target open).
  const std::wstring backup = from + L".old";
  if (ReplaceFileW(to.c_str(), from.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                   nullptr, nullptr) != 0) {
    if (!DeleteFileW(backup.c_str())) {
      qCWarning(lcDocuments).noquote()
          << QStringLiteral("%1.old not removed: %2")
                 .arg(QDir::toNativeSeparators(written), LastErrorText());
    }
    return {};
  }
  const DWORD error = GetLastError();
  // The new file could not take the target's name, which the old content has
  // already left: the old content goes back under it.
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 &&
      !MoveFileExW(backup.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
    qCWarning(lcDocuments).noquote()
        << QStringLiteral("the previous content of %1 is left in %2.old: %3")
               .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(written),
                    LastErrorText());
  }
  return QString::fromStdString(Win32ErrorText(error));
}

}  // namespace kestrova
