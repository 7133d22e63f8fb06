// Kestrova.sto: the two 65-byte length-prefixed records, read tolerantly and
// written in Windows-1251 with at most 64 characters a line.
#include <gtest/gtest.h>

#include "documents/HeaderLinesFile.h"
#include "documents/Windows1251.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using namespace Qt::StringLiterals;

// One record: the length byte as given, then the characters, padded to 65.
QByteArray Record(int lengthByte, const QByteArray& characters) {
  // The length byte is narrowed to one byte and written as given, so a case can claim 200
  // characters and supply 64. A reader has to bound the length itself and cannot take it from this
  // helper on trust.
  QByteArray record(1, static_cast<char>(lengthByte));
  record.append(characters);
  // For 11 characters the record holds 12 bytes here and gets 53 fillers. More than 64 characters
  // would push it past 65 bytes and shift the record after it. A visible 'z' shows up in the
  // result if a reader goes beyond the stored length.
  record.append(QByteArray(65 - record.size(), 'z'));  // padding means nothing
  return record;
}

const QByteArray kLineOne = EncodeWindows1251(u"ООО Ромашка");
const QByteArray kLineTwo = EncodeWindows1251(u"   тел. 01");

struct LoadCase {
  const char* name;
  QByteArray file;  // empty: no file at all
  QString orgLine1;
  QString orgLine2;
};

class LoadHeaderLinesTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadHeaderLinesTest, ReadsCompleteRecordsAndKeepsDefaultsOtherwise) {
  TempFolder folder;
  const QString path = folder.File(kHeaderLinesFileName);
  // An empty array means the path is never created, so a file of zero bytes cannot be expressed as
  // a case here.
  if (!GetParam().file.isEmpty()) WriteBytes(path, GetParam().file);
  TReportHeader header;
  // Both fields start with text that no case expects, so a load that skipped a field instead of
  // assigning its default would fail.
  header.OrgLine1 = header.OrgLine2 = QStringLiteral("left over");

  LoadHeaderLines(header, path);

  EXPECT_EQ(header.OrgLine1, GetParam().orgLine1);
  EXPECT_EQ(header.OrgLine2, GetParam().orgLine2);
}

// The two records make 130 bytes. The first 100 hold record one and 35 bytes of record two; the
// first 64 lack just the last filler byte of record one, and even that makes it count as
// incomplete.
const QByteArray kTwoRecords =
    Record(kLineOne.size(), kLineOne) + Record(kLineTwo.size(), kLineTwo);

INSTANTIATE_TEST_SUITE_P(
    Files, LoadHeaderLinesTest,
    ::testing::Values(
        LoadCase{"NoFile", {}, kDefaultOrgLine1, kDefaultOrgLine2},
        LoadCase{"BothRecords", kTwoRecords, u"ООО Ромашка"_s, u"   тел. 01"_s},
        LoadCase{"OnlyTheFirstRecord", Record(kLineOne.size(), kLineOne), u"ООО Ромашка"_s,
                 kDefaultOrgLine2},
        LoadCase{"SecondRecordCutShort", kTwoRecords.left(100), u"ООО Ромашка"_s, kDefaultOrgLine2},
        LoadCase{"FirstRecordCutShort", kTwoRecords.left(64), kDefaultOrgLine1, kDefaultOrgLine2},
        LoadCase{"EmptyLines", Record(0, {}) + Record(0, {}), QString(), QString()},
        LoadCase{"LengthByte200TakesAtMost64", Record(200, QByteArray(64, 'x')) + Record(3, "abc"),
                 QString(64, u'x'), u"abc"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveHeaderLines, WritesTwoRecordsThatReadBackAsTyped) {
  TempFolder folder;
  const QString path = folder.File(kHeaderLinesFileName);
  TReportHeader header;
  header.OrgLine1 = u"ООО Ромашка"_s;
  header.OrgLine2 = QString();

  SaveHeaderLines(header, path);

  const QByteArray bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 130);
  // The first byte is the character count, 11 for this line, and the characters start at offset 1.
  EXPECT_EQ(bytes[0], static_cast<char>(kLineOne.size()));
  EXPECT_EQ(bytes.mid(1, kLineOne.size()), kLineOne);
  // Offset 65 is the length byte of the second record. An empty line is stored as length 0 in a
  // full record, which is how it reads back as empty and not as the default.
  EXPECT_EQ(bytes[65], '\0');
  TReportHeader reread;
  LoadHeaderLines(reread, path);
  EXPECT_EQ(reread.OrgLine1, header.OrgLine1);
  EXPECT_EQ(reread.OrgLine2, QString());
}

TEST(SaveHeaderLines, CutsALineTo64CharactersAndMarksWhatTheCodePageLacks) {
  TempFolder folder;
  const QString path = folder.File(kHeaderLinesFileName);
  TReportHeader header;
  // Six characters and 70 more make 76, so the cut leaves the six and 58 of the rest. The two
  // letters outside the code page become one question mark each, which keeps the count of
  // characters the same before and after encoding.
  header.OrgLine1 = u"Grüße "_s + QString(70, u'я');

  SaveHeaderLines(header, path);

  TReportHeader reread;
  LoadHeaderLines(reread, path);
  EXPECT_EQ(reread.OrgLine1, (u"Gr??e "_s + QString(70, u'я')).left(64));
  EXPECT_EQ(reread.OrgLine2, kDefaultOrgLine2);
}

}  // namespace
}  // namespace kestrova
