// Putting a file written aside into the place of the file it replaces, in one
// step of the Windows file system (WriteAside's last step there).
#pragma once

#include <QString>

namespace kestrova {

#ifdef Q_OS_WIN
// Flushes `written` to the disk, then puts it in place of `target`: with
// ReplaceFileW where the target exists, which keeps the target's creation time,
// security and attributes and, when it fails, leaves the target whole; with
// MoveFileExW where there is none yet. Returns the system's reason on failure,
// else an empty text; `written` is then gone.
QString ReplaceWithWrittenFile(const QString& target, const QString& written);
#endif

}  // namespace kestrova
