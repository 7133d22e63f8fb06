// Fuzz target: loading Kestrova.sto from an arbitrary file. Only complete
// 65-byte records are read, and never more than 64 characters of one.
#include <QByteArray>
#include <algorithm>
#include <cstdint>

#include "documents/HeaderLinesFile.h"
#include "documents/Windows1251.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFolder.h"

using namespace kestrova;

namespace {

constexpr qsizetype kRecordSize = 65;
constexpr int kMostCharacters = 64;

// The characters of the record at `index` as its length byte gives them, cut
// at 64.
QString ExpectedLine(const QByteArray& file, int index) {
  const QByteArray record = file.mid(index * kRecordSize, kRecordSize);
  const int length = std::min(static_cast<int>(static_cast<uint8_t>(record[0])), kMostCharacters);
  return DecodeWindows1251(record.mid(1, length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzzing::FuzzProgramFolder() + kHeaderLinesFileName;
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  fuzzing::WriteInputFile(path, file);

  TReportHeader header;
  header.OrgLine1 = header.OrgLine2 = QStringLiteral("left over");
  LoadHeaderLines(header, path);

  FUZZ_CHECK(header.OrgLine1.size() <= kMostCharacters);
  FUZZ_CHECK(header.OrgLine2.size() <= kMostCharacters);
  const bool first = file.size() >= kRecordSize;
  const bool second = file.size() >= 2 * kRecordSize;
  FUZZ_CHECK(header.OrgLine1 == (first ? ExpectedLine(file, 0) : kDefaultOrgLine1));
  FUZZ_CHECK(header.OrgLine2 == (second ? ExpectedLine(file, 1) : kDefaultOrgLine2));
  return 0;
}
