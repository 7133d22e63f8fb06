// Kestrova.dat on disk: loading by size, writing back word for word, the
// placement kept at a maximised exit, and what a write-protected disk does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <utility>
#include <vector>

#include "documents/HeaderLinesFile.h"
#include "documents/SettingsFile.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using test::ReadBytes;
using test::RunInChild;
using test::TempFolder;
using test::WriteBytes;

using FileWords = std::vector<std::pair<int, uint32_t>>;  // byte offset, value

// A file image built byte by byte, independently of the record type.
QByteArray FileImage(const FileWords& words, int size = 320) {
  // Bytes start at zero, so a word that is not listed is expected to be zero in the file.
  QByteArray bytes(size, '\0');
  for (const auto& [offset, value] : words) {
    // Low byte first: 0xC0DCC0 is stored as C0 DC C0 00. The bound on size drops what lies past
    // the end, which lets the same words build the 0 and 319 byte images.
    for (int i = 0; i < 4 && offset + i < size; ++i) {
      bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
  }
  return bytes;
}

// Written out by hand instead of being taken from DefaultSettings, so a changed default or a moved
// field fails the comparison. Offset 32 is the line width, 140 the window height and 144 its
// width.
const FileWords kDefaultWords = {
    {4, 1},         {12, 1},        {16, 1},        {28, 1},         {32, 2},    {64, 0x00FFFF},
    {72, 0x00FFFF}, {80, 0x00FFFF}, {88, 0x00FFFF}, {100, 0xC0DCC0}, {140, 478}, {144, 638},
};

// Changes are appended, not merged. FileImage writes the words in order, so the later one wins:
// {32, 2} followed by {32, 9} leaves 9.
FileWords DefaultsWith(const FileWords& changes) {
  FileWords words = kDefaultWords;
  words.insert(words.end(), changes.begin(), changes.end());
  return words;
}

// Comparing raw bytes takes in the reserved words without naming them. It holds only while the
// record has no padding, whose bytes could differ between equal records.
bool SameRecord(const TSettingsRec& a, const TSettingsRec& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // Must stay declared before path, whose initialiser calls it; members are initialised in
  // declaration order.
  TempFolder folder;
  const QString path = folder.File(kSettingsFileName);
  const TWindowPlacement defaultPlacement{false, 0, 0, 478, 638};
};

TEST_F(SettingsFileTest, DefaultsAreWrittenAsTheDocumentedLittleEndianImage) {
  TSettingsRec settings = DefaultSettings;
  // The last two arguments end up in the words at 44 and 48. Zeros keep them equal to the default
  // image.
  ASSERT_TRUE(SaveSettings(settings, path, defaultPlacement, 0, 0));
  EXPECT_EQ(ReadBytes(path), FileImage(kDefaultWords));
}

struct LoadCase {
  const char* name;
  int fileSize;  // -1: no file
  bool loaded;
};

// TestWithParam would bring in a second Test base beside the fixture's own; WithParamInterface
// adds only the parameter.
class LoadSettingsTest : public SettingsFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSettingsTest, TakesAWholeRecordOrTheDefaults) {
  if (GetParam().fileSize >= 0) {
    WriteBytes(path, FileImage(DefaultsWith({{0, 0xDEADBEEF}, {32, 9}, {144, 1000}}),
                               GetParam().fileSize));
  }
  // Zeroed first, so a match with the defaults must come from LoadSettings: LineWidth would be 0
  // here, not 2.
  TSettingsRec settings{};
  LoadSettings(settings, path);
  if (GetParam().loaded) {
    EXPECT_EQ(settings.Reserved0, static_cast<int32_t>(0xDEADBEEF));
    EXPECT_EQ(settings.LineWidth, 9);  // used as it stands, never range-checked
    EXPECT_EQ(settings.WindowWidth, 1000);
  } else {
    EXPECT_TRUE(SameRecord(settings, DefaultSettings));
  }
}

// The limit is the record's 320 bytes. One byte less gives the defaults for the whole record,
// never a partly filled one, while a byte more is ignored.
INSTANTIATE_TEST_SUITE_P(Sizes, LoadSettingsTest,
                         ::testing::Values(LoadCase{"Missing", -1, false},
                                           LoadCase{"Empty", 0, false},
                                           LoadCase{"OneByteShort", 319, false},
                                           LoadCase{"Exact", 320, true},
                                           LoadCase{"OneByteLong", 321, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The words at 44, 48, 132 and 136 are set to what the save below is given, so any difference in
// the file comes from a word lost or altered on the way.
TEST_F(SettingsFileTest, ALoadedFileIsWrittenBackWordForWordReservedWordsIncluded) {
  FileWords words = DefaultsWith({{44, 2}, {48, 3}, {132, 17}, {136, 23}});
  std::vector<int> reservedOffsets = {0, 8, 24, 52, 56, 60};
  // The two loops add the reserved runs: 6 words from 104 to 124 and 43 words from 148 to 316.
  for (int offset = 104; offset < 128; offset += 4) reservedOffsets.push_back(offset);
  for (int offset = 148; offset < 320; offset += 4) reservedOffsets.push_back(offset);
  // Each reserved word holds its own offset with the top bit set, 0x80000094 at 148, so swapped or
  // shifted words show up as well as cleared ones.
  for (int offset : reservedOffsets) words.push_back({offset, 0x80000000u | offset});
  const QByteArray original = FileImage(words);
  // A longer file: the bytes after the record are dropped by the next save.
  WriteBytes(path, original + QByteArray("tail"));

  TSettingsRec settings;
  LoadSettings(settings, path);
  // Placement, 2 and 3 repeat the words already in the file; other values would rightly change the
  // image.
  ASSERT_TRUE(SaveSettings(settings, path, {false, 17, 23, 478, 638}, 2, 3));

  EXPECT_EQ(ReadBytes(path), original);
}

// The same value 2 means off at offset 4, where only 1 counts as on, and maximised at 128, where
// any non-zero value counts.
TEST_F(SettingsFileTest, FlagWordsFromAFileFollowTheFlagRules) {
  WriteBytes(path, FileImage(DefaultsWith({{4, 2}, {128, 2}})));
  TSettingsRec settings;
  LoadSettings(settings, path);
  EXPECT_FALSE(IsOn(settings.ConnectAtStart));
  EXPECT_TRUE(IsMaximized(settings));
}

// Expected lists the placement words after the save, laid over the defaults.
struct ExitCase {
  const char* name;
  TWindowPlacement placement;
  FileWords expected;
};

class SaveSettingsPlacementTest : public SettingsFileTest,
                                  public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SaveSettingsPlacementTest, StoresThePlacementUnlessMaximised) {
  // The stored placement differs from the defaults and from both exits, so it is clear which of
  // the three was written.
  WriteBytes(path, FileImage(DefaultsWith({{132, 10}, {136, 20}, {140, 300}, {144, 400}})));
  TSettingsRec settings;
  LoadSettings(settings, path);

  ASSERT_TRUE(SaveSettings(settings, path, GetParam().placement, 2, 1));

  // 2 and 1 are the last two arguments of the save and are stored at a maximised exit too.
  FileWords expected = DefaultsWith({{44, 2}, {48, 1}});
  expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
  EXPECT_EQ(ReadBytes(path), FileImage(expected));
}

// When maximised, only the flag at 128 changes: 800 by 1200 is discarded and 300 by 400 stays for
// the next normal window. The normal exit replaces all four numbers and clears the flag.
INSTANTIATE_TEST_SUITE_P(
    Exits, SaveSettingsPlacementTest,
    ::testing::Values(ExitCase{"Maximised",
                               {true, 0, 0, 800, 1200},
                               {{128, 1}, {132, 10}, {136, 20}, {140, 300}, {144, 400}}},
                      ExitCase{"Normal",
                               {false, 5, 6, 450, 600},
                               {{128, 0}, {132, 5}, {136, 6}, {140, 450}, {144, 600}}}),
    [](const auto& info) { return std::string(info.param.name); });

class WriteProtectedExitTest : public SettingsFileTest {
 protected:
  // The execute bits stay, because without them the files inside could not be reached at all. Only
  // the write bit, needed to add or rename entries, is missing.
  static constexpr QFileDevice::Permissions kReadOnlyFolder =
      QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
      QFileDevice::ExeOther;
  const QString headerPath = folder.File(kHeaderLinesFileName);
  // Line width 5 instead of the default 2 tells the old file from a newly saved one.
  const QByteArray previous = FileImage(DefaultsWith({{32, 5}}));

  // Runs before the tests take permissions away, while the folder still accepts a new file.
  void SetUp() override { WriteBytes(path, previous); }

  // The file part of the exit: settings, then the changed header lines.
  // Exit code 1 when the settings file could be created, 0 when not.
  int ExitInChild() const {
    // Only the exit code comes back from the child, so it carries the result of SaveSettings. The
    // header lines are saved whatever that result was, and the tests check them on disk.
    return RunInChild([this] {
      TSettingsRec settings = DefaultSettings;
      const bool created = SaveSettings(settings, path, defaultPlacement, 0, 0);
      TReportHeader header;
      header.OrgLine1 = QStringLiteral("Своя организация");
      SaveHeaderLines(header, headerPath);
      return created ? 1 : 0;
    });
  }
};

// The settings file that is there is overwritten where it stands; the header
// file that is not there cannot be made.
TEST_F(WriteProtectedExitTest, AReadOnlyFolderTakesTheSettingsInPlaceButNoNewHeaderFile) {
  folder.SetPermissions(kReadOnlyFolder);
  EXPECT_EQ(ExitInChild(), 1);
  EXPECT_EQ(ReadBytes(path), FileImage(kDefaultWords));
  EXPECT_FALSE(QFile::exists(headerPath));
}

// With neither a new file nor a write in place possible, SaveSettings returns false and the old
// bytes stay.
TEST_F(WriteProtectedExitTest, AReadOnlyFolderAndSettingsFileKeepTheOldSettings) {
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther);
  folder.SetPermissions(kReadOnlyFolder);
  EXPECT_EQ(ExitInChild(), 0);
  EXPECT_EQ(ReadBytes(path), previous);
}

// The folder itself is writable here, yet the protected settings file is not replaced. The refusal
// must not stop the header save that follows it.
TEST_F(WriteProtectedExitTest, AReadOnlySettingsFileStillLetsTheHeaderLinesBeWritten) {
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther);
  EXPECT_EQ(ExitInChild(), 0);
  EXPECT_EQ(ReadBytes(path), previous);
  TReportHeader written;
  LoadHeaderLines(written, headerPath);
  EXPECT_EQ(written.OrgLine1, QStringLiteral("Своя организация"));
}

// The file is readable and of full size, but its line width 5 must not appear: a file that cannot
// be written is not used for loading either.
TEST_F(WriteProtectedExitTest, AReadOnlySettingsFileLoadsAsTheDefaults) {
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther);
  EXPECT_EQ(RunInChild([this] {
              TSettingsRec settings;
              LoadSettings(settings, path);
              return SameRecord(settings, DefaultSettings) ? 0 : 1;
            }),
            0);
}

// 100 bytes cannot hold the 320 byte record, yet SaveSettings returns true. Its result tells
// whether the file could be created, not whether the record reached the disk, so callers cannot
// take true as saved.
TEST_F(WriteProtectedExitTest, AWriteCutShortLeavesThePreviousFileWithoutAMessage) {
  constexpr long kRoomForLessThanARecord = 100;
  EXPECT_EQ(RunInChild(
                [this] {
                  TSettingsRec settings = DefaultSettings;
                  return SaveSettings(settings, path, defaultPlacement, 0, 0) ? 1 : 0;
                },
                {kRoomForLessThanARecord}),
            1);
  EXPECT_EQ(ReadBytes(path), previous);
}

// Both obstacles give false, and the folder standing in the file's place must still be a folder
// afterwards.
TEST_F(SettingsFileTest, NoFolderOrAFolderInTheFilesPlaceCannotBeCreated) {
  TSettingsRec settings = DefaultSettings;
  EXPECT_FALSE(
      SaveSettings(settings, folder.File("missing/") + kSettingsFileName, defaultPlacement, 0, 0));
  ASSERT_TRUE(QDir(folder.Path()).mkdir(kSettingsFileName));
  EXPECT_FALSE(SaveSettings(settings, path, defaultPlacement, 0, 0));
  EXPECT_TRUE(QFileInfo(path).isDir());
}

}  // namespace
}  // namespace kestrova
