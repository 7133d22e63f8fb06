// Every write of the operator's files cut short half-way, as a full disk cuts
// it: the previous file stays as it was, no stump is left beside it, the
// program carries on, and the next write goes through.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <functional>

#include "documents/HeaderLinesFile.h"
#include "documents/Norms.h"
#include "documents/ReportTemplate.h"
#include "documents/SettingsFile.h"
#include "documents/TextFile.h"
#include "emf/EmfDevice.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using test::ChildLimits;
using test::ReadBytes;
using test::RunInChild;
using test::TempFolder;
using test::WriteBytes;
using namespace Qt::StringLiterals;

// Less than any of the files below takes, so every write stops half-way.
constexpr long kRoomOnDisk = 64;

constexpr int kChartWidth = 640;
constexpr int kChartHeight = 480;

QStringList Lines(int count, const QString& text) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines.append(text.arg(i));
  return lines;
}

// A chart picture painted once; saving it is what the cases cut short.
const emf::EmfDevice& ChartPicture() {
  static emf::EmfDevice picture(QSize(kChartWidth, kChartHeight));
  static const bool painted = [] {
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::yellow, 2));
    painter.drawRect(10, 10, 600, 400);
    painter.drawLine(10, 400, 600, 20);
    return true;
  }();
  static_cast<void>(painted);
  return picture;
}

struct WriteCase {
  const char* name;
  QString file;         // in the program folder
  QByteArray previous;  // empty: there is no previous file
  // Writes a new version of the file, as the program does; 0 when what the
  // program holds in memory afterwards is still sound.
  std::function<int(const QString& folder)> write;
};

class FailedWriteTest : public ::testing::TestWithParam<WriteCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(folder.Path()).mkpath(u"Text"_s));
    ASSERT_TRUE(QDir(folder.Path()).mkpath(u"Graph"_s));
    if (!GetParam().previous.isEmpty()) WriteBytes(Path(), GetParam().previous);
  }

  QString Path() const { return folder.File(GetParam().file); }

  // Every file of the program folder and its subfolders.
  QStringList FilesLeft() const {
    QStringList files;
    for (const QString& sub : {QString(), u"Text/"_s, u"Graph/"_s}) {
      for (const QString& name : QDir(folder.File(sub)).entryList(QDir::Files)) {
        files.append(sub + name);
      }
    }
    return files;
  }

  TempFolder folder;
};

TEST_P(FailedWriteTest, LeavesThePreviousFileAndTheNextWriteGoesThrough) {
  const WriteCase& c = GetParam();

  const int heldInMemory =
      RunInChild([&] { return c.write(folder.Path()); }, ChildLimits{kRoomOnDisk});

  EXPECT_EQ(heldInMemory, 0);
  if (c.previous.isEmpty()) {
    EXPECT_TRUE(FilesLeft().isEmpty()) << FilesLeft().join(u' ').toStdString();
  } else {
    EXPECT_EQ(ReadBytes(Path()), c.previous);
    EXPECT_EQ(FilesLeft(), QStringList{c.file});
  }

  EXPECT_EQ(c.write(folder.Path()), 0);
  const QByteArray written = ReadBytes(Path());
  EXPECT_GT(written.size(), kRoomOnDisk);
  EXPECT_NE(written, c.previous);
}

int SaveSettingsCase(const QString& folder) {
  TSettingsRec settings = DefaultSettings;
  settings.LineWidth = 5;
  // The message about a write-protected disk is only for a file that cannot
  // be created; a write cut short is not reported.
  return SaveSettings(settings, folder + kSettingsFileName, {}, 0, 0) ? 0 : 1;
}

int SaveHeaderLinesCase(const QString& folder) {
  TReportHeader header;
  header.OrgLine1 = u"ООО Ромашка"_s;
  SaveHeaderLines(header, folder + kHeaderLinesFileName);
  return 0;
}

int SaveNormsListCase(const QString& folder) {
  const QStringList normsList = Lines(20, u"    Норма %1:   2,5  м-1"_s);
  SaveNormsList(normsList, folder);
  return 0;
}

int SaveReportCase(const QString& folder) {
  const QStringList report = Lines(28, u"  Строка отчета %1"_s);
  WriteTextFile(folder + u"Text/А123АА_03-15_14-05.txt"_s, report);
  return 0;
}

// The default template is written only when the file is missing: a stump
// would be taken for the operator's template from then on.
int RebuildReportCase(const QString& folder) {
  QStringList reportLines;
  TReportInputs inputs;
  inputs.NormsInReport = true;
  RebuildReport(reportLines, folder, inputs);
  return reportLines.size() == 28 ? 0 : 1;
}

int SaveChartCase(const QString& folder) {
  ChartPicture().Save(folder + u"Graph/А123АА_03-15_14-05.emf"_s);
  return 0;
}

INSTANTIATE_TEST_SUITE_P(
    OperatorsFiles, FailedWriteTest,
    ::testing::Values(
        WriteCase{"Settings", kSettingsFileName, QByteArray(320, '\x01'), SaveSettingsCase},
        WriteCase{"HeaderLines", kHeaderLinesFileName, QByteArray(130, 'h'), SaveHeaderLinesCase},
        WriteCase{"NormsList", kNormsFileName, "Евро-4\r\n", SaveNormsListCase},
        WriteCase{"Report", u"Text/А123АА_03-15_14-05.txt"_s, "old report\r\n", SaveReportCase},
        WriteCase{"MissingTemplate", kTemplateFileName, {}, RebuildReportCase},
        WriteCase{"ChartPicture", u"Graph/А123АА_03-15_14-05.emf"_s, "old picture", SaveChartCase}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
