// "Сводка": lane and norm at the top, what the summary covers, a tab for each
// chart and table, and the print and save commands.
#include "archivewindows/SummaryWindow.h"

#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <initializer_list>
#include <iterator>
#include <memory>

#include "archive/Archive.h"
#include "documents/Norms.h"
#include "printing/Printing.h"
#include "printing/ReportFiles.h"
#include "station/Station.h"
#include "summary/SummaryCharts.h"
#include "summary/SummaryPage.h"
#include "widgets/AccessibleNames.h"
#include "widgets/DialogFrame.h"

namespace kestrova {
namespace {

// Wide enough for the legend of the verdicts, whose words are long.
constexpr QSize kStartSize{1120, 720};
// A chart takes three parts of its tab's height to each table's one under it
// (the lanes' tab holds two).
constexpr int kChartShare = 3;
// As stretch factors these give a chart over one table 3 of 4 parts of the height, and the chart
// over the two tables of the lanes' tab 3 of 5, as far as the widgets' minimum sizes allow.
constexpr int kTableShare = 1;
// The first entry of the lane box. ChosenLane recognizes it by its position, not by this text, so
// it must stay at index 0.
const QString kAllLanes = QStringLiteral("Все линии");

QTableWidget* MakeTable(const char* objectName, const QString& accessibleName) {
  auto* table = new QTableWidget();
  table->setObjectName(QLatin1String(objectName));
  table->setAccessibleName(accessibleName);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setTabKeyNavigation(false);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Columns as wide as their texts: a figure stretched to the far edge
  // would stand apart from its name.
  table->horizontalHeader()->setStretchLastSection(false);
  return table;
}

// Used again at every answer and every change of norm. clear() deletes the old items and headings
// but keeps the table's dimensions, so both counts are set anew, and before use: labels go to
// columns that exist, and items to cells that exist. The widget owns the items. A row shorter than
// the heading leaves its last cells empty.
void FillTable(QTableWidget& widget, const SummaryTable& table) {
  widget.clear();
  widget.setColumnCount(table.heading.size());
  widget.setHorizontalHeaderLabels(table.heading);
  widget.setRowCount(table.rows.size());
  for (int row = 0; row < table.rows.size(); ++row) {
    for (int column = 0; column < table.rows[row].size(); ++column) {
      auto* item = new QTableWidgetItem(table.rows[row][column]);
      // Figures line up on the right, names and hashes on the left.
      if (!table.textColumns.contains(column)) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      widget.setItem(row, column, item);
    }
  }
}

QString HeadingText(const QVector<HeadingField>& fields) {
  QStringList texts;
  for (const HeadingField& field : fields) texts.append(FieldText(field));
  return texts.join(QStringLiteral("   "));
}

}  // namespace

// The first request goes out from here, so Refresh must stay last: RequestSummary reads the lane
// box, writes the state line and disables the print and save buttons, and the answer needs the
// connection made just before. Answers meant for other windows come through the same signal;
// Answered sorts them out by ticket.
SummaryWindow::SummaryWindow(const ArchiveWindowServices& services,
                             const RecordSelection& selection, QWidget* parent)
    : QDialog(parent),
      services_(services),
      selection_(selection),
      summaryRead_({[this] { return RequestSummary(); },
                    [this](const StationSummary& summary) { ShowSummary(summary); },
                    [this](const QString& unavailable) { ShowUnavailable(unavailable); }}) {
  setObjectName(QStringLiteral("SummaryWindow"));
  setWindowTitle(QStringLiteral("Сводка"));
  ResizeWithinScreen(*this, kStartSize);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(BuildChoices());
  layout->addWidget(BuildHeading());
  layout->addWidget(BuildTabs(), 1);
  layout->addWidget(BuildStateLine());
  layout->addLayout(BuildCommands());
  SetTabOrder();
  connect(&services_.station.TestArchive(), &Archive::SummaryReady, this,
          [this](quint64 ticket, const std::optional<StationSummary>& summary) {
            summaryRead_.Answered(ticket, summary);
          });
  Refresh();
}

// The lane asks the archive again; the norm only redraws what it has.
QLayout* SummaryWindow::BuildChoices() {
  lane_ = new QComboBox();
  lane_->setObjectName(QStringLiteral("LaneBox"));
  lane_->addItem(kAllLanes);
  norm_ = new QComboBox();
  norm_->setObjectName(QStringLiteral("NormBox"));
  // A local copy, so the station's own settings are not changed by choosing a norm in this window.
  int32_t normIndex = services_.station.Settings().NormIndex;
  LoadNormsList(norms_, normIndex, services_.station.ProgramFolder());
  // One entry per line of norms_, in the same order, because ShowFigures uses the box's index to
  // look the line up. The box shows it trimmed; the document gets the line as loaded.
  for (const QString& line : norms_) norm_->addItem(line.trimmed());
  norm_->setCurrentIndex(normIndex);
  auto* row = new QHBoxLayout();
  auto* laneLabel = new QLabel(QStringLiteral("&Линия:"));
  NameByLabel(laneLabel, lane_);
  auto* normLabel = new QLabel(QStringLiteral("&Норма:"));
  NameByLabel(normLabel, norm_);
  row->addWidget(laneLabel);
  row->addWidget(lane_);
  row->addSpacing(16);
  row->addWidget(normLabel);
  row->addWidget(norm_, 1);
  // Both boxes are connected after being filled. Adding the first item to an empty box already
  // changes its current index, which would otherwise call Refresh while the window is half built.
  connect(lane_, &QComboBox::currentIndexChanged, this, &SummaryWindow::Refresh);
  connect(norm_, &QComboBox::currentIndexChanged, this, &SummaryWindow::ShowFigures);
  return row;
}

QLabel* SummaryWindow::BuildHeading() {
  heading_ = new QLabel();
  heading_->setObjectName(QStringLiteral("HeadingLabel"));
  heading_->setWordWrap(true);
  return heading_;
}

// The tables are made once and refilled later; the charts are not here yet. tabs_ has to exist
// before the first AddChartTab, which adds its page there. The makes have a table but no chart, so
// their table is the page itself.
QTabWidget* SummaryWindow::BuildTabs() {
  verdicts_ = MakeTable("VerdictTable", SummaryTableTitle(kVerdictTable));
  decisions_ = MakeTable("DecisionTable", SummaryTableTitle(kDecisionTable));
  kSteps_ = MakeTable("KTable", QStringLiteral("Распределение K"));
  makes_ = MakeTable("MakesTable", SummaryTableTitle(kMakesTable));
  lanes_ = MakeTable("LanesTable", SummaryTableTitle(kLanesTable));
  anchors_ = MakeTable("AnchorsTable", SummaryTableTitle(kAnchorsTable));
  tabs_ = new QTabWidget();
  tabs_->setObjectName(QStringLiteral("SummaryTabs"));
  AddChartTab(SummaryChart::Verdict, QStringLiteral("Результат"), {verdicts_});
  AddChartTab(SummaryChart::Decision, QStringLiteral("Решение"), {decisions_});
  AddChartTab(SummaryChart::K, QStringLiteral("K"), {kSteps_});
  tabs_->addTab(makes_, QStringLiteral("Марки"));
  AddChartTab(SummaryChart::Lanes, QStringLiteral("Линии"), {lanes_, anchors_});
  return tabs_;
}

// The chart goes above the tables at each answer (SetChart).
void SummaryWindow::AddChartTab(SummaryChart chart, const QString& title,
                                std::initializer_list<QTableWidget*> tables) {
  auto* page = new QWidget();
  // A reference to the array's slot, so the layout made on the next line is also stored where
  // SetChart will look for it. The tables go in first, and the chart is inserted above them when
  // the first answer comes.
  QBoxLayout*& place = chartPlaces_[static_cast<int>(chart)];
  place = new QVBoxLayout(page);
  place->setContentsMargins(0, 0, 0, 0);
  for (QTableWidget* table : tables) place->addWidget(table, kTableShare);
  tabs_->addTab(page, title);
}

QLabel* SummaryWindow::BuildStateLine() {
  state_ = new QLabel();
  state_->setObjectName(QStringLiteral("StateLabel"));
  return state_;
}

QLayout* SummaryWindow::BuildCommands() {
  auto* bar = new QHBoxLayout();
  print_ = AddRowButton(bar, "PrintSummaryButton", QStringLiteral("Печать сводки"));
  save_ = AddRowButton(bar, "SaveSummaryButton", QStringLiteral("Сохранить сводку"));
  bar->addStretch();
  close_ = AddRowButton(bar, "CloseButton", QStringLiteral("Закрыть"));
  connect(print_, &QPushButton::clicked, this, &SummaryWindow::PrintShownSummary);
  connect(save_, &QPushButton::clicked, this, &SummaryWindow::SaveShownSummary);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  return bar;
}

void SummaryWindow::SetTabOrder() {
  QWidget* const order[] = {lane_, norm_, tabs_, print_, save_, close_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Null until the first answer has been drawn, and replaced by another view at each redraw, so
// callers should not hold on to the pointer.
QChartView* SummaryWindow::Chart(SummaryChart chart) const {
  return charts_[static_cast<int>(chart)];
}

void SummaryWindow::Refresh() { summaryRead_.Ask(); }

// The position decides: index 0 is the entry for all lanes and gives an empty string, as does a
// box with no choice; from index 1 on the text is the lane's name.
QString SummaryWindow::ChosenLane() const {
  return lane_->currentIndex() > 0 ? lane_->currentText() : QString();
}

// Called by summaryRead_ at the moment of sending, including for a follow-up, so the lane is the
// one chosen by then. It goes into a copy, leaving selection_ as the archive window gave it.
// Printing and saving stay off until an answer arrives, so that a summary of the previous lane is
// not put out under the new choice.
quint64 SummaryWindow::RequestSummary() {
  RecordSelection selection = selection_;
  selection.lane = ChosenLane();
  state_->setText(QStringLiteral("Сводка составляется…"));
  print_->setEnabled(false);
  save_->setEnabled(false);
  return services_.station.TestArchive().RequestSummary(selection);
}

// The lane read here is the one the answer was made for: a change of lane during the wait marks
// the read as overtaken, and Answered then sends the follow-up instead of calling this. The norm
// line is left empty and filled in by ShowFigures. No days means no records were found, yet a
// document still exists and can be printed.
void SummaryWindow::ShowSummary(const StationSummary& summary) {
  FillLanes(summary.anchors);
  document_ = SummaryDocument{summary, selection_, QString(), QDateTime::currentDateTime()};
  document_->selection.lane = ChosenLane();
  state_->setText(summary.days.isEmpty() ? QStringLiteral("Записей не найдено") : QString());
  print_->setEnabled(true);
  save_->setEnabled(true);
  ShowFigures();
  emit SummaryShown();
}

// Without a document ShowFigures, printing and saving all return at once, and the buttons stay
// disabled as RequestSummary left them. SummaryShown is emitted here as well, so a listener checks
// Document() to tell the outcomes apart.
void SummaryWindow::ShowUnavailable(const QString& line) {
  document_.reset();
  state_->setText(line);
  emit SummaryShown();
}

// The lanes the archive knows, added as they appear; the choice stays.
void SummaryWindow::FillLanes(const QVector<LaneAnchor>& anchors) {
  // If the box holds the all-lanes entry and "A", and the answer names "A" and "B", just "B" is
  // added at the end. Nothing is removed, so the current index keeps pointing at the same lane.
  // Signals are blocked so that growing the list cannot start another request in the middle of an
  // answer.
  for (const LaneAnchor& anchor : anchors) {
    if (lane_->findText(anchor.computer, Qt::MatchExactly) < 0) {
      const QSignalBlocker quiet(lane_);
      lane_->addItem(anchor.computer);
    }
  }
}

// Runs for each answer and each change of norm, always from the stored document, so a new norm
// costs no request. A norm chosen before the first answer finds no document here and is picked up
// when ShowSummary calls this.
void SummaryWindow::ShowFigures() {
  if (!document_) return;
  document_->normsLine =
      norm_->currentIndex() >= 0 ? norms_.value(norm_->currentIndex()) : QString();
  // The norm has its own box at the top; the moment is for paper.
  const SummaryHeading heading = HeadingOf(*document_);
  heading_->setText(HeadingText({heading.period, heading.search, heading.lanes}));
  // The enum's values serve as indexes from 0 to kSummaryCharts - 1, both here and in charts_ and
  // chartPlaces_; a new chart also needs its tab in BuildTabs, or SetChart finds no layout for it.
  for (int chart = 0; chart < kSummaryCharts; ++chart) {
    SetChart(static_cast<SummaryChart>(chart),
             MakeSummaryChart(*document_, static_cast<SummaryChart>(chart)));
  }
  const QVector<SummaryTable> tables = SummaryTables(*document_);
  FillTable(*verdicts_, tables[kVerdictTable]);
  FillTable(*decisions_, tables[kDecisionTable]);
  FillTable(*kSteps_, StepsHoldingTests(tables[kKStepsTable]));
  FillTable(*makes_, tables[kMakesTable]);
  FillTable(*lanes_, tables[kLanesTable]);
  FillTable(*anchors_, tables[kAnchorsTable]);
}

// The first chart of a place is inserted above the tables with its stretch; later ones take over
// the old one's position and stretch through replaceWidget.
void SummaryWindow::SetChart(SummaryChart chart, std::unique_ptr<QChartView> made) {
  const int place = static_cast<int>(chart);
  // The tab's layout parents the view from here on.
  QChartView* view = made.release();
  view->setObjectName(QStringLiteral("SummaryChart%1").arg(place));
  view->setAccessibleName(view->chart()->title());
  // A picture to look at, nothing to operate: Tab goes from the tabs to the
  // table under it, which holds the same figures, and to the commands.
  view->setFocusPolicy(Qt::NoFocus);
  if (charts_[place]) {
    // The layout hands back the old chart's item, which is ours to delete.
    const std::unique_ptr<QLayoutItem> old(
        chartPlaces_[place]->replaceWidget(charts_[place], view));
    // Out of the layout, the old view is still a child of the page. It is hidden at once so that
    // it does not lie over the new one until the event loop deletes it.
    charts_[place]->hide();
    charts_[place]->deleteLater();
  } else {
    chartPlaces_[place]->insertWidget(0, view, kChartShare);
  }
  // Stored last, since the replacement above still needs the old pointer.
  charts_[place] = view;
}

// Works on a copy, so the pages stay the same even if a new answer or another norm changes
// document_ meanwhile. The lambda holds that copy by reference, so it is valid just until this
// method returns and must not be kept for later.
void SummaryWindow::PrintShownSummary() {
  if (!document_) return;
  const SummaryDocument document = *document_;
  services_.printing.PrintPages(
      [&document](QPrinter& printer) { return PrintSummary(printer, document); }, "the summary",
      this);
}

void SummaryWindow::SaveShownSummary() {
  if (!document_) return;
  const SummaryDocument document = *document_;
  // The content is made on demand, once the file type is known: CSV for that type, PDF for any
  // other. The same limit on the captured copy holds as in PrintShownSummary.
  services_.files.SaveSummary(
      [&document](SummaryFileType type) {
        return type == SummaryFileType::Csv ? SummaryCsv(document) : SummaryPdf(document);
      },
      QDate::currentDate(), this);
}

}  // namespace kestrova
