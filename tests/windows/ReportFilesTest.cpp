// The report and chart file commands: the dialogs as shown, the suggested
// names, the extension rules, the overwrite question, the paired start
// folders, the chart filter kept across a restart, and opening files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QtEndian>

#include "about/DocumentOpener.h"
#include "documents/SettingsFile.h"
#include "printing/ChartPicture.h"
#include "printing/ReportFiles.h"
#include "support/Recorders.h"
#include "support/TempFolder.h"
#include "windows/ReportFilesRecorder.h"

namespace kestrova::reportuitest {
namespace {

using abouttest::RecordingMessageBoxes;
using abouttest::RecordingShell;
using kestrova::test::ReadBytes;
using kestrova::test::TempFolder;
using kestrova::test::WriteBytes;

// The suggested names are built from this moment as month-day_hour-minute with leading zeros,
// giving "01-02_09-07". The 30 seconds do not appear in them.
const QDateTime kSecondOfJanuary(QDate(2024, 1, 2), QTime(9, 7, 30));

// Flattens the filters into a list in their own order, so one comparison checks the number of
// filters, their order and their wording.
QStringList Descriptions(const FileDialogRequest& request) {
  QStringList descriptions;
  for (const FileFilter& filter : request.filters) descriptions << filter.description;
  return descriptions;
}

// A filter with two patterns stays one entry, such as "*.bmp;*.emf", so the positions here match
// those of the descriptions.
QStringList Patterns(const FileDialogRequest& request) {
  QStringList patterns;
  for (const FileFilter& filter : request.filters) patterns << filter.patterns;
  return patterns;
}

TEST(ReportFilesDialogs, ShowTheirTitlesFiltersAndDefaultExtensions) {
  // The extensions run parallel to the filters of a save dialog: bmp stands first because the
  // bitmap filter does. The open dialogs have none, as nothing is appended to a name being opened.
  struct Expected {
    FileDialogRequest request;
    bool save;
    const char16_t* title;
    QStringList descriptions;
    QStringList patterns;
    QStringList extensions;
  };
  // The uneven spacing in the descriptions, "файлы(*.txt)" when opening and "файлы (*.txt)" when
  // saving, is compared exactly. Evening it out in this table alone makes the test fail.
  const Expected dialogs[] = {
      {OpenReportDialog(),
       false,
       u"Открытие ОТЧЕТА",
       {QStringLiteral("Текстовые файлы(*.txt)")},
       {QStringLiteral("*.txt")},
       {}},
      {SaveReportDialog(),
       true,
       u"Сохранение ОТЧЕТА",
       {QStringLiteral("Текстовые файлы (*.txt)")},
       {QStringLiteral("*.txt")},
       {QStringLiteral("txt")}},
      {OpenChartDialog(),
       false,
       u"Открытие ГРАФИКА",
       {QStringLiteral("Рисунки (*.emf ; *.bmp )"), QStringLiteral("Точечные рисунки (*.bmp)"),
        QStringLiteral("Метафайлы(*.emf)")},
       {QStringLiteral("*.bmp;*.emf"), QStringLiteral("*.bmp"), QStringLiteral("*.emf")},
       {}},
      {SaveChartDialog(),
       true,
       u"Сохранение ГРАФИКА",
       {QStringLiteral("Точечные рисунки (*.bmp)"), QStringLiteral("Метафайлы (*.emf)")},
       {QStringLiteral("*.bmp"), QStringLiteral("*.emf")},
       {QStringLiteral("bmp"), QStringLiteral("emf")}},
  };
  for (const Expected& dialog : dialogs) {
    SCOPED_TRACE(QString::fromUtf16(dialog.title).toStdString());
    EXPECT_EQ(dialog.request.save, dialog.save);
    EXPECT_EQ(dialog.request.title, QString::fromUtf16(dialog.title));
    EXPECT_EQ(Descriptions(dialog.request), dialog.descriptions);
    EXPECT_EQ(Patterns(dialog.request), dialog.patterns);
    EXPECT_EQ(dialog.request.defaultExtensions, dialog.extensions);
  }
}

// The real dialog, set up but never shown: descriptions shown as written, the
// patterns Qt reads from them, and the default extension following the type.
TEST(ReportFilesDialogs, QtDialogFollowsTheSelectedTypeWithItsExtension) {
  FileDialogRequest request = SaveChartDialog();
  // Filter indexes count from 1, and 0 means that no type has been picked yet. The dialog must
  // then start on the first type, which is why 1 is expected back below.
  request.filterIndex = 0;
  request.startFolder = QDir::tempPath();
  QFileDialog dialog;
  ConfigureFileDialog(dialog, request);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Сохранение ГРАФИКА"));
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
  // Qt takes the last pair of parentheses as the patterns. The description already ends in such a
  // pair, so the patterns are appended once more and the written text survives whole.
  EXPECT_EQ(dialog.nameFilters(), QStringList({QStringLiteral("Точечные рисунки (*.bmp) (*.bmp)"),
                                               QStringLiteral("Метафайлы (*.emf) (*.emf)")}));
  // With this option Qt cuts the last parentheses from what it shows, so the type box reads
  // "Метафайлы (*.emf)" and not the doubled form.
  EXPECT_TRUE(dialog.testOption(QFileDialog::HideNameFilterDetails));
  EXPECT_EQ(QDir(dialog.directory()), QDir(QDir::tempPath()));
  EXPECT_EQ(SelectedFilterIndex(dialog, request), 1);
  EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("bmp"));

  // This is the object name Qt gives the type box of its own dialog, not one set by the program.
  // The assertion ends the test here if the box cannot be found, before the pointer is used.
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->itemText(1), QStringLiteral("Метафайлы (*.emf)"));
  // What the combo box sends when the operator picks the second type.
  types->setCurrentIndex(1);
  // Changing the index from code does not send the signals of an operator's choice, so they are
  // sent by hand. Without them the dialog would not learn of the new type and the suffix would
  // stay bmp.
  emit types->activated(1);
  emit types->textActivated(types->itemText(1));
  EXPECT_EQ(SelectedFilterIndex(dialog, request), 2);
  EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("emf"));
}

// The chosen name is what the operator typed or picked; the written name is what the file ends up
// being called on disk.
struct NameCase {
  const char* chosen;
  ChartPictureType type;
  const char* written;
};
void PrintTo(const NameCase& c, std::ostream* out) {
  *out << c.chosen << " as type " << static_cast<int>(c.type);
}

class ChartFileNameRule : public ::testing::TestWithParam<NameCase> {};

// The extension is added unless the name already ends in that of the chosen type, ignoring case.
// "G1.EMF" as a metafile stays as it is, while "g1.bmp" as a metafile becomes "g1.bmp.emf": a
// foreign extension is kept as part of the name, not replaced.
TEST_P(ChartFileNameRule, AppendsTheExtensionOfTheType) {
  EXPECT_EQ(ChartFileName(QString::fromUtf8(GetParam().chosen), GetParam().type),
            QString::fromUtf8(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ChartFileNameRule,
    ::testing::Values(NameCase{"g1", ChartPictureType::Bitmap, "g1.bmp"},
                      NameCase{"g1.bmp", ChartPictureType::Bitmap, "g1.bmp"},
                      NameCase{"g1.bmp", ChartPictureType::Metafile, "g1.bmp.emf"},
                      NameCase{"g1.emf", ChartPictureType::Metafile, "g1.emf"},
                      NameCase{"G1.EMF", ChartPictureType::Metafile, "G1.EMF"},
                      NameCase{"g1.emf", ChartPictureType::Bitmap, "g1.emf.bmp"}));

// Index 0, from a dialog not used yet, has to give a usable type as well, so it falls to the
// bitmap together with index 1.
TEST(ChartPictureTypes, FilterTwoIsTheMetafileEverythingElseTheBitmap) {
  EXPECT_EQ(ChartPictureTypeOf(0), ChartPictureType::Bitmap);
  EXPECT_EQ(ChartPictureTypeOf(1), ChartPictureType::Bitmap);
  EXPECT_EQ(ChartPictureTypeOf(2), ChartPictureType::Metafile);
}

// Reports follow a looser rule than charts: any extension at all is left alone, so "a.doc" does
// not become "a.doc.txt".
TEST(ReportFileNames, GetTxtOnlyWithoutAnyExtension) {
  EXPECT_EQ(ReportFileName(QStringLiteral("/r/a")), QStringLiteral("/r/a.txt"));
  EXPECT_EQ(ReportFileName(QStringLiteral("/r/a.txt")), QStringLiteral("/r/a.txt"));
  EXPECT_EQ(ReportFileName(QStringLiteral("/r/a.doc")), QStringLiteral("/r/a.doc"));
}

class ReportFilesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saving does not create folders, so these two, where the dialogs start, have to exist before
    // a test writes into them.
    QDir(folder_.Path()).mkdir(QStringLiteral("Text"));
    QDir(folder_.Path()).mkdir(QStringLiteral("Graph"));
    // The blanks around the number are deliberate input: the suggested names are expected without
    // them.
    header_.VehicleNumber = QStringLiteral("  А123АА ");
    chart_.resize(320, 200);
  }

  // The defaults of 0 stand for chart dialogs that have not been used yet.
  TReportFiles MakeFiles(int chartSaveFilter = 0, int chartOpenFilter = 0) {
    return TReportFiles(documents_, dialogs_, messages_, chartSaveFilter, chartOpenFilter);
  }

  TempFolder folder_;
  RecordingShell shell_;
  RecordingMessageBoxes messages_;
  RecordingFileDialogs dialogs_;
  // Built from the folder, the shell and the message boxes, so it has to stay declared below them;
  // members are initialised in the order of declaration.
  DocumentOpener documents_{folder_.Path(), shell_, messages_};
  TReportHeader header_;
  QLabel chart_{QStringLiteral("Дымность")};
  const QStringList report_ = {QStringLiteral("  ПРОТОКОЛ"), QStringLiteral("К = 1,20 м-1")};
};

// No answer is queued, so the recorder cancels the dialog and no file is written. The request
// alone is checked, with the number trimmed and the extension already in the suggested name.
TEST_F(ReportFilesFixture, SaveReportSuggestsTheProposedNameInTheTextFolder) {
  TReportFiles files = MakeFiles();
  files.SaveReport(report_, header_, kSecondOfJanuary, nullptr);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].suggestedName, QStringLiteral("А123АА_01-02_09-07.txt"));
  EXPECT_EQ(dialogs_.asked[0].startFolder, folder_.Path() + QStringLiteral("Text"));
}

TEST_F(ReportFilesFixture, SavedReportIsWindows1251WithCrLf) {
  TReportFiles files = MakeFiles();
  // Chosen without an extension and read back below as "report.txt", so the naming rule is
  // exercised on the way to the disk as well.
  dialogs_.Choose(folder_.File(QStringLiteral("Text/report")));
  files.SaveReport(report_, header_, kSecondOfJanuary, nullptr);
  // "К" and "м" in Windows-1251; every line ends in CR LF.
  EXPECT_EQ(ReadBytes(folder_.File(QStringLiteral("Text/report.txt"))),
            QByteArray("  \xcf\xd0\xce\xd2\xce\xca\xce\xcb\r\n\xca = 1,20 \xec-1\r\n"));
  EXPECT_TRUE(messages_.asked.empty());
}

TEST_F(ReportFilesFixture, ExistingReportIsReplacedOnlyAfterYes) {
  const QString name = folder_.File(QStringLiteral("Text/old.txt"));
  WriteBytes(name, "earlier report");
  TReportFiles files = MakeFiles();
  dialogs_.Choose(name);
  // Two choices are queued because No brings the dialog back. The first and second dialogs each
  // pick the existing file and each get No; the third finds the queue empty and counts as
  // cancelled. That makes two questions and three dialogs from one SaveReport call.
  dialogs_.Choose(name);
  messages_.answer = QMessageBox::No;
  files.SaveReport(report_, header_, kSecondOfJanuary, nullptr);
  // No: the dialog comes back with the name, and cancelling it keeps the file.
  ASSERT_EQ(messages_.asked.size(), 2u);
  EXPECT_EQ(messages_.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(messages_.asked[0].text.startsWith(QStringLiteral("old.txt")));
  ASSERT_EQ(dialogs_.asked.size(), 3u);
  // The dialog that comes back suggests the bare name just refused, without its folder, in place
  // of the name built from the vehicle and the time.
  EXPECT_EQ(dialogs_.asked[1].suggestedName, QStringLiteral("old.txt"));
  EXPECT_EQ(ReadBytes(name), QByteArray("earlier report"));

  // The queue was used up above, so one choice is enough now: Yes lets the save go through at the
  // first question.
  dialogs_.Choose(name);
  messages_.answer = QMessageBox::Yes;
  files.SaveReport(report_, header_, kSecondOfJanuary, nullptr);
  EXPECT_TRUE(ReadBytes(name).startsWith("  \xcf\xd0\xce"));
}

TEST_F(ReportFilesFixture, ReportThatCannotBeWrittenIsDroppedSilently) {
  TReportFiles files = MakeFiles();
  // Neither the fixture nor the save makes the folder "missing", so the file cannot be opened for
  // writing. The command ends without a message and leaves nothing behind.
  dialogs_.Choose(folder_.File(QStringLiteral("missing/report.txt")));
  files.SaveReport(report_, header_, kSecondOfJanuary, nullptr);
  EXPECT_TRUE(messages_.asked.empty());
  EXPECT_FALSE(QFileInfo::exists(folder_.File(QStringLiteral("missing/report.txt"))));
}

// The open and save dialogs of one document type form a pair, and a choice in one sets where the
// other starts. Reports and charts do not affect each other.
TEST_F(ReportFilesFixture, ChoosingAFileMovesThePairedDialogToItsFolder) {
  QDir(folder_.Path()).mkpath(QStringLiteral("elsewhere/charts"));
  TReportFiles files = MakeFiles();
  dialogs_.Choose(folder_.File(QStringLiteral("elsewhere/r1")));
  files.SaveReport(report_, header_, kSecondOfJanuary, nullptr);
  // No file c1.bmp is created, so this also shows that the paired dialog follows the choice
  // itself, whether or not there was anything to open.
  dialogs_.Choose(folder_.File(QStringLiteral("elsewhere/charts/c1.bmp")));
  files.OpenChart(nullptr);
  // The queue is empty from here on, so these three dialogs are cancelled and serve just to record
  // where they would have started.
  files.OpenReport(nullptr);
  files.SaveReport(report_, header_, kSecondOfJanuary, nullptr);
  files.SaveChart(chart_, header_, kSecondOfJanuary, nullptr);

  ASSERT_EQ(dialogs_.asked.size(), 5u);
  // A report was saved to another folder just before, yet the chart dialog still starts in Graph.
  EXPECT_EQ(dialogs_.asked[1].startFolder, folder_.Path() + QStringLiteral("Graph"));
  // The open-report dialog follows the saved report, the save-chart dialog
  // the opened chart; each dialog's own start folder stays.
  EXPECT_EQ(dialogs_.asked[2].startFolder, folder_.File(QStringLiteral("elsewhere")));
  EXPECT_EQ(dialogs_.asked[3].startFolder, folder_.Path() + QStringLiteral("Text"));
  EXPECT_EQ(dialogs_.asked[4].startFolder, folder_.File(QStringLiteral("elsewhere/charts")));
}

// The signature is the run of bytes expected at offset signatureAt in the written file. It proves
// the format of the content, which the extension alone would not.
struct SaveChartCase {
  const char* name;
  const char* chosen;
  int filterIndex;
  const char* written;
  QByteArray signature;
  qsizetype signatureAt;
};
void PrintTo(const SaveChartCase& c, std::ostream* out) { *out << c.name; }

// TEST_P needs the parameter interface next to the fixture; deriving from both keeps the folders
// and recorders of the plain tests.
class SaveChartTypes : public ReportFilesFixture,
                       public ::testing::WithParamInterface<SaveChartCase> {};

TEST_P(SaveChartTypes, WriteThePictureOfTheChosenType) {
  TReportFiles files = MakeFiles();
  dialogs_.Choose(folder_.File(QString::fromUtf8(GetParam().chosen)), GetParam().filterIndex);
  files.SaveChart(chart_, header_, kSecondOfJanuary, nullptr);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  // Unlike a report, a chart is suggested without an extension, because that depends on the type
  // selected when the dialog is confirmed.
  EXPECT_EQ(dialogs_.asked[0].suggestedName, QStringLiteral("А123АА_01-02_09-07"));
  const QByteArray bytes = ReadBytes(folder_.File(QString::fromUtf8(GetParam().written)));
  // mid returns fewer bytes when the file is too short, so a truncated picture fails the
  // comparison and is not read past its end.
  EXPECT_EQ(bytes.mid(GetParam().signatureAt, GetParam().signature.size()), GetParam().signature);
}

// The metafile header is given with its length of 4 because it contains zero bytes, at the first
// of which a plain C string would end. Two rows cover the metafile, since a row checks one place:
// the record type at offset 0 and the signature at 40.
INSTANTIATE_TEST_SUITE_P(
    Types, SaveChartTypes,
    ::testing::Values(SaveChartCase{"BitmapGetsBmp", "Graph/g1", 1, "Graph/g1.bmp", "BM", 0},
                      // A dialog never used holds 0, which is the bitmap too.
                      SaveChartCase{"FirstUseIsBitmap", "Graph/g1", 0, "Graph/g1.bmp", "BM", 0},
                      // EMR_HEADER, record type 1, with the " EMF" signature at 40.
                      SaveChartCase{"MetafileAfterBmp", "Graph/g1.bmp", 2, "Graph/g1.bmp.emf",
                                    QByteArray("\x01\x00\x00\x00", 4), 0},
                      SaveChartCase{"MetafileSignature", "Graph/g1", 2, "Graph/g1.emf",
                                    QByteArray(" EMF"), 40}));

TEST_F(ReportFilesFixture, SavedBitmapHasTheChartsScreenSize) {
  TReportFiles files = MakeFiles();
  // The filter index is left at its default of 1, the bitmap, so the file read back is "g1.bmp".
  // The expected size is the one SetUp gave the chart.
  dialogs_.Choose(folder_.File(QStringLiteral("Graph/g1")));
  files.SaveChart(chart_, header_, kSecondOfJanuary, nullptr);
  const QImage picture(folder_.File(QStringLiteral("Graph/g1.bmp")), "BMP");
  EXPECT_EQ(picture.size(), QSize(320, 200));
}

// The inner block plays the first run of the program and the code after it the second. The two
// share nothing but the settings file and the recorders.
TEST_F(ReportFilesFixture, ChartTypeSurvivesARestartThroughTheSettingsFile) {
  TSettingsRec settings = DefaultSettings;
  {
    TReportFiles files = MakeFiles(settings.ChartSaveFilter, settings.ChartOpenFilter);
    dialogs_.Choose(folder_.File(QStringLiteral("Graph/g1")), 2);
    files.SaveChart(chart_, header_, kSecondOfJanuary, nullptr);
    // The dialog is cancelled with the third filter selected, and 3 is still expected after the
    // restart: the selected type is remembered even when no file is chosen.
    dialogs_.Cancel(3);
    files.OpenChart(nullptr);
    // The indexes are passed on their own because the dialogs keep them in TReportFiles; the
    // settings record still holds the values it started with.
    ASSERT_TRUE(SaveSettings(settings, folder_.File(kSettingsFileName), TWindowPlacement{},
                             files.ChartSaveFilter(), files.ChartOpenFilter()));
  }
  // Begins from the defaults and not from the record used above, so that the indexes checked below
  // have to come through the file.
  TSettingsRec restarted = DefaultSettings;
  LoadSettings(restarted, folder_.File(kSettingsFileName));
  TReportFiles files = MakeFiles(restarted.ChartSaveFilter, restarted.ChartOpenFilter);
  files.SaveChart(chart_, header_, kSecondOfJanuary, nullptr);
  files.OpenChart(nullptr);
  ASSERT_EQ(dialogs_.asked.size(), 4u);
  // Entries 0 and 1 belong to the first run, so 2 is the first save dialog after the restart and 3
  // the first open dialog.
  EXPECT_EQ(dialogs_.asked[2].filterIndex, 2);
  EXPECT_EQ(dialogs_.asked[2].DefaultExtension(), QStringLiteral("emf"));
  EXPECT_EQ(dialogs_.asked[3].filterIndex, 3);
}

// The getters must give back the starting values when no dialog was shown; otherwise saving the
// settings after a session without charts would lose the earlier choice.
TEST_F(ReportFilesFixture, UnusedChartDialogsReportTheirStartUpIndexes) {
  const TReportFiles files = MakeFiles(0, 2);
  EXPECT_EQ(files.ChartSaveFilter(), 0);
  EXPECT_EQ(files.ChartOpenFilter(), 2);
}

// The chart flag picks both the command to run and the folder its dialog should start in.
struct OpenCase {
  const char* name;
  bool chart;
  const char* chosen;
  bool exists;
};
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class OpenCommands : public ReportFilesFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenCommands, HandAnExistingFileToTheDesktopOrWarn) {
  const QString chosen = folder_.File(QString::fromUtf8(GetParam().chosen));
  // The file is made just for the cases that need it. Its content does not matter, because the
  // commands hand over the path and do not read the picture or text here.
  if (GetParam().exists) WriteBytes(chosen, "x");
  TReportFiles files = MakeFiles();
  dialogs_.Choose(chosen);
  GetParam().chart ? files.OpenChart(nullptr) : files.OpenReport(nullptr);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].startFolder,
            folder_.Path() + (GetParam().chart ? QStringLiteral("Graph") : QStringLiteral("Text")));
  if (GetParam().exists) {
    // The full path goes to the shell exactly as chosen, once, with no extension added.
    EXPECT_EQ(shell_.opened, std::vector<QString>{chosen});
    EXPECT_TRUE(messages_.asked.empty());
  } else {
    EXPECT_TRUE(shell_.opened.empty());
    ASSERT_EQ(messages_.asked.size(), 1u);
    // The path follows the colon directly, without a blank, and the comparison is exact.
    EXPECT_EQ(messages_.asked[0].text, QStringLiteral("Файл не найден :") + chosen);
    EXPECT_EQ(messages_.asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages_.asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  }
}

// Both commands are run with a file that exists and with one that does not, so the two are held to
// the same behaviour.
INSTANTIATE_TEST_SUITE_P(Files, OpenCommands,
                         ::testing::Values(OpenCase{"ExistingReport", false, "Text/r.txt", true},
                                           OpenCase{"MissingReport", false, "Text/none.txt", false},
                                           OpenCase{"ExistingChart", true, "Graph/g.emf", true},
                                           OpenCase{"MissingChart", true, "Graph/none.bmp",
                                                    false}));

// With no answers queued both dialogs are cancelled. Two requests show that the dialogs did
// appear, and a cancelled choice must not be taken for a missing file, which would bring up the
// warning.
TEST_F(ReportFilesFixture, CancelledOpenDoesNothing) {
  TReportFiles files = MakeFiles();
  files.OpenReport(nullptr);
  files.OpenChart(nullptr);
  EXPECT_EQ(dialogs_.asked.size(), 2u);
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_TRUE(messages_.asked.empty());
}

}  // namespace
}  // namespace kestrova::reportuitest
