// An archived test's chart and report in a window of their own, with the
// print and save commands of the main window.
#include "archivewindows/ArchiveRecordWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "display/ChartSettings.h"
#include "display/TraceChart.h"
#include "documents/Regional.h"
#include "documents/ReportTemplate.h"
#include "printing/MonospacedFont.h"
#include "printing/Printing.h"
#include "printing/ReportFiles.h"
#include "widgets/DialogFrame.h"

namespace kestrova {
namespace {

// A verdict number no test sends: its result text is empty.
constexpr int32_t kNoVerdict = -1;

// The constructor uses this twice: as the size to ask ResizeWithinScreen for, and for its height,
// from which the splitter's first sizes are made.
constexpr QSize kStartSize{900, 720};
// The chart gets the larger share: the report scrolls, the chart cannot.
constexpr int kChartShare = 3;
constexpr int kReportShare = 2;

// Starts with both tests marked as having no verdict, then fills only the pair that belongs to the
// record's kind. A free acceleration record with opacityTenths 253 sets FreeAccelResult to 253 and
// leaves MaxSpeedVerdict at -1. A record without a result, or of another kind, such as a zero
// setting, keeps both at kNoVerdict.
TTestResults RecordResults(const TestRecord& record) {
  TTestResults results{0, kNoVerdict, 0, kNoVerdict};
  if (!record.result) return results;
  if (record.kind == TestKind::FreeAcceleration) {
    results.FreeAccelResult = record.result->opacityTenths;
    results.FreeAccelVerdict = record.result->verdict;
  } else if (record.kind == TestKind::MaxSpeed) {
    results.MaxSpeedResult = record.result->opacityTenths;
    results.MaxSpeedVerdict = record.result->verdict;
  }
  return results;
}

// Nothing when the record has no result. Otherwise only MaxSpeed is told apart, and every other
// kind takes the free acceleration foot, so a new kind of test with a result needs a branch of its
// own here.
std::optional<ResultFoot> RecordFoot(const TestRecord& record) {
  if (!record.result) return std::nullopt;
  const TestResult& result = *record.result;
  return record.kind == TestKind::MaxSpeed
             ? MaxSpeedResultFoot(result.opacityTenths, result.verdict)
             : FreeAccelResultFoot(result.opacityTenths, result.verdict);
}

std::vector<DrawnPoint> DrawnPoints(const std::vector<TracePoint>& points) {
  std::vector<DrawnPoint> drawn;
  drawn.reserve(points.size());
  for (const TracePoint& point : points) {
    // The three values are matched to DrawnPoint's members by position, so a change in the order
    // of those members must be repeated here.
    drawn.push_back({point.measurement, point.x, point.opacityTenths});
  }
  return drawn;
}

}  // namespace

// The lines keep the order of the vector and nothing is sorted here: "oldest first" holds only if
// the caller passes them that way. An empty vector gives an empty string.
QString AmendmentLines(const std::vector<StoredAmendment>& amendments) {
  QStringList lines;
  for (const StoredAmendment& stored : amendments) {
    const Amendment& amendment = stored.amendment;
    QString line = FormatShortDate(amendment.madeAt.date()) + QLatin1Char(' ') +
                   FormatLongTime(amendment.madeAt.time()) + QStringLiteral(" — ") +
                   AmendmentCauseText(amendment.cause);
    // A CarriedOver amendment is listed with its moment and cause alone; every other cause also
    // shows the number and decision from the amendment's header.
    if (amendment.cause != AmendmentCause::CarriedOver) {
      // Both texts go into one arg call, which replaces the two places at once: a vehicle number
      // that happens to contain "%2" is not taken for the place of the decision.
      line += QStringLiteral(": № %1, %2")
                  .arg(amendment.header.VehicleNumber, amendment.header.Decision);
    }
    lines.append(line);
  }
  return lines.join(QLatin1Char('\n'));
}

QStringList ArchivedReportLines(const TestRecord& record, const QString& programFolder,
                                bool normsInReport) {
  TReportInputs inputs;
  inputs.Header = record.header;
  inputs.Results = RecordResults(record);
  inputs.NormsFieldText = record.normsLine;
  inputs.NormsInReport = normsInReport;
  // The report is dated by the end of the test, so opening an old record on another day gives the
  // same moment.
  inputs.Moment = record.endedAt;
  QStringList lines;
  RebuildReport(lines, programFolder, inputs);
  return lines;
}

// The window works from its own record_, whose header is already the latest one, so the title,
// chart, report and file names agree. Of the settings only the chart background is kept; the rest
// are used during construction, and later changes to them do not reach an open window. files and
// printing are held by reference.
ArchiveRecordWindow::ArchiveRecordWindow(const StoredRecord& stored, const TSettingsRec& settings,
                                         const QString& programFolder, TReportFiles& files,
                                         TPrinting& printing, QWidget* parent)
    : QDialog(parent),
      record_(WithLatestHeader(stored)),
      chartBackground_(settings.ChartBackColor),
      files_(files),
      printing_(printing),
      chart_(new TraceChart()),
      report_(new QPlainTextEdit()) {
  setObjectName(QStringLiteral("ArchiveRecordWindow"));
  setWindowTitle(QStringLiteral("Запись архива: ") + TestKindText(record_.kind) +
                 QStringLiteral(", ") + FormatShortDate(record_.endedAt.date()) + QLatin1Char(' ') +
                 FormatLongTime(record_.endedAt.time()));
  ResizeWithinScreen(*this, kStartSize);

  ShowChart(settings);
  report_->setObjectName(QStringLiteral("ArchivedReport"));
  report_->setAccessibleName(QStringLiteral("Отчет"));
  report_->setReadOnly(true);
  // Long lines scroll sideways instead of wrapping, so one line of the report stays one row on the
  // screen.
  report_->setLineWrapMode(QPlainTextEdit::NoWrap);
  report_->setFont(ReportViewFont());
  // ReportLines later splits this text at the same line breaks, so the separator here and the one
  // there must stay the same.
  report_->setPlainText(ArchivedReportLines(record_, programFolder, IsOn(settings.NormsInReport))
                            .join(QLatin1Char('\n')));

  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(chart_);
  split->addWidget(report_);
  split->setChildrenCollapsible(false);
  // Stretch factors go by position in the splitter: 0 is the chart and 1 the report, in the order
  // they were added above. They divide the extra height when the window is resized.
  split->setStretchFactor(0, kChartShare);
  split->setStretchFactor(1, kReportShare);
  // Only the ratio counts: 3 * 720 = 2160 and 2 * 720 = 1440 are more than the window has, and the
  // splitter scales them down to its real height, 3 to 2.
  split->setSizes({kChartShare * kStartSize.height(), kReportShare * kStartSize.height()});

  auto* bar = new QHBoxLayout();
  connect(AddRowButton(bar, "PrintChartButton", QStringLiteral("Печать графика")),
          &QPushButton::clicked, this, &ArchiveRecordWindow::PrintChart);
  connect(AddRowButton(bar, "SaveChartButton", QStringLiteral("Сохранить график")),
          &QPushButton::clicked, this, &ArchiveRecordWindow::SaveChart);
  connect(AddRowButton(bar, "PrintReportButton", QStringLiteral("Печать отчета")),
          &QPushButton::clicked, this, &ArchiveRecordWindow::PrintReport);
  connect(AddRowButton(bar, "SaveReportButton", QStringLiteral("Сохранить отчет")),
          &QPushButton::clicked, this, &ArchiveRecordWindow::SaveReport);
  // The stretch takes the free width of the row, which keeps the close button at the far end,
  // apart from the print and save commands.
  bar->addStretch();
  connect(AddRowButton(bar, "CloseButton", QStringLiteral("Закрыть")), &QPushButton::clicked, this,
          &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  // The splitter alone has a stretch, so it takes the spare height while the amendments and the
  // buttons keep their own. Being laid out in this dialog also makes the splitter its child,
  // deleted with it.
  layout->addWidget(split, 1);
  if (!stored.amendments.empty()) {
    // What changed the header since the test, and when: the report above
    // shows the latest.
    auto* amendments = new QLabel(QStringLiteral("Поправки данных оформления:\n") +
                                  AmendmentLines(stored.amendments));
    amendments->setObjectName(QStringLiteral("AmendmentsList"));
    amendments->setTextInteractionFlags(Qt::TextSelectableByMouse);
    amendments->setWordWrap(true);
    layout->addWidget(amendments);
  }
  layout->addLayout(bar);
}

// Called once, from the constructor, after record_ and chart_ are set. The quantity is read from
// the settings one time and given to both ResetChart and ShowPoints, so that the chart and its
// points cannot disagree about it.
void ArchiveRecordWindow::ShowChart(const TSettingsRec& settings) {
  const bool kMode = IsKMode(settings.ChartQuantity);
  // The chart was created without a parent. The window owns it from here until the splitter, on
  // addWidget, becomes its parent.
  chart_->setParent(this);
  ApplyChartSettings(*chart_, settings);
  chart_->ResetChart(kMode);
  chart_->SetTitleLines(ChartTitleLines(record_.header, FormatShortDate(record_.endedAt.date())));
  chart_->ShowPoints(DrawnPoints(record_.tracePoints), kMode);
  // A zero setting has no result line: the quantity caption stays.
  if (record_.result) chart_->ShowResultFoot(RecordFoot(record_));
}

// Reads the text back from the view instead of building the report again, so what is printed or
// saved is what the operator sees. An empty view gives a list with one empty line, not an empty
// list.
QStringList ArchiveRecordWindow::ReportLines() const {
  return report_->toPlainText().split(QLatin1Char('\n'));
}

void ArchiveRecordWindow::PrintChart() {
  // The printing code gets a callback to change this chart's plot background, and beside it the
  // background from the settings the window was opened with. The callback captures this, so it
  // must not be called once the window is gone.
  printing_.PrintChart(
      *chart_, [this](const QColor& colour) { chart_->SetPlotBackground(colour); },
      ToQColor(chartBackground_), this);
}

// The suggested file names carry the record's moment, not today's.
void ArchiveRecordWindow::SaveChart() {
  files_.SaveChart(*chart_, record_.header, record_.endedAt, this);
}

void ArchiveRecordWindow::PrintReport() { printing_.PrintReport(ReportLines(), this); }

void ArchiveRecordWindow::SaveReport() {
  files_.SaveReport(ReportLines(), record_.header, record_.endedAt, this);
}

}  // namespace kestrova
