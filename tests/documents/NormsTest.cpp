// The norms list: first start, a shortened or deleted file, a damaged
// NormIndex, and an unreadable file that must survive.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "documents/Norms.h"
#include "documents/Windows1251.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using test::ReadBytes;
using test::RunInChild;
using test::TempFolder;
using test::WriteBytes;
using namespace Qt::StringLiterals;

// These two lines must match the program's defaults to the character, runs of blanks included,
// because the tests compare whole files byte by byte.
const QString kLine1 = u"    по ГОСТ без наддува:   2,5  м-1"_s;
const QString kLine2 = u"    по ГОСТ с наддувом:    3,0  м-1"_s;

// The last line gets its CR LF too, and an empty list gives no bytes at all.
QByteArray FileBytes(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + u"\r\n"_s;
  return EncodeWindows1251(text);
}

// Members are initialised in the order they are declared, so folder has to stay above path, which
// is built from it. The list and the index are passed to the loader by reference and carry state
// from one call to the next within a test.
class NormsTest : public ::testing::Test {
 protected:
  TempFolder folder;
  const QString path = folder.File(u"norma.txt"_s);
  QStringList normsList;
  int32_t normIndex = 0;

  // The operator's list, made write-only: the program cannot read it but could
  // overwrite it. Returns the bytes that must survive.
  QByteArray WriteUnreadableList() {
    const QByteArray operatorsList = FileBytes({u"Евро-4"_s});
    WriteBytes(path, operatorsList);
    // Dropping the read permission while keeping the write one separates the two abilities: an
    // overwrite would still be possible, so the bytes survive only if the code declines to write.
    QFile::setPermissions(
        path, QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    return operatorsList;
  }
};

TEST_F(NormsTest, FirstStartWritesTheTwoDefaultLines) {
  LoadNormsList(normsList, normIndex, folder.Path());
  EXPECT_EQ(normsList, (QStringList{kLine1, kLine2}));
  EXPECT_EQ(normIndex, 0);
  EXPECT_EQ(ReadBytes(path), FileBytes({kLine1, kLine2}));
}

// A file of zero bytes exists and can be read, yet it is treated like a missing one and filled
// with the two defaults.
TEST_F(NormsTest, AnEmptyFileGetsTheDefaultLines) {
  WriteBytes(path, "");
  LoadNormsList(normsList, normIndex, folder.Path());
  EXPECT_EQ(ReadBytes(path), FileBytes({kLine1, kLine2}));
}

struct IndexCase {
  const char* name;
  int32_t stored;
  int32_t expected;
};

// NormsTest already derives from testing::Test, so only the parameter interface is added. Deriving
// from TestWithParam as well would bring in a second Test base.
class NormIndexTest : public NormsTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(NormIndexTest, AnIndexOutsideTheListBecomesZero) {
  // Two lines make 0 and 1 the valid indexes. A stored 2 is the nearest value past the end and
  // falls back to 0, not to the last line; -1 does the same.
  WriteBytes(path, EncodeWindows1251(u"Евро-2\r\nЕвро-3\r\n"_s));
  normIndex = GetParam().stored;
  LoadNormsList(normsList, normIndex, folder.Path());
  EXPECT_EQ(normsList, (QStringList{u"Евро-2"_s, u"Евро-3"_s}));
  EXPECT_EQ(normIndex, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Indexes, NormIndexTest,
                         ::testing::Values(IndexCase{"First", 0, 0}, IndexCase{"Last", 1, 1},
                                           IndexCase{"OnePastTheEnd", 2, 0},
                                           IndexCase{"FarBeyond", 5, 0},
                                           IndexCase{"Negative", -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The list left by the first load is the input of the second. With the file gone, entries 0 and 1
// are set to the defaults while c, d and e stay, so five lines are written back, not two.
TEST_F(NormsTest, ADeletedFileIsRewrittenFromTheLinesAlreadyLoaded) {
  const QStringList five = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
  WriteBytes(path, FileBytes(five));
  LoadNormsList(normsList, normIndex, folder.Path());
  ASSERT_EQ(normsList, five);
  ASSERT_TRUE(QFile::remove(path));

  LoadNormsList(normsList, normIndex, folder.Path());

  const QStringList expected = {kLine1, kLine2, u"c"_s, u"d"_s, u"e"_s};
  EXPECT_EQ(normsList, expected);
  EXPECT_EQ(ReadBytes(path), FileBytes(expected));
}

TEST_F(NormsTest, AnUnreadableFileIsNeitherReplacedNorEmptied) {
  const QByteArray operatorsList = WriteUnreadableList();

  // With an empty list the defaults are taken in memory only. The comparison runs inside the
  // lambda, and just its 0 or 1 is checked out here.
  EXPECT_EQ(RunInChild([&] {
              LoadNormsList(normsList, normIndex, folder.Path());
              return normsList == QStringList{kLine1, kLine2} ? 0 : 1;
            }),
            0);
  // A list that already has lines is left exactly as it was. This differs from the deleted file,
  // where the first two entries are replaced by the defaults.
  normsList = {u"Евро-2"_s};
  EXPECT_EQ(RunInChild([&] {
              LoadNormsList(normsList, normIndex, folder.Path());
              return normsList == QStringList{u"Евро-2"_s} ? 0 : 1;
            }),
            0);
  EXPECT_EQ(ReadBytes(path), operatorsList);
}

TEST_F(NormsTest, SavingNeverOverwritesAnUnreadableList) {
  const QByteArray operatorsList = WriteUnreadableList();

  // The program cannot read the list, but it can still see that the file it
  // would have replaced keeps its size and its write-only permissions.
  EXPECT_EQ(RunInChild([&] {
              SaveNormsList({kLine1, kLine2, u"added"_s}, folder.Path());
              const QFileInfo file(path);
              // The stored list is one line of eight bytes, so replacing it with three lines would
              // change the size, and a newly created file would normally be readable by its owner.
              // Either change ends in 1.
              const bool untouched = file.size() == operatorsList.size() &&
                                     !file.permissions().testFlag(QFileDevice::ReadOwner);
              return untouched ? 0 : 1;
            }),
            0);
  EXPECT_EQ(ReadBytes(path), operatorsList);
  // Once the owner may read the file, the same call replaces it. The refusal above therefore
  // depends on the file being unreadable and not on the lines passed in.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  SaveNormsList({kLine1, u"added"_s}, folder.Path());
  EXPECT_EQ(ReadBytes(path), FileBytes({kLine1, u"added"_s}));
}

// The call changes the caller's list and writes the result to the file. Entries from the third on
// are kept in both.
TEST_F(NormsTest, WriteDefaultNormsReplacesOnlyTheFirstTwoLines) {
  normsList = {u"x"_s, u"y"_s, u"Евро-5"_s};
  WriteDefaultNorms(normsList, folder.Path());
  EXPECT_EQ(normsList, (QStringList{kLine1, kLine2, u"Евро-5"_s}));
  EXPECT_EQ(ReadBytes(path), FileBytes(normsList));
}

}  // namespace
}  // namespace kestrova
