// ReplaceFileW and MoveFileExW behind the write-aside of the operator's files.
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <string>

#include "diagnostics/ErrorText.h"
#include "documents/FileReplace.h"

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
  // Without a backup file name a failed replace leaves the target under its
  // own name with its own content.
  const bool done = QFileInfo::exists(target)
                        ? ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                        : MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
  return done ? QString() : LastErrorText();
}

}  // namespace kestrova
