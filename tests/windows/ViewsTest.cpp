// The three views and their commands, the display settings applied to the main
// window, and the menu bar with its function keys and hints.
#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QValueAxis>

#include "display/BarChart.h"
#include "display/DisplayColors.h"
#include "display/TraceChart.h"
#include "windows/MainWindowFixture.h"
#include "windows/Views.h"

namespace kestrova {
namespace {

using test::MainWindowTest;

// One key press and the row of ListBox1 it must select. The view constants are also the list's row
// numbers, so item both checks the selection and tells which of the three controls must be
// visible.
struct ViewCase {
  Qt::Key key;
  int item;
};

// An empty class, so these tests run under their own suite name on the shared main window fixture.
class ViewsTest : public MainWindowTest {};

// One window through the keys, each one moving away from the view before.
TEST_F(ViewsTest, EachViewKeyShowsExactlyItsView) {
  TForm1& window = StartWindow();
  const MainWindowControls& c = window.Controls();
  // F2 comes last because the window starts in the Table view: pressed first, it would pass even
  // if the key did nothing.
  for (const ViewCase view : {ViewCase{Qt::Key_F3, kGraphView}, ViewCase{Qt::Key_F4, kReportView},
                              ViewCase{Qt::Key_F2, kTableView}}) {
    // The presses share the same checks, so a failure needs the row number to tell which key it
    // belongs to.
    SCOPED_TRACE(view.item);
    PressKey(view.key);
    EXPECT_EQ(c.ListBox1->currentRow(), view.item);
    // Each comparison works both ways. After F3, item is kGraphView, so Panel11 has to be visible
    // and the same three lines demand that Panel4 and Memo1 are hidden.
    EXPECT_EQ(c.Panel4->isVisible(), view.item == kTableView);
    EXPECT_EQ(c.Panel11->isVisible(), view.item == kGraphView);
    EXPECT_EQ(c.Memo1->isVisible(), view.item == kReportView);
  }
}

TEST_F(ViewsTest, StartsInTheTableView) {
  TForm1& window = StartWindow();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("КЕСТРОВА"));
  EXPECT_EQ(window.Controls().ListBox1->currentRow(), kTableView);
  EXPECT_TRUE(window.Controls().Panel4->isVisible());
  EXPECT_FALSE(window.Controls().Memo1->isVisible());
}

// The trace chart's plot is built when the Graph view first shows it, not for
// a start that only polls in the Table view.
TEST_F(ViewsTest, TheTracePlotIsBuiltWhenTheGraphViewFirstShowsIt) {
  TForm1& window = StartWindow();
  const MainWindowControls& c = window.Controls();
  // This has to be asked before F3 is pressed, since showing the Graph view is what builds the
  // plot.
  EXPECT_FALSE(c.Chart3->PlotBuilt());
  PressKey(Qt::Key_F3);
  EXPECT_TRUE(c.Chart3->PlotBuilt());
  EXPECT_TRUE(c.Chart3->view()->isVisible());
  // Being visible is not enough for a plot added to a chart that was laid out earlier: it must
  // also have been given more than half of the chart's height.
  EXPECT_GT(c.Chart3->view()->height(), c.Chart3->height() / 2);
}

// The hidden report view leaves its font out of the text's layout, so a start
// in the Table view loads no monospaced font; shown, the text is in the view's
// font, also after a layout changed the size while the view was hidden.
TEST_F(ViewsTest, TheReportViewLaysItsTextOutInItsFontOnceShown) {
  TForm1& window = StartWindow();
  QPlainTextEdit* memo = window.Controls().Memo1;
  // The two fonts differ only while the view is hidden; the same comparison turns to equality
  // after F4.
  EXPECT_NE(memo->document()->defaultFont(), memo->font());
  PressKey(Qt::Key_F4);
  EXPECT_EQ(memo->document()->defaultFont(), memo->font());
  EXPECT_TRUE(QFontInfo(memo->document()->defaultFont()).fixedPitch());
  // The report is longer than the view: the scroll bar reaches its last line.
  const int shownLines = memo->viewport()->height() / memo->fontMetrics().lineSpacing();
  // The scroll bar of a plain text view counts lines, not pixels. With 60 lines of text and room
  // for 20, its maximum is 40. The division drops a line that is only partly visible, and the sum
  // holds as long as no line wraps.
  EXPECT_EQ(memo->verticalScrollBar()->maximum(), memo->blockCount() - shownLines);
  // Shown, it follows a new text at once; a text set while hidden, in the
  // same font, when shown again.
  const QString longer = QStringList(memo->blockCount() * 2, QStringLiteral("x")).join('\n');
  // Joining n strings puts n - 1 line breaks between them and so gives n lines. A report of 30
  // lines is replaced by one of 60, which must move the maximum while shownLines stays the same.
  memo->setPlainText(longer);
  EXPECT_EQ(memo->verticalScrollBar()->maximum(), memo->blockCount() - shownLines);
  // The view is hidden directly and not by a key, because coming back with F4 would rebuild the
  // report and replace the text set here.
  memo->hide();
  // The last line of the first copy and the first line of the second run together, so 60 and 60
  // lines give 119. The check reads blockCount() afterwards and needs no figure of its own.
  memo->setPlainText(longer + longer);
  memo->show();
  EXPECT_EQ(memo->verticalScrollBar()->maximum(), memo->blockCount() - shownLines);

  PressKey(Qt::Key_F2);
  const int shownSize = memo->font().pointSize();
  // Doubling the central widget lays its contents out again, which changes the memo's font size
  // although the memo is hidden.
  window.centralWidget()->resize(window.centralWidget()->size() * 2);
  // Stops the test if the size stayed the same, because the font comparison after F4 would then
  // say nothing about a change made while hidden.
  ASSERT_NE(memo->font().pointSize(), shownSize);
  EXPECT_NE(memo->document()->defaultFont(), memo->font());
  PressKey(Qt::Key_F4);
  EXPECT_EQ(memo->document()->defaultFont(), memo->font());
}

TEST_F(ViewsTest, ClickOnTheViewListShowsThatView) {
  TForm1& window = StartWindow();
  QListWidget* list = window.Controls().ListBox1;
  // visualItemRect() answers in the viewport's coordinates, so the click is sent to the viewport
  // and not to the list around it.
  const QRect item = list->visualItemRect(list->item(kGraphView));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_TRUE(window.Controls().Panel11->isVisible());
  EXPECT_FALSE(window.Controls().Panel4->isVisible());
}

// The Report view always shows the current report: F4 pressed again rebuilds
// it from the template as the file now stands.
TEST_F(ViewsTest, ReportViewRebuildsTheReportEachTime) {
  TForm1& window = StartWindow();
  // Written after the window has started, so the expected text can only come from reading the
  // template at the key press. In this fresh window the mark #9 comes out as eight underscores,
  // and the closing line break adds no line to the text.
  test::WriteBytes(folder_.File(QStringLiteral("TemplateDef.txt")), "first #9\r\n");
  PressKey(Qt::Key_F4);
  EXPECT_EQ(window.Controls().Memo1->toPlainText(), QStringLiteral("first ________"));
  test::WriteBytes(folder_.File(QStringLiteral("TemplateDef.txt")), "second #9\r\n");
  // The Report view is already selected, so this press changes no row: the rebuild must not depend
  // on a change of view.
  PressKey(Qt::Key_F4);
  EXPECT_EQ(window.Controls().Memo1->toPlainText(), QStringLiteral("second ________"));
}

TEST_F(ViewsTest, DefaultStyleColoursTheFiguresAndKeepsTheSmallOnes) {
  TForm1& window = StartWindow();
  const MainWindowControls& c = window.Controls();
  for (const FigureControls* row : c.BigRows()) {
    EXPECT_EQ(row->figure->palette().color(QPalette::Text), colors::kYellow);
    EXPECT_EQ(row->figure->palette().color(QPalette::Base), colors::kBlack);
    EXPECT_EQ(row->caption->palette().color(QPalette::Text), colors::kBlack);
    EXPECT_EQ(row->caption->palette().color(QPalette::Base), colors::kMoneyGreen);
  }
  // These two rows keep white figures and sky blue captions, unlike the yellow and money green of
  // the big rows, and so are checked apart from them.
  for (const FigureControls* row : {&c.chamberRow, &c.ambientRow}) {
    EXPECT_EQ(row->figure->palette().color(QPalette::Text), colors::kWhite);
    EXPECT_EQ(row->caption->palette().color(QPalette::Base), colors::kSkyBlue);
  }
  EXPECT_EQ(c.Chart3->PlotBackground(), colors::kBlack);
  EXPECT_TRUE(c.Chart3->LegendVisible());
  EXPECT_EQ(c.Chart3->Series(0)->pen().width(), 2);
  EXPECT_EQ(c.Chart4->TitleLines(), QStringList{QStringLiteral("K,м-1")});
  // The left axis ends at 10 for K, against 100 when the settings choose N.
  EXPECT_EQ(c.Chart3->AxisLeft()->max(), 10);
}

TEST_F(ViewsTest, SettingsReachEveryStyledControl) {
  // Each colour below has its own three numbers, so a setting that lands on the wrong control, or
  // with red and blue swapped, shows up as a mismatch.
  TSettingsRec settings = test::QuietSettings();
  settings.ChartQuantity = 1;
  settings.ShowLegend = 0;
  settings.LineWidth = 4;
  settings.ChartBackColor = ColorRef(10, 20, 30);
  settings.KFontColor = ColorRef(1, 2, 3);
  settings.KBackColor = ColorRef(4, 5, 6);
  settings.SpeedBackColor = ColorRef(7, 8, 9);
  settings.OilFontColor = ColorRef(250, 0, 1);
  settings.CaptionBackColor = ColorRef(200, 100, 50);
  TForm1& window = StartWindow(settings);
  const MainWindowControls& c = window.Controls();

  EXPECT_EQ(c.kRow.figure->palette().color(QPalette::Text), QColor(1, 2, 3));
  EXPECT_EQ(c.kRow.figure->palette().color(QPalette::Base), QColor(4, 5, 6));
  EXPECT_EQ(c.speedRow.figure->palette().color(QPalette::Base), QColor(7, 8, 9));
  EXPECT_EQ(c.oilRow.figure->palette().color(QPalette::Text), QColor(250, 0, 1));
  // The caption colour is one setting shared by the rows; nRow stands for them here.
  EXPECT_EQ(c.nRow.caption->palette().color(QPalette::Base), QColor(200, 100, 50));
  EXPECT_EQ(c.Chart3->PlotBackground(), QColor(10, 20, 30));
  EXPECT_FALSE(c.Chart3->LegendVisible());
  // The width must reach each trace, not just the first one.
  for (int i = 0; i < TraceChart::kTraceCount; ++i)
    EXPECT_EQ(c.Chart3->Series(i)->pen().width(), 4);

  // Any quantity other than 0 is N.
  EXPECT_EQ(c.Chart3->AxisLeft()->max(), 100);
  // The quantity sets the range of both axes of the trace chart, and of the bar chart as well.
  EXPECT_EQ(c.Chart3->AxisRight()->max(), 100);
  EXPECT_EQ(c.Chart4->ValueMaximum(), 100);
  EXPECT_EQ(c.Chart4->TitleLines(), QStringList{QStringLiteral("N,%")});
  EXPECT_EQ(c.Chart3->FootText(), QStringLiteral("    Дымность   ,   %    "));
}

TEST_F(ViewsTest, MenuBarHasItsMenusAndFunctionKeysInOrder) {
  TForm1& window = StartWindow();
  QStringList titles;
  QStringList items;
  for (QAction* menu : window.menuBar()->actions()) {
    titles << menu->text();
    // Each entry on the bar is taken to open a menu of its own.
    for (QAction* item : menu->menu()->actions()) {
      // A separator becomes "-", any other item its text, a bar and its shortcut: "Отчет|F4", or
      // "Выход|" with nothing after the bar when it has no key. A lost or added shortcut therefore
      // fails like a wrong caption.
      items << (item->isSeparator()
                    ? QStringLiteral("-")
                    : item->text() + QLatin1Char('|') + item->shortcut().toString());
    }
  }
  EXPECT_EQ(titles, (QStringList{QStringLiteral("Файл"), QStringLiteral("Вид"),
                                 QStringLiteral("Действия"), QStringLiteral("Помощь")}));
  EXPECT_EQ(items, (QStringList{"Открыть график|",
                                "Сохранить график|",
                                "Печать графика|",
                                "-",
                                "Открыть отчет|",
                                "Сохранить отчет|",
                                "Печать отчета|F10",
                                "-",
                                "Оформить|F11",
                                "-",
                                "Редактировать шаблон|",
                                "Редактировать нормы|",
                                "-",
                                "Архив испытаний|",
                                "-",
                                "Выход|",
                                "Таблица|F2",
                                "График|F3",
                                "Отчет|F4",
                                "-",
                                "Опции|F5",
                                "Связь|F12",
                                "Своб.ускорение|F6",
                                "Макс.обороты|F7",
                                "Устан.нуля|F8",
                                "-",
                                "Стереть результ.|",
                                "-",
                                "Перекл.нормы|",
                                "Помощь|F1",
                                "О программе|",
                                "О продукции|",
                                "Лицензия|"}));
}

TEST_F(ViewsTest, ButtonsCarryTheirCaptionsAndHintsOnAqua) {
  TForm1& window = StartWindow();
  const MainWindowControls& c = window.Controls();
  // The hints are plain UTF-8 bytes here and are decoded with fromUtf8() before they are compared.
  const std::pair<QPushButton*, const char*> hints[] = {
      {c.BitBtn1, "соединение с прибором"},
      {c.BitBtn3, "закрытие программы"},
      {c.BitBtn4, "измерение на свободных ускорениях"},
      {c.BitBtn5, "измерение на максимальных оборотах"},
      {c.BitBtn2, "установка нуля"},
      {c.BitBtn8, "все результаты"}};
  for (const auto& [button, hint] : hints) EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint));
  EXPECT_EQ(c.ListBox1->toolTip(), QStringLiteral("вид окна"));
  // The tool tip palette belongs to the whole application, so it is asked of QToolTip and not of a
  // button.
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), colors::kAqua);
  EXPECT_TRUE(c.BitBtn4->font().underline());
  EXPECT_EQ(c.BitBtn4->palette().color(QPalette::ButtonText), colors::kPurple);
}

}  // namespace
}  // namespace kestrova
