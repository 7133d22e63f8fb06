// The header-lines records. The bytes after a line's characters mean nothing;
// we write zeros there.
#include "documents/HeaderLinesFile.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>

#include "documents/Windows1251.h"
#include "documents/WriteAside.h"

namespace kestrova {
namespace {

constexpr int kMaxLineChars = 64;
constexpr int kRecordSize = 1 + kMaxLineChars;

QString LineFromRecord(const QByteArray& record) {
  const int length = std::min(static_cast<uint8_t>(record[0]), static_cast<uint8_t>(kMaxLineChars));
  return DecodeWindows1251(QByteArrayView(record).sliced(1, length));
}

QByteArray RecordFromLine(const QString& line) {
  const QByteArray characters = EncodeWindows1251(line).left(kMaxLineChars);
  QByteArray record(kRecordSize, '\0');
  record[0] = static_cast<char>(characters.size());
  record.replace(1, characters.size(), characters);
  return record;
}

}  // namespace

void LoadHeaderLines(TReportHeader& header, const QString& path) {
  header.OrgLine1 = kDefaultOrgLine1;
  header.OrgLine2 = kDefaultOrgLine2;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray first = file.read(kRecordSize);
  if (first.size() < kRecordSize) return;
  header.OrgLine1 = LineFromRecord(first);
  const QByteArray second = file.read(kRecordSize);
  if (second.size() < kRecordSize) return;
  header.OrgLine2 = LineFromRecord(second);
}

void SaveHeaderLines(const TReportHeader& header, const QString& path) {
  WriteFileAside(path, RecordFromLine(header.OrgLine1) + RecordFromLine(header.OrgLine2));
}

}  // namespace kestrova
