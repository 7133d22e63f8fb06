// Where the program keeps its files: the current directory at start-up, and
// the lookup of a file in it by name without regard to letter case.
#pragma once

#include <QString>

namespace kestrova {

// The current directory with one trailing separator, taken once at start-up;
// Qt's form, with forward slashes on every platform.
QString ProgramFolderAtStartUp();

// The path of `fileName` in `programFolder` (which ends with a separator). An
// existing file whose name differs only in letter case is found as well, so
// "templatedef.txt" and "TemplateDef.txt" reach the same file wherever the
// file system tells letter case apart; an exact match wins, and with no match
// the name is used as given.
QString ProgramFilePath(const QString& programFolder, const QString& fileName);

// True for an existing regular file (a folder of that name does not count).
bool IsExistingFile(const QString& path);

}  // namespace kestrova
