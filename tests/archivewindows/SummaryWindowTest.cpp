// "Сводка" opened from the archive window on the fixture archive, on both
// engines: the window fits its screen, the charts' series and the tables
// under them hold the fixture's figures, a bar hovered names its figure, the
// norm chosen is drawn without asking the archive, a lane chosen asks it
// again, the archive window's search carries over, the pages printed hold
// the summary shown (read back from the printed PDF by pdftotext), and the
// summary is saved as PDF and CSV through the program's dialogs.
#include <gtest/gtest.h>

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <chrono>
#include <memory>
#include <optional>

#include "archive/ArchiveFixtures.h"
#include "archive/SummaryFixture.h"
#include "archivewindows/ArchiveWindow.h"
#include "archivewindows/ArchiveWindowDesk.h"
#include "archivewindows/SummaryWindow.h"
#include "documents/Regional.h"
#include "support/PdfText.h"
#include "support/RunEventLoop.h"

namespace kestrova::summarywindowtest {
namespace {

using namespace std::chrono_literals;
using test::RunEventLoopUntil;

constexpr auto kArchivePatience = 20s;

// Each bar set's label with its values, in order.
QStringList Sets(const QChartView* view) {
  QStringList sets;
  if (!view || view->chart()->series().isEmpty()) return sets;
  const auto* series = qobject_cast<const QAbstractBarSeries*>(view->chart()->series().first());
  if (!series) return sets;
  for (const QBarSet* set : series->barSets()) {
    QStringList values;
    for (int i = 0; i < set->count(); ++i) values.append(QString::number(set->at(i)));
    sets.append(set->label() + QStringLiteral(": ") + values.join(QLatin1Char(' ')));
  }
  return sets;
}

// The x of the norm's line across the K steps; none without one.
std::optional<double> NormPosition(const QChartView* view) {
  if (!view) return std::nullopt;
  for (QAbstractSeries* series : view->chart()->series()) {
    if (auto* line = qobject_cast<QLineSeries*>(series)) return line->at(0).x();
  }
  return std::nullopt;
}

QStringList Column(const QTableWidget* table, int column) {
  QStringList texts;
  for (int row = 0; table && row < table->rowCount(); ++row) {
    texts.append(table->item(row, column)->text());
  }
  return texts;
}

class SummaryWindowTest : public ::testing::TestWithParam<ArchiveEngine> {
 protected:
  SummaryWindowTest() { PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia)); }

  void SetUp() override {
    if (database_.Skipped()) GTEST_SKIP() << database_.Problem().toStdString();
    ASSERT_TRUE(database_.Problem().isEmpty()) << database_.Problem().toStdString();
    ASSERT_TRUE(QDir(desk_.folder.Path()).mkdir(QStringLiteral("Text")));
    archive_ = &desk_.OpenArchive(database_.Settings());
    QSignalSpy delivered(archive_, &Archive::RecordDelivered);
    const QVector<TestRecord> records = test::SummaryFixtureRecords();
    for (const TestRecord& record : records) archive_->Append(record);
    ASSERT_TRUE(
        RunEventLoopUntil([&] { return delivered.count() == records.size(); }, kArchivePatience));
    archiveWindow_ = std::make_unique<ArchiveWindow>(desk_.Services());
    QSignalSpy rows(archiveWindow_.get(), &ArchiveWindow::RowsShown);
    archiveWindow_->show();
    ASSERT_TRUE(RunEventLoopUntil([&] { return rows.count() > 0 && !archiveWindow_->Waiting(); },
                                  kArchivePatience));
  }

  // "Сводка" pressed in the archive window, and its first answer shown.
  SummaryWindow* OpenSummary() {
    QSignalSpy opened(archiveWindow_.get(), &ArchiveWindow::SummaryOpened);
    QTest::mouseClick(Child<QPushButton>(*archiveWindow_, "SummaryButton"), Qt::LeftButton);
    EXPECT_EQ(opened.count(), 1);
    if (opened.isEmpty()) return nullptr;
    auto* window = qobject_cast<SummaryWindow*>(opened[0][0].value<QDialog*>());
    EXPECT_NE(window, nullptr);
    if (window) AwaitAnswer(*window);
    return window;
  }

  // Types into the archive window's search and waits for its rows.
  void Search(const QString& text) {
    QSignalSpy rows(archiveWindow_.get(), &ArchiveWindow::RowsShown);
    Child<QLineEdit>(*archiveWindow_, "FilterEdit")->setText(text);
    ASSERT_TRUE(RunEventLoopUntil([&] { return rows.count() > 0 && !archiveWindow_->Waiting(); },
                                  kArchivePatience));
  }

  // Chooses the lane, which asks the archive again, and waits for its answer.
  void ChooseLane(SummaryWindow& window, const QString& name) {
    auto* lane = Child<QComboBox>(window, "LaneBox");
    ASSERT_NE(lane, nullptr);
    const int index = lane->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    lane->setCurrentIndex(index);
    EXPECT_TRUE(window.Waiting());
    AwaitAnswer(window);
  }

  void AwaitAnswer(SummaryWindow& window) {
    EXPECT_TRUE(RunEventLoopUntil([&] { return !window.Waiting() && window.Document(); },
                                  kArchivePatience));
  }

  template <typename T>
  static T* Child(const QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  test::ArchiveDatabase database_{GetParam()};
  test::ArchiveWindowDesk desk_;
  Archive* archive_ = nullptr;
  std::unique_ptr<ArchiveWindow> archiveWindow_;
};

TEST_P(SummaryWindowTest, TheWindowIsNoLargerThanTheScreenItOpensOn) {
  SummaryWindow* window = OpenSummary();
  ASSERT_NE(window, nullptr);
  // Smaller than its start size on the offscreen screen of 800 x 600.
  const QSize room = window->screen()->availableGeometry().size();
  EXPECT_LE(window->width(), room.width());
  EXPECT_LE(window->height(), room.height());
}

TEST_P(SummaryWindowTest, EachChartHoldsTheFixturesFigures) {
  const struct {
    SummaryChart chart;
    QStringList sets;
  } cases[] = {
      {SummaryChart::Verdict,
       {"действителен: 2 1 1", "Результат недействителен,убывающая последовательность: 0 1 0",
        "Результат недействителен,превышение зоны: 0 1 1", "Установка нуля: 1 0 0"}},
      {SummaryChart::Decision,
       {"ГОДЕН: 1 0 1", "НЕ ГОДЕН: 1 1 1", "НА ДОРАБОТКУ: 0 1 0", "без решения: 0 1 0",
        "Установка нуля: 1 0 0"}},
      // Steps 0,0 to 2,5, then the result of 100 % on a bar of its own.
      {SummaryChart::K, {"Испытаний: 0 2 0 0 0 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0 0 1 1"}},
      {SummaryChart::Lanes, {"Медиана K, м-1: 1.299 0.15"}},
  };
  SummaryWindow* window = OpenSummary();
  ASSERT_NE(window, nullptr);
  for (const auto& [chart, sets] : cases) {
    EXPECT_EQ(Sets(window->Chart(chart)), sets) << static_cast<int>(chart);
  }
}

// The same figures in the tables under the charts, for a screen reader.
TEST_P(SummaryWindowTest, TheTablesUnderTheChartsHoldTheSameFigures) {
  const struct {
    const char* table;
    int column;
    QStringList texts;
  } cases[] = {
      {"VerdictTable", 2, {"2", "1", "1"}},
      // Only the steps that hold a test.
      {"KTable", 0, {"0,1", "1,2", "2,5", ">>"}},
      {"MakesTable", 0, {"КАМАЗ", "ГАЗ", "МАЗ"}},
      {"LanesTable", 3, {"1,299", "0,150"}},
  };
  SummaryWindow* window = OpenSummary();
  ASSERT_NE(window, nullptr);
  for (const auto& [table, column, texts] : cases) {
    EXPECT_EQ(Column(Child<QTableWidget>(*window, table), column), texts) << table;
  }
}

TEST_P(SummaryWindowTest, HoveringABarNamesItsPeriodItsLayerAndItsCount) {
  SummaryWindow* window = OpenSummary();
  ASSERT_NE(window, nullptr);
  auto* verdicts =
      qobject_cast<QAbstractBarSeries*>(window->Chart(SummaryChart::Verdict)->chart()->series()[0]);
  ASSERT_NE(verdicts, nullptr);
  emit verdicts->hovered(true, 0, verdicts->barSets().first());
  EXPECT_EQ(QToolTip::text(), QStringLiteral("01.03: действителен, 2"));
}

// The first norms line, "по ГОСТ без наддува: 2,5 м-1", is drawn between the
// bars of 2,4 and 2,5; the second, of 3,0, between those of 2,9 and 3,0.
TEST_P(SummaryWindowTest, TheNormChosenIsDrawnAcrossTheKStepsWithoutAskingTheArchive) {
  SummaryWindow* window = OpenSummary();
  ASSERT_NE(window, nullptr);
  auto* norm = Child<QComboBox>(*window, "NormBox");
  ASSERT_NE(norm, nullptr);
  const struct {
    int index;
    double position;
  } cases[] = {{0, 24.5}, {1, 29.5}, {0, 24.5}};
  for (const auto& [index, position] : cases) {
    norm->setCurrentIndex(index);
    EXPECT_FALSE(window->Waiting()) << index;
    const std::optional<double> drawn = NormPosition(window->Chart(SummaryChart::K));
    ASSERT_TRUE(drawn) << index;
    EXPECT_DOUBLE_EQ(*drawn, position) << index;
  }
}

TEST_P(SummaryWindowTest, ALaneChosenAsksTheArchiveAgainForThatLane) {
  SummaryWindow* window = OpenSummary();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Child<QComboBox>(*window, "LaneBox")->count(), 3);
  ASSERT_NO_FATAL_FAILURE(ChooseLane(*window, QStringLiteral("LANE-2")));
  EXPECT_EQ(Sets(window->Chart(SummaryChart::Verdict)),
            QStringList({"действителен: 0 1",
                         "Результат недействителен,убывающая последовательность: 1 0",
                         "Результат недействителен,превышение зоны: 0 1"}));
  EXPECT_EQ(Column(Child<QTableWidget>(*window, "LanesTable"), 0), QStringList({"LANE-2"}));
  EXPECT_EQ(Column(Child<QTableWidget>(*window, "AnchorsTable"), 1), QStringList({"3"}));
}

TEST_P(SummaryWindowTest, TheArchiveWindowsSearchCarriesOver) {
  ASSERT_NO_FATAL_FAILURE(Search(QStringLiteral("газ")));
  SummaryWindow* window = OpenSummary();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Column(Child<QTableWidget>(*window, "MakesTable"), 0), QStringList({"ГАЗ"}));
  EXPECT_TRUE(
      Child<QLabel>(*window, "HeadingLabel")->text().contains(QStringLiteral("Поиск: газ")));
}

TEST_P(SummaryWindowTest, ASearchThatFindsNothingSaysSoWithEmptyCharts) {
  ASSERT_NO_FATAL_FAILURE(Search(QStringLiteral("нет такой")));
  SummaryWindow* window = OpenSummary();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Child<QLabel>(*window, "StateLabel")->text(), QStringLiteral("Записей не найдено"));
  EXPECT_TRUE(Sets(window->Chart(SummaryChart::Verdict)).isEmpty());
  EXPECT_EQ(Child<QTableWidget>(*window, "MakesTable")->rowCount(), 0);
  // The lanes' anchors stand whatever the search.
  EXPECT_EQ(Child<QTableWidget>(*window, "AnchorsTable")->rowCount(), 2);
}

// What the operator chose in the window reaches the paper: the lane and the
// norm in the heading, the lane's figures, chart and anchor, nothing of the
// other lane.
TEST_P(SummaryWindowTest, ThePrintedPagesHoldTheSummaryShown) {
  if (!test::HasPdfToText()) GTEST_SKIP() << test::kNeedsPdfToText;
  SummaryWindow* window = OpenSummary();
  ASSERT_NE(window, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseLane(*window, QStringLiteral("LANE-2")));
  Child<QComboBox>(*window, "NormBox")->setCurrentIndex(1);
  const QStringList anchor = Column(Child<QTableWidget>(*window, "AnchorsTable"), 2);
  ASSERT_EQ(anchor.size(), 1);

  desk_.seams.printToPdf = desk_.folder.Path() + QStringLiteral("printed.pdf");
  QTest::mouseClick(Child<QPushButton>(*window, "PrintSummaryButton"), Qt::LeftButton);
  EXPECT_EQ(desk_.seams.log.last(), QStringLiteral("print dialog"));
  const QString paper = test::PdfFileText(desk_.seams.printToPdf);
  ASSERT_FALSE(paper.isEmpty());
  const QStringList wanted = {"Сводка испытаний", "Линии: LANE-2", "Норма: по ГОСТ с наддувом:",
                              // The lanes' chart, drawn as text rather than a picture.
                              "Медиана K по линиям",
                              // The lane's figures and its newest record.
                              "0,150", "33,3", anchor.first()};
  for (const QString& piece : wanted) {
    EXPECT_TRUE(paper.contains(piece)) << piece.toStdString();
  }
  EXPECT_FALSE(paper.contains(QStringLiteral("LANE-1")));
}

TEST_P(SummaryWindowTest, SavedAsPdfAndCsvThroughTheProgramsDialogs) {
  SummaryWindow* window = OpenSummary();
  ASSERT_NE(window, nullptr);
  const QString text = desk_.folder.Path() + QStringLiteral("Text/");
  // The type chosen names the file's extension unless the name has it.
  desk_.seams.fileAnswers.push_back({text + QStringLiteral("month"), 1});
  desk_.seams.fileAnswers.push_back({text + QStringLiteral("month.CSV"), 2});
  QTest::mouseClick(Child<QPushButton>(*window, "SaveSummaryButton"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(*window, "SaveSummaryButton"), Qt::LeftButton);
  ASSERT_EQ(desk_.seams.fileRequests.size(), 2u);
  EXPECT_EQ(desk_.seams.fileRequests[0].title, QStringLiteral("Сохранение СВОДКИ"));
  EXPECT_TRUE(desk_.seams.fileRequests[0].suggestedName.startsWith(QStringLiteral("Сводка_")));
  EXPECT_EQ(desk_.seams.fileRequests[0].startFolder, desk_.folder.Path() + QStringLiteral("Text"));

  QFile pdf(text + QStringLiteral("month.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  QFile csv(text + QStringLiteral("month.CSV"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString saved = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(saved.contains(QStringLiteral("КАМАЗ;3;33,3;1,299\r\n")));
  EXPECT_FALSE(QFile::exists(text + QStringLiteral("month.CSV.csv")));
}

INSTANTIATE_TEST_SUITE_P(BothEngines, SummaryWindowTest,
                         ::testing::Values(ArchiveEngine::SQLite, ArchiveEngine::PostgreSQL),
                         [](const auto& info) {
                           return test::EngineName(info.param).toStdString();
                         });

}  // namespace
}  // namespace kestrova::summarywindowtest
