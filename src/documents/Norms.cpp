// Loading and writing the norms list. The list is the operator's own work, so
// a file we cannot read is never overwritten with the defaults.
#include "documents/Norms.h"

#include "documents/ProgramFolder.h"
#include "documents/TextFile.h"

namespace kestrova {
namespace {

QString NormsFilePath(const QString& programFolder) {
  return ProgramFilePath(programFolder, kNormsFileName);
}

void PutDefaultLines(QStringList& normsList) {
  while (normsList.size() < 2) normsList.append(QString());
  normsList[0] = kDefaultNormsLine1;
  normsList[1] = kDefaultNormsLine2;
}

}  // namespace

void SaveNormsList(const QStringList& normsList, const QString& programFolder) {
  const QString path = NormsFilePath(programFolder);
  // A list we could not read is still the operator's: never write over it.
  if (IsExistingFile(path) && !ReadTextFile(path)) return;
  WriteTextFile(path, normsList);
}

void WriteDefaultNorms(QStringList& normsList, const QString& programFolder) {
  PutDefaultLines(normsList);
  SaveNormsList(normsList, programFolder);
}

void LoadNormsList(QStringList& normsList, int32_t& normIndex, const QString& programFolder) {
  const QString path = NormsFilePath(programFolder);
  if (!IsExistingFile(path)) {
    WriteDefaultNorms(normsList, programFolder);
  } else if (const std::optional<QStringList> fileLines = ReadTextFile(path)) {
    normsList = *fileLines;
    if (normsList.isEmpty()) WriteDefaultNorms(normsList, programFolder);
  } else if (normsList.isEmpty()) {
    // Unreadable on the first load: show the defaults, leave the file alone.
    PutDefaultLines(normsList);
  }
  if (normIndex < 0 || normIndex >= normsList.size()) normIndex = 0;
}

}  // namespace kestrova
