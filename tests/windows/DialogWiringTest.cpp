// What the main window does around its dialogs: the chart dialogs' types kept
// through Kestrova.dat, the display style and the norms line after the options
// dialog, the chart title after the header dialog, the report file and the
// printed chart.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "display/ChartSettings.h"
#include "display/TraceChart.h"
#include "documents/Regional.h"
#include "documents/TextFile.h"
#include "windows/SeamedWindowFixture.h"
#include "windows/Views.h"

namespace kestrova {
namespace {

using test::SeamedWindowTest;

class DialogWiringTest : public SeamedWindowTest {
 protected:
  static void ClickIn(QDialog& dialog, const char* button) {
    dialog.findChild<QPushButton*>(QLatin1String(button))->click();
  }
};

// Both chart dialogs start, after a restart, with the type the operator left
// them at; the save dialog's type also decides the picture written.
TEST_F(DialogWiringTest, ChartDialogTypesSurviveARestart) {
  StartSeamedWindow();
  seams_.fileAnswers.push_back({folder_.File(QStringLiteral("Graph/g1")), 2});
  seams_.fileAnswers.push_back({std::nullopt, 3});
  RunMenuItem(QStringLiteral("Сохранить график"));
  RunMenuItem(QStringLiteral("Открыть график"));
  // An enhanced metafile carries " EMF" at byte 40 of its header.
  EXPECT_EQ(test::ReadBytes(folder_.File(QStringLiteral("Graph/g1.emf"))).mid(40, 4),
            QByteArray(" EMF"));
  window_->close();
  const TSettingsRec saved = test::ReadSettingsFile(folder_);
  EXPECT_EQ(saved.ChartSaveFilter, 2);
  EXPECT_EQ(saved.ChartOpenFilter, 3);

  StartSeamedWindow(saved);
  seams_.fileRequests.clear();
  RunMenuItem(QStringLiteral("Сохранить график"));
  RunMenuItem(QStringLiteral("Открыть график"));
  ASSERT_EQ(seams_.fileRequests.size(), 2u);
  EXPECT_EQ(seams_.fileRequests[0].filterIndex, 2);
  EXPECT_EQ(seams_.fileRequests[0].DefaultExtension(), QStringLiteral("emf"));
  EXPECT_EQ(seams_.fileRequests[1].filterIndex, 3);
}

struct OptionsCase {
  const char* name;
  const char* closingButton;
  // Else the chart shows the colour the record held before the dialog.
  bool pickedColourShown;
};

class OptionsWiringTest : public DialogWiringTest,
                          public ::testing::WithParamInterface<OptionsCase> {};

// Whatever closes the dialog, the display style is applied again; the colour
// picked reaches the chart only through "OK".
TEST_P(OptionsWiringTest, DisplayStyleFollowsTheRecordAfterTheDialog) {
  TForm1& window = StartSeamedWindow();
  const QColor picked(10, 20, 30);
  const TColorRef behindTheDialog = ColorRef(200, 100, 50);
  // Changed in the record without applying it: only the dialog's closing
  // can bring it to the chart.
  window.Settings().ChartBackColor = behindTheDialog;
  seams_.colours.push_back(picked);
  RunKey(Qt::Key_F5, [](QDialog& options) {
    ClickIn(options, "Button7");
    ClickIn(options, GetParam().closingButton);
  });
  EXPECT_EQ(window.Controls().Chart3->PlotBackground(),
            GetParam().pickedColourShown ? picked : ToQColor(behindTheDialog));
}

INSTANTIATE_TEST_SUITE_P(Closings, OptionsWiringTest,
                         ::testing::Values(OptionsCase{"OK", "OKBtn", true},
                                           OptionsCase{"Cancel", "CancelBtn", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogWiringTest, RestoringTheDefaultsPutsTheWindowInTheCorner) {
  TSettingsRec settings = test::QuietSettings();
  settings.ChartBackColor = ColorRef(200, 100, 50);
  TForm1& window = StartSeamedWindow(settings);
  window.setGeometry(40, 50, 700, 500);
  seams_.messageAnswer = QMessageBox::Yes;
  RunKey(Qt::Key_F5, [](QDialog& options) { ClickIn(options, "Button24"); });
  EXPECT_EQ(window.frameGeometry(), QRect(0, 0, 638, 478));
  EXPECT_FALSE(window.isMaximized());
  EXPECT_EQ(window.Controls().Chart3->PlotBackground(), ToQColor(DefaultSettings.ChartBackColor));
}

// The norms line goes and comes back with the record's setting once the
// options dialog has closed, cancelled here; its text stays.
TEST_F(DialogWiringTest, HiddenNormsLineGivesTheChartTheWholeViewAndKeepsItsText) {
  TForm1& window = StartSeamedWindow();
  ShowView(kGraphView);
  const MainWindowControls& c = window.Controls();
  ASSERT_TRUE(c.Panel12->isVisible());
  EXPECT_EQ(c.Chart3->height(), c.Panel11->height() - c.Panel12->height() - 2);
  c.NormsField->setText(QStringLiteral("typed by hand"));

  window.Settings().ShowNorms = 0;
  RunKey(Qt::Key_F5);
  EXPECT_FALSE(c.Panel12->isVisible());
  EXPECT_EQ(c.Chart3->height(), c.Panel11->height());

  window.Settings().ShowNorms = 1;
  RunKey(Qt::Key_F5);
  EXPECT_TRUE(c.Panel12->isVisible());
  EXPECT_EQ(c.Chart3->height(), c.Panel11->height() - c.Panel12->height());
  EXPECT_EQ(c.NormsField->text(), QStringLiteral("typed by hand"));
}

struct HeaderCase {
  const char* name;
  const char* closingButton;
  const char* vehicleNumber;
};

class HeaderWiringTest : public DialogWiringTest,
                         public ::testing::WithParamInterface<HeaderCase> {};

// However the header dialog closes, the typed fields are trimmed and the
// chart title shows them; only "ОК" takes what was typed.
TEST_P(HeaderWiringTest, ClosingRefreshesTheChartTitle) {
  TForm1& window = StartSeamedWindow();
  window.Header().Owner = QStringLiteral(" Иванов ");
  RunKey(Qt::Key_F11, [](QDialog& form2) {
    form2.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("  А123АА "));
    ClickIn(form2, GetParam().closingButton);
  });
  const QString vehicleNumber = QString::fromUtf8(GetParam().vehicleNumber);
  EXPECT_EQ(window.Header().Owner, QStringLiteral("Иванов"));
  EXPECT_EQ(window.Header().VehicleNumber, vehicleNumber);
  const QStringList title = window.Controls().Chart3->TitleLines();
  ASSERT_EQ(title.size(), 2);
  EXPECT_EQ(title[1], QStringLiteral("№ авт.: ") + vehicleNumber +
                          QStringLiteral(" Марка:  Влад.: Иванов Дата: ") +
                          FormatShortDate(QDate::currentDate()));
}

INSTANTIATE_TEST_SUITE_P(Closings, HeaderWiringTest,
                         ::testing::Values(HeaderCase{"OK", "Button2", "А123АА"},
                                           HeaderCase{"Cancel", "Button1", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Even a cancelled header dialog refreshes the title: the first organisation
// line as it stands, the typed fields trimmed, and they stay trimmed.
TEST_F(DialogWiringTest, ChartTitleShowsTheTrimmedHeaderWhichStaysTrimmed) {
  TForm1& window = StartSeamedWindow();
  TReportHeader& header = window.Header();
  header.OrgLine1 = QStringLiteral("  Станция техосмотра ");
  header.VehicleNumber = QStringLiteral("  А123АА  ");
  header.Make = QStringLiteral("\tКАМАЗ ");
  header.Owner = QStringLiteral(" Иванов");

  RunKey(Qt::Key_F11);

  const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  EXPECT_EQ(
      window.Controls().Chart3->TitleLines(),
      (QStringList{QStringLiteral("  Станция техосмотра "),
                   QStringLiteral("№ авт.: А123АА Марка: КАМАЗ Влад.: Иванов Дата: ") + today}));
  EXPECT_EQ(header.VehicleNumber, QStringLiteral("А123АА"));
  EXPECT_TRUE(window.Controls().Memo1->toPlainText().contains(QStringLiteral("А123АА")));
}

// The file holds the report as freshly rebuilt by the command, line by line.
TEST_F(DialogWiringTest, SavedReportHoldsTheReportLines) {
  TForm1& window = StartSeamedWindow();
  window.Header().VehicleNumber = QStringLiteral("А123АА");
  const QString chosen = folder_.File(QStringLiteral("Text/r1"));
  seams_.fileAnswers.push_back({chosen, 1});
  RunMenuItem(QStringLiteral("Сохранить отчет"));
  ASSERT_EQ(seams_.fileRequests.size(), 1u);
  EXPECT_TRUE(seams_.fileRequests[0].suggestedName.startsWith(QStringLiteral("А123АА_")));
  EXPECT_EQ(seams_.fileRequests[0].startFolder, folder_.File(QStringLiteral("Text")));
  const QStringList shown = window.Controls().Memo1->toPlainText().split(QLatin1Char('\n'));
  EXPECT_TRUE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("А123АА")));
  EXPECT_EQ(ReadTextFile(chosen + QStringLiteral(".txt")), shown);
}

struct TemplateCase {
  const char* name;
  QByteArray templateBytes;
};

class SavedTemplateTest : public DialogWiringTest,
                          public ::testing::WithParamInterface<TemplateCase> {};

// A template without placeholders is saved exactly as it stands: the report
// area's own text must not stand between the report lines and the file.
TEST_P(SavedTemplateTest, ATemplateWithoutPlaceholdersIsSavedByteForByte) {
  StartSeamedWindow();
  test::WriteBytes(folder_.File(QStringLiteral("TemplateDef.txt")), GetParam().templateBytes);
  const QString chosen = folder_.File(QStringLiteral("Text/r1.txt"));
  seams_.fileAnswers.push_back({chosen, 1});
  RunMenuItem(QStringLiteral("Сохранить отчет"));
  ASSERT_TRUE(QFile::exists(chosen));
  EXPECT_EQ(test::ReadBytes(chosen), GetParam().templateBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, SavedTemplateTest,
    ::testing::Values(TemplateCase{"NoBreakSpaces",
                                   QByteArray("\xA0\xA0\xC8\xF2\xEE\xE3\r\n\r\n\xA0\r\n")},
                      TemplateCase{"Empty", QByteArray()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogWiringTest, PrintedChartIsWhiteAndGetsItsColourBack) {
  TSettingsRec settings = test::QuietSettings();
  settings.ChartBackColor = ColorRef(200, 100, 50);
  TForm1& window = StartSeamedWindow(settings);
  QColor whileOpen;
  seams_.whilePrintDialogOpen = [&] { whileOpen = window.Controls().Chart3->PlotBackground(); };
  RunMenuItem(QStringLiteral("Печать графика"));
  EXPECT_EQ(whileOpen, QColor(Qt::white));
  EXPECT_EQ(window.Controls().Chart3->PlotBackground(), QColor(200, 100, 50));
}

}  // namespace
}  // namespace kestrova
