// The program's text files: CR LF after every line on writing, any of CR LF,
// CR and LF on reading, and a failed write leaving the previous file.
#include <gtest/gtest.h>

#include <QDir>

#include "documents/TextFile.h"
#include "documents/Windows1251.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using test::ReadBytes;
using test::RunInChild;
using test::TempFolder;
using test::WriteBytes;
using namespace Qt::StringLiterals;

TEST(WriteTextFile, EndsEveryLineWithCrLfInWindows1251) {
  TempFolder folder;
  const QString path = folder.File(u"report.txt"_s);
  // The empty string still produces its own CR LF. The code page has no ü or ß, so each becomes
  // one question mark and the write still counts as Written.
  ASSERT_EQ(WriteTextFile(path, {u"Отчет"_s, QString(), u"Grüße"_s}), WriteOutcome::Written);
  EXPECT_EQ(ReadBytes(path), EncodeWindows1251(u"Отчет\r\n\r\nGr??e\r\n"_s));
}

struct ReadCase {
  const char* name;
  QByteArray bytes;
  QStringList lines;
};

class ReadTextFileTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTextFileTest, SplitsLinesAtCrLfCrOrLf) {
  TempFolder folder;
  const QString path = folder.File(u"template.txt"_s);
  WriteBytes(path, GetParam().bytes);
  // Wrapped in an optional so that an empty file, which gives an empty list, stays distinct from a
  // missing one, which gives nothing.
  EXPECT_EQ(ReadTextFile(path), std::optional<QStringList>(GetParam().lines));
}

// A line end closes a line and does not open another, so "a\r\nb\r\n" has two lines, not three. CR
// LF counts as one end only in that order: in "a\n\rb" the LF closes "a" and the CR closes an
// empty line.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, ReadTextFileTest,
    ::testing::Values(
        ReadCase{"Empty", "", {}}, ReadCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        ReadCase{"LastLineWithoutEnd", "a\r\nb", {"a", "b"}},
        ReadCase{"LoneCrAndLoneLf", "a\rb\nc", {"a", "b", "c"}},
        ReadCase{"EmptyLinesKept", "\r\na\n\n\rb\r\n\r\n", {"", "a", "", "", "b", ""}},
        ReadCase{"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
        ReadCase{"Windows1251", EncodeWindows1251(u"Нормы\r\n№ 5"_s), {u"Нормы"_s, u"№ 5"_s}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadTextFile, AMissingFileGivesNothing) {
  TempFolder folder;
  EXPECT_EQ(ReadTextFile(folder.File(u"absent.txt"_s)), std::nullopt);
}

TEST(WriteTextFile, AWriteCutShortLeavesThePreviousFile) {
  TempFolder folder;
  const QString path = folder.File(u"norma.txt"_s);
  const QByteArray previous("old line\r\n");
  WriteBytes(path, previous);
  // The new text needs 102 bytes, 100 letters and CR LF, so the write must fail partway.
  constexpr long kRoomForTenBytes = 10;

  // The outcome leaves the child as an exit code, hence the casts to int on both sides.
  const int outcome =
      RunInChild([&] { return static_cast<int>(WriteTextFile(path, {QString(100, u'x')})); },
                 {kRoomForTenBytes});

  EXPECT_EQ(outcome, static_cast<int>(WriteOutcome::NotWritten));
  EXPECT_EQ(ReadBytes(path), previous);
  // The failed write must not leave a partial file beside the old one.
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{u"norma.txt"_s});
}

}  // namespace
}  // namespace kestrova
