// The program folder and case-blind file lookup. The folder's files were often
// made on systems that ignore letter case, so we do too.
#include "documents/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace kestrova {

QString ProgramFolderAtStartUp() {
  QString folder = QDir::currentPath();
  // A drive or file-system root ("C:/", "/") ends with its separator already.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString ProgramFilePath(const QString& programFolder, const QString& fileName) {
  const QString asGiven = programFolder + fileName;
  if (IsExistingFile(asGiven)) return asGiven;
  // Sorted by name, so that among several spellings the choice never changes
  // from one run to the next.
  const QStringList names = QDir(programFolder).entryList(QDir::Files, QDir::Name);
  for (const QString& spelling : names) {
    if (spelling.compare(fileName, Qt::CaseInsensitive) == 0) return programFolder + spelling;
  }
  return asGiven;
}

bool IsExistingFile(const QString& path) { return QFileInfo(path).isFile(); }

}  // namespace kestrova
