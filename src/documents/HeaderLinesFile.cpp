// The header-lines records. The bytes after a line's characters mean nothing;
// we write zeros there.
#include "documents/HeaderLinesFile.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <algorithm>

#include "documents/FileLog.h"
#include "documents/Windows1251.h"
#include "documents/WriteAside.h"
#include "logging/Categories.h"

namespace kestrova {
namespace {

// Keeps two lines of text in a file as two fixed-size records, one after the other. Loading puts
// the defaults in first, so whichever step gives up, the lines not yet read already hold valid
// text. Saving builds both records in memory and hands them over in a single write.
constexpr int kMaxLineChars = 64;
constexpr int kRecordSize = 1 + kMaxLineChars;

// The length byte is read as unsigned: 200 is cut to 64, where a signed char would give a negative
// length. The record must be whole, which the caller checks first.
QString LineFromRecord(const QByteArray& record) {
  const int length = std::min(static_cast<uint8_t>(record[0]), static_cast<uint8_t>(kMaxLineChars));
  return DecodeWindows1251(QByteArrayView(record).sliced(1, length));
}

// The cut comes after encoding, so it counts bytes: 70 characters leave 64 and a length byte of
// 64. Replacing equal lengths keeps the record at its fixed size.
QByteArray RecordFromLine(const QString& line) {
  const QByteArray characters = EncodeWindows1251(line).left(kMaxLineChars);
  QByteArray record(kRecordSize, '\0');
  record[0] = static_cast<char>(characters.size());
  record.replace(1, characters.size(), characters);
  return record;
}

// A record cut short by the end of the file; the line keeps its default.
bool IsWholeRecord(const QByteArray& record, const QString& path, const char* line) {
  if (record.size() == kRecordSize) return true;
  qCWarning(lcDocuments).noquote()
      << QStringLiteral("%1 holds %2 of the %3 line's %4 bytes; its default is taken")
             .arg(path)
             .arg(record.size())
             .arg(QString::fromUtf8(line))
             .arg(kRecordSize);
  return false;
}

}  // namespace

void LoadHeaderLines(TReportHeader& header, const QString& path) {
  header.OrgLine1 = kDefaultOrgLine1;
  header.OrgLine2 = kDefaultOrgLine2;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    LogNotOpened(file, "the default lines are taken");
    return;
  }
  const QByteArray first = file.read(kRecordSize);
  if (!IsWholeRecord(first, path, "first")) return;
  header.OrgLine1 = LineFromRecord(first);
  // A file of 100 bytes leaves 35 here: the first line stays as read, the second keeps its
  // default.
  const QByteArray second = file.read(kRecordSize);
  if (!IsWholeRecord(second, path, "second")) return;
  header.OrgLine2 = LineFromRecord(second);
}

void SaveHeaderLines(const TReportHeader& header, const QString& path) {
  WriteFileAside(path, RecordFromLine(header.OrgLine1) + RecordFromLine(header.OrgLine2));
}

}  // namespace kestrova
