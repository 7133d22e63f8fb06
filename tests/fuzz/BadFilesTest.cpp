// The program's files as an operator's folder may hold them: huge, cut short,
// with bytes the code page leaves undefined, a folder in a file's place,
// unreadable. Each start-up gets its fallback and the program stays usable.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <functional>

#include "documents/HeaderLinesFile.h"
#include "documents/Norms.h"
#include "documents/ReportTemplate.h"
#include "documents/SettingsFile.h"
#include "documents/Windows1251.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using test::ReadBytes;
using test::RunInChild;
using test::TempFolder;
using test::WriteBytes;
using namespace Qt::StringLiterals;

constexpr qsizetype kMegabyte = 1024 * 1024;
constexpr int kManyNormsLines = 100'000;
constexpr char kUndefinedByte = '\x98';  // the one byte Windows-1251 leaves undefined
const QString kVehicleNumber = u"А123АА"_s;

// What start-up took from the folder's files.
struct Startup {
  TSettingsRec settings;
  TReportHeader header;
  QStringList normsList;
  QStringList reportLines;
};

// The file work of start-up, in its order: settings, header lines, norms list,
// then a report from the template.
Startup RunStartup(const QString& folder, QStringList previousReport = {}) {
  Startup s;
  RestoreDefaultSettings(s.settings);
  LoadSettings(s.settings, folder + kSettingsFileName);
  LoadHeaderLines(s.header, folder + kHeaderLinesFileName);
  LoadNormsList(s.normsList, s.settings.NormIndex, folder);
  TReportInputs inputs;
  inputs.Header = s.header;
  inputs.Header.VehicleNumber = kVehicleNumber;
  inputs.NormsInReport = IsOn(s.settings.NormsInReport);
  inputs.NormsFieldText = s.normsList.value(s.settings.NormIndex);
  s.reportLines = std::move(previousReport);
  RebuildReport(s.reportLines, folder, inputs);
  return s;
}

bool SameRecord(const TSettingsRec& a, const TSettingsRec& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class BadFilesTest : public ::testing::Test {
 protected:
  QString File(const QString& name) const { return folder.File(name); }

  // Runs the body as an ordinary user (root reads any file) and passes when
  // none of its expectations failed.
  static void ExpectInChild(const std::function<void()>& body) {
    EXPECT_EQ(RunInChild([&] {
                body();
                return ::testing::Test::HasFailure() ? 1 : 0;
              }),
              0);
  }

  TempFolder folder;
};

TEST_F(BadFilesTest, AMegabyteTemplateLineIsFilledWhole) {
  const QByteArray middle(kMegabyte, 'x');
  const QByteArray templateFile = "#3" + middle + "#3\r\nVIN #B\r\n";
  WriteBytes(File(kTemplateFileName), templateFile);

  const Startup s = RunStartup(folder.Path());

  ASSERT_EQ(s.reportLines.size(), 2);
  EXPECT_EQ(s.reportLines[0], kVehicleNumber + QString::fromLatin1(middle) + kVehicleNumber);
  EXPECT_EQ(s.reportLines[1], u"VIN "_s);
  EXPECT_EQ(ReadBytes(File(kTemplateFileName)), templateFile);
}

TEST_F(BadFilesTest, AHundredThousandNormsLinesAreAllOffered) {
  QStringList lines;
  for (int i = 0; i < kManyNormsLines; ++i) lines.append(u"Норма %1"_s.arg(i));
  QByteArray file = EncodeWindows1251(lines.join(u"\r\n"_s));
  WriteBytes(File(kNormsFileName), file);
  TSettingsRec settings = DefaultSettings;
  settings.NormIndex = kManyNormsLines - 1;
  ASSERT_TRUE(SaveSettings(settings, File(kSettingsFileName), {}, 0, 0));

  Startup s = RunStartup(folder.Path());

  EXPECT_EQ(s.normsList, lines);
  EXPECT_EQ(s.settings.NormIndex, kManyNormsLines - 1);
  EXPECT_EQ(s.reportLines.value(23), u"  Нормы:   Норма 99999"_s);
  // Still usable: a line added by the operator reaches the file.
  s.normsList.append(u"Евро-5"_s);
  SaveNormsList(s.normsList, folder.Path());
  EXPECT_EQ(RunStartup(folder.Path()).normsList.size(), kManyNormsLines + 1);
}

TEST_F(BadFilesTest, BytesTheCodePageLeavesUndefinedPassThroughUnchanged) {
  const QByteArray normsFile = QByteArray("a") + kUndefinedByte + "b\r\n";
  WriteBytes(File(kNormsFileName), normsFile);
  WriteBytes(File(kTemplateFileName), QByteArray("#3") + kUndefinedByte + "\r\n");
  QByteArray headerFile(130, '\0');
  headerFile[0] = 1;
  headerFile[1] = kUndefinedByte;
  WriteBytes(File(kHeaderLinesFileName), headerFile);

  Startup s = RunStartup(folder.Path());

  const QString undefined = DecodeWindows1251(QByteArray(1, kUndefinedByte));
  EXPECT_EQ(s.normsList, QStringList{u"a"_s + undefined + u"b"_s});
  EXPECT_EQ(s.reportLines, QStringList{kVehicleNumber + undefined});
  EXPECT_EQ(s.header.OrgLine1, undefined);
  // Written back, the byte is the one the operator's file had.
  s.normsList.append(u"c"_s);
  SaveNormsList(s.normsList, folder.Path());
  EXPECT_EQ(ReadBytes(File(kNormsFileName)), normsFile + "c\r\n");
  SaveHeaderLines(s.header, File(kHeaderLinesFileName));
  EXPECT_EQ(ReadBytes(File(kHeaderLinesFileName)).left(2), headerFile.left(2));
}

TEST_F(BadFilesTest, ASettingsFileThatIsAFolderGivesTheDefaultsAndTheExitGoesOn) {
  ASSERT_TRUE(QDir(folder.Path()).mkdir(kSettingsFileName));

  Startup s = RunStartup(folder.Path());

  EXPECT_TRUE(SameRecord(s.settings, DefaultSettings));
  EXPECT_EQ(s.reportLines.size(), 28);
  // At exit: the settings cannot be written (the caller shows its message),
  // the folder stays, and the header lines are still saved.
  EXPECT_FALSE(SaveSettings(s.settings, File(kSettingsFileName), {}, 0, 0));
  EXPECT_TRUE(QFileInfo(File(kSettingsFileName)).isDir());
  s.header.OrgLine1 = u"ООО Ромашка"_s;
  SaveHeaderLines(s.header, File(kHeaderLinesFileName));
  EXPECT_EQ(RunStartup(folder.Path()).header.OrgLine1, u"ООО Ромашка"_s);
}

TEST_F(BadFilesTest, AHeaderLinesFileOfThreeBytesGivesTheDefaultLines) {
  WriteBytes(File(kHeaderLinesFileName), "\x02\xC0\xC1");

  Startup s = RunStartup(folder.Path());

  EXPECT_EQ(s.header.OrgLine1, kDefaultOrgLine1);
  EXPECT_EQ(s.header.OrgLine2, kDefaultOrgLine2);
  s.header.OrgLine2 = u"тел. 01"_s;
  SaveHeaderLines(s.header, File(kHeaderLinesFileName));
  EXPECT_EQ(ReadBytes(File(kHeaderLinesFileName)).size(), 130);
  EXPECT_EQ(RunStartup(folder.Path()).header.OrgLine2, u"тел. 01"_s);
}

TEST_F(BadFilesTest, UnreadableFilesGiveTheDefaultsAndAreLeftAsTheyWere) {
  const QByteArray settingsFile(320, '\x01');
  const QByteArray headerFile(130, 'h');
  const QByteArray normsFile("Евро-4\r\n");
  const QByteArray templateFile("#3\r\n");
  const QList<std::pair<QString, QByteArray>> files = {{kSettingsFileName, settingsFile},
                                                       {kHeaderLinesFileName, headerFile},
                                                       {kNormsFileName, normsFile},
                                                       {kTemplateFileName, templateFile}};
  for (const auto& [name, bytes] : files) {
    WriteBytes(File(name), bytes);
    // Write-only: the program may not read them, though it could overwrite them.
    QFile::setPermissions(
        File(name), QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
  }

  ExpectInChild([&] {
    const Startup s = RunStartup(folder.Path(), {u"Номер: #3"_s});
    EXPECT_TRUE(SameRecord(s.settings, DefaultSettings));
    EXPECT_EQ(s.header.OrgLine1, kDefaultOrgLine1);
    EXPECT_EQ(s.normsList, (QStringList{kDefaultNormsLine1, kDefaultNormsLine2}));
    // The report keeps its previous lines, filled again.
    EXPECT_EQ(s.reportLines, QStringList{u"Номер: "_s + kVehicleNumber});
  });

  for (const auto& [name, bytes] : files) {
    QFile::setPermissions(File(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ReadBytes(File(name)), bytes) << name.toStdString();
  }
}

}  // namespace
}  // namespace kestrova
