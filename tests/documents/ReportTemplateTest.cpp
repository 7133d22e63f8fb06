// The report template: the exact default and its file, the template file found
// whatever its letter case, and the report built when files cannot be used.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "documents/Regional.h"
#include "documents/ReportTemplate.h"
#include "documents/Windows1251.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using test::ReadBytes;
using test::RunInChild;
using test::TempFolder;
using test::WriteBytes;
using namespace Qt::StringLiterals;

// The index counts from zero and has to move if a line is added or removed above the norms line in
// the list below.
constexpr int kNormsLineIndex = 23;  // line 24

const QStringList kDefaultWithNorms = {
    QString(),                                                         // 1
    u"  #1"_s,                                                         // 2
    QString(),                                                         // 3
    u"  #2"_s,                                                         // 4
    QString(),                                                         // 5
    QString(),                                                         // 6
    u"     № автомобиля:  #3       VIN:   #B"_s,                       // 7
    QString(),                                                         // 8
    u"     Марка:         #4"_s,                                       // 9
    QString(),                                                         // 10
    u"     Владелец:      #5       #6"_s,                              // 11
    QString(),                                                         // 12
    u"                        Дата:   #7     Время:  #8"_s,            // 13
    QString(),                                                         // 14
    QString(),                                                         // 15
    u"                Результаты анализа выхлопных газов."_s,          // 16
    u"                ___________________________________"_s,          // 17
    u"  Средний коэффициент ослабления на свободных ускорениях:"_s,    // 18
    u"      #0"_s,                                                     // 19
    QString(),                                                         // 20
    u"  (Средний коэффициент ослабления на максимальных оборотах:"_s,  // 21
    u"      #A)"_s,                                                    // 22
    QString(),                                                         // 23
    u"  #C"_s,                                                         // 24
    QString(),                                                         // 25
    u"               Решение по автомобилю :   #9"_s,                  // 26
    QString(),                                                         // 27
    u"                                       Подпись:"_s,              // 28
};

QStringList DefaultWithoutNorms() {
  QStringList lines = kDefaultWithNorms;
  // Only the norms line goes, which leaves 27 lines. The empty lines before and after it both stay
  // and now follow each other.
  lines.removeAt(kNormsLineIndex);
  return lines;
}

QByteArray FileBytes(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + u"\r\n"_s;
  return EncodeWindows1251(text);
}

class ReportTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The filled lines contain a decimal comma, a date and a time, so the locale has to be fixed
    // before any report is built.
    PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia));
    inputs.Header.VehicleNumber = u"А123АА"_s;
    inputs.Results = {456, 0, 0, 0};
    inputs.NormsFieldText = u"Евро-2"_s;
    inputs.NormsInReport = true;
    inputs.Moment = QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9));
  }

  TempFolder folder;
  TReportInputs inputs;
  // The list starts with a line that no report contains, so a rebuild that appended to the old
  // lines, or left them in place, would fail the size or content checks.
  QStringList reportLines = {u"previous report"_s};
};

TEST_F(ReportTemplateTest, DefaultTemplateIsExactWithAndWithoutTheNormsLine) {
  EXPECT_EQ(DefaultTemplate(true), kDefaultWithNorms);
  EXPECT_EQ(DefaultTemplate(false), DefaultWithoutNorms());
}

TEST_F(ReportTemplateTest, AMissingTemplateIsWrittenWithItsPlaceholdersAndFilled) {
  RebuildReport(reportLines, folder.Path(), inputs);

  // The file keeps the codes while the list in memory gets the values. Writing the filled lines
  // instead would freeze this vehicle's data into every later report.
  EXPECT_EQ(ReadBytes(folder.File(u"TemplateDef.txt"_s)), FileBytes(kDefaultWithNorms));
  ASSERT_EQ(reportLines.size(), 28);
  // The VIN was not set, so its code vanishes and the three blanks before it remain at the end of
  // the line.
  EXPECT_EQ(reportLines[6], u"     № автомобиля:  А123АА       VIN:   "_s);
  EXPECT_EQ(reportLines[12], u"                        Дата:   15.03.2024     Время:  14:05:09"_s);
  EXPECT_EQ(reportLines[18], u"      K = 1,416 м-1 ,   Ср.дымность N = 45,6 % "_s);
  EXPECT_EQ(reportLines[kNormsLineIndex], u"  Нормы:   Евро-2"_s);
  // The decision was not set either, but its start value is eight underscores, which are printed
  // as they are.
  EXPECT_EQ(reportLines[25], u"               Решение по автомобилю :   ________"_s);
}

TEST_F(ReportTemplateTest, ATemplateWrittenWithoutNormsKeepsLackingThem) {
  // The flag has two effects: it decides whether a newly written template contains the norms line,
  // and whether #C gives any text.
  inputs.NormsInReport = false;
  RebuildReport(reportLines, folder.Path(), inputs);
  EXPECT_EQ(ReadBytes(folder.File(u"TemplateDef.txt"_s)), FileBytes(DefaultWithoutNorms()));
  EXPECT_EQ(reportLines.size(), 27);

  inputs.NormsInReport = true;
  // The template now exists and is read as it stands. Turning the norms on does not put the line
  // back, so the report keeps its 27 lines.
  RebuildReport(reportLines, folder.Path(), inputs);
  EXPECT_EQ(reportLines.size(), 27);
  EXPECT_FALSE(reportLines.join(u'\n').contains(u"Нормы"_s));
}

TEST_F(ReportTemplateTest, TheTemplateFileIsFoundWhateverItsLetterCase) {
  // The last line has no line end and must still be read as a line. It holds only #C, which is
  // empty with the norms off, so an empty second line is expected and not a shorter list.
  WriteBytes(folder.File(u"templatedef.txt"_s), EncodeWindows1251(u"Номер: #3\r\n#C"_s));
  inputs.NormsInReport = false;

  RebuildReport(reportLines, folder.Path(), inputs);

  EXPECT_EQ(reportLines, (QStringList{u"Номер: А123АА"_s, QString()}));
  // The folder must still hold one file. A lookup that missed the lower-case name would have
  // written a second template beside it where the file system tells case apart.
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{u"templatedef.txt"_s});
}

TEST_F(ReportTemplateTest, AnUnwritableFolderStillGivesTheDefaultReport) {
  // The subfolder does not exist, so the template can be neither read nor written there. The
  // report is then filled from the default lines in memory, and failing to save them does not stop
  // it.
  RebuildReport(reportLines, folder.File(u"missing/"_s), inputs);
  ASSERT_EQ(reportLines.size(), 28);
  EXPECT_EQ(reportLines[6], u"     № автомобиля:  А123АА       VIN:   "_s);
}

TEST_F(ReportTemplateTest, AnUnreadableTemplateLeavesThePreviousLines) {
  const QString path = folder.File(u"TemplateDef.txt"_s);
  // Had this template been read, the report would be the bare number without the word in front of
  // it, so the result shows which lines were used.
  WriteBytes(path, "#3\r\n");
  QFile::setPermissions(path, QFileDevice::WriteOwner);
  // The earlier lines are not only kept but also go through substitution, so the code in them is
  // replaced by the current vehicle number.
  reportLines = QStringList{u"Номер: #3"_s};

  // An unreadable template is handled differently from a missing one: the default lines are not
  // used, and the result has a single line instead of 28.
  EXPECT_EQ(RunInChild([&] {
              RebuildReport(reportLines, folder.Path(), inputs);
              return reportLines == QStringList{u"Номер: А123АА"_s} ? 0 : 1;
            }),
            0);
}

}  // namespace
}  // namespace kestrova
