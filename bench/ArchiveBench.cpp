// The archive on a SQLite file of 100,000 records: the archive window's
// first query and its text filters (goal: under 100 ms each), the window
// itself opened and filtered until its table shows the answer (same goal),
// writing one record of a full free-acceleration test (goal: under 20 ms), the
// poll tick's pace while records are written (goal: its p99 unchanged), and
// the station's summary (goals on this machine: under 200 ms for a month,
// under 1 s for a year).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "about/DesktopShell.h"
#include "about/DocumentOpener.h"
#include "about/MessageBoxes.h"
#include "archive/Archive.h"
#include "archive/ArchiveConnection.h"
#include "archive/RecordDelivery.h"
#include "archive/RecordQuery.h"
#include "archive/Schema.h"
#include "archive/StationSummary.h"
#include "archivewindows/ArchiveRowsModel.h"
#include "archivewindows/ArchiveWindow.h"
#include "dialogue/DialogueClock.h"
#include "documents/ReportHeader.h"
#include "printing/PrintDialogs.h"
#include "printing/Printing.h"
#include "printing/ReportFiles.h"
#include "station/Station.h"
#include "timers/DeadlineTimer.h"
#include "widgets/FileDialogs.h"

namespace {

using namespace kestrova;

constexpr int kRecords = 100000;
// The day of the newest record.
const QDate kNewestDay(2024, 3, 15);
const QStringList kOwners = {"Иванов", "Петров",   "Сидоров", "Смирнов",  "Кузнецов",
                             "Попов",  "Васильев", "Соколов", "Михайлов", "Новиков"};
const QStringList kMakes = {"КАМАЗ", "МАЗ", "ГАЗ", "Volvo", "Scania", "MAN", "ПАЗ"};
// The same makes as operators also type them, in the same order.
const QStringList kMakesTypedOtherwise = {"Камаз", "Маз", "Газ ", "VOLVO", "SCANIA", "Man", "паз"};
const QString kLetters = QStringLiteral("АВЕКМНОРСТУХ");

TestRecord Record(int i, int measurements, int pointsPerMeasurement) {
  TestRecord record;
  record.kind = TestKind::FreeAcceleration;
  // A test every ten minutes, two years back from the newest.
  record.endedAt =
      QDateTime(kNewestDay, QTime(18, 0), QTimeZone(3 * 3600)).addSecs(-600LL * (kRecords - i));
  const int opacity = 100 + i % 600;
  record.result = TestResult{opacity, ShownKThousandths(opacity), i % 7 == 0 ? 1 : 0,
                             QStringLiteral("K = 1,721 м-1 ,   Ср.дымность N = 52,3 % ")};
  record.instrument = {1, 2, 3};
  record.port = QStringLiteral("COM1");
  record.header.VehicleNumber = QStringLiteral("%1%2%3%4%5")
                                    .arg(kLetters[i % 12])
                                    .arg(i % 1000, 3, 10, QLatin1Char('0'))
                                    .arg(kLetters[(i / 12) % 12])
                                    .arg(kLetters[(i / 144) % 12])
                                    .arg(77 + i % 100);
  record.header.Make = kMakes[i % kMakes.size()];
  record.header.Owner = kOwners[(i / 3) % kOwners.size()];
  record.header.Decision = QStringLiteral("ГОДЕН");
  record.normsLine = QStringLiteral("K не более 1,5");
  for (int m = 1; m <= measurements; ++m) {
    for (int x = 0; x < pointsPerMeasurement; ++x)
      record.tracePoints.push_back({m, x, opacity + x});
  }
  record.programVersion = QStringLiteral("1.0.2");
  record.computer = QStringLiteral("LANE-%1").arg(1 + i % 3);
  return record;
}

// A number from 0 to 99 for record i, with no tie to its lane (i % 3) or its
// make (i % 7), so the decisions fall alike on every lane and make.
int Draw(int i) {
  return static_cast<int>((static_cast<std::uint32_t>(i) * 2654435761U) >> 16) % 100;
}

// The filled archive as a station's archive is, so that the summary has all of
// its groups to make: every decision, a zero setting now and then, a result
// of 100 % that shows no K, makes typed in more than one way. The records the
// write benchmarks write stay full free-acceleration tests.
TestRecord FillRecord(int i) {
  TestRecord record = Record(i, 2, 4);
  const int draw = Draw(i);
  record.header.Decision = draw < 70   ? kDecisionFit
                           : draw < 82 ? kDecisionUnfit
                           : draw < 92 ? kDecisionRework
                                       : kNoDecision;
  if ((i / kMakes.size()) % 8 == 3) {
    record.header.Make = kMakesTypedOtherwise[i % kMakesTypedOtherwise.size()];
  }
  if (i % 50 == 25) {
    record.kind = TestKind::ZeroSetting;
    record.result.reset();
    record.tracePoints.clear();
  } else if (i % 200 == 101) {
    record.result->opacityTenths = 1000;
    record.result->kThousandths = std::nullopt;
  }
  return record;
}

// The archive, filled once for all benchmarks through the program's own
// delivery; only the filling runs without waiting for the disk.
class FilledArchive {
 public:
  FilledArchive() {
    settings_.engine = ArchiveEngine::SQLite;
    connection_ = std::make_unique<ArchiveConnection>(settings_, folder_.path() + QLatin1Char('/'));
    if (!connection_->Open() || !MigrateSchema(*connection_)) qFatal("archive not opened");
    QSqlQuery(connection_->Database()).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    for (int i = 0; i < kRecords; ++i) {
      if (DeliverRecord(*connection_, {QStringLiteral("fill-%1").arg(i), FillRecord(i)}) !=
          DeliveryOutcome::Written) {
        qFatal("fill failed");
      }
    }
    QSqlQuery(connection_->Database()).exec(QStringLiteral("PRAGMA synchronous=FULL"));
  }

  ArchiveConnection& Connection() { return *connection_; }
  QString Folder() const { return folder_.path() + QLatin1Char('/'); }
  // Google Benchmark runs a benchmark more than once; each write needs a new id.
  int NextWrite() { return writes_++; }

 private:
  QTemporaryDir folder_;
  ArchiveSettings settings_;
  std::unique_ptr<ArchiveConnection> connection_;
  int writes_ = 0;
};

// The fixtures the benchmarks share, made at their first use and ended by
// main before the application object: once it is gone the archive's threads
// take no more events, and an archive ended after it would wait for them at
// exit for ever.
std::unique_ptr<FilledArchive> filledArchive;

FilledArchive& Filled() {
  if (!filledArchive) filledArchive = std::make_unique<FilledArchive>();
  return *filledArchive;
}

void Query(benchmark::State& state, const RowFilter& filter) {
  FilledArchive& archive = Filled();
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::optional<ArchiveRows> result = QueryRows(archive.Connection().Database(), filter);
    if (!result) state.SkipWithError("query failed");
    rows = result ? result->rows.size() : 0;
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_WindowOpens(benchmark::State& state) { Query(state, RowFilter{}); }

void BM_TextFilterCommon(benchmark::State& state) {
  RowFilter filter;
  filter.text = QStringLiteral("иванов");
  Query(state, filter);
}

void BM_TextFilterRare(benchmark::State& state) {
  RowFilter filter;
  filter.text = QStringLiteral("к123");
  Query(state, filter);
}

void BM_TextFilterNoMatch(benchmark::State& state) {
  RowFilter filter;
  filter.text = QStringLiteral("мерседес");
  Query(state, filter);
}

void BM_DateRangeAndText(benchmark::State& state) {
  RowFilter filter;
  filter.text = QStringLiteral("камаз");
  filter.from = QDate(2023, 6, 1);
  filter.to = QDate(2023, 6, 30);
  Query(state, filter);
}

void BM_SortedByOwner(benchmark::State& state) {
  RowFilter filter;
  filter.sortColumn = RowColumn::Owner;
  filter.sortOrder = Qt::AscendingOrder;
  Query(state, filter);
}

// The station's summary of a selection on the filled archive. The counters
// show that it had something to sum up.
void Summary(benchmark::State& state, const RecordSelection& selection) {
  FilledArchive& archive = Filled();
  std::optional<StationSummary> summary;
  for (auto _ : state) {
    summary = QuerySummary(archive.Connection().Database(), selection);
    if (!summary) {
      state.SkipWithError("summary failed");
      return;
    }
  }
  if (summary->days.isEmpty()) state.SkipWithError("summary empty");
  state.counters["day_groups"] = static_cast<double>(summary->days.size());
  state.counters["lanes"] = static_cast<double>(summary->lanes.size());
}

// The last month on every lane. Goal: under 200 ms on this machine.
void BM_SummaryMonth(benchmark::State& state) {
  Summary(state, {QString(), QDate(2024, 2, 15), kNewestDay, QString()});
}

// The last year on every lane. Goal: under 1 s on this machine.
void BM_SummaryYear(benchmark::State& state) {
  Summary(state, {QString(), QDate(2023, 3, 16), kNewestDay, QString()});
}

// The last year of one make, typed as the operator types it. Goal: under 1 s
// on this machine.
void BM_SummaryYearText(benchmark::State& state) {
  Summary(state, {QStringLiteral("камаз"), QDate(2023, 3, 16), kNewestDay, QString()});
}

// The last month of one lane. Goal: under 200 ms on this machine.
void BM_SummaryMonthOneLane(benchmark::State& state) {
  Summary(state, {QString(), QDate(2024, 2, 15), kNewestDay, QStringLiteral("LANE-2")});
}

// Six measurements of 100 points, committed with synchronous=FULL.
void BM_WriteRecord(benchmark::State& state) {
  FilledArchive& archive = Filled();
  for (auto _ : state) {
    // The record comes made from the window side; only its write is timed.
    state.PauseTiming();
    const int next = archive.NextWrite();
    const SpooledRecord spooled{QStringLiteral("write-%1").arg(next), Record(next, 6, 100)};
    state.ResumeTiming();
    if (DeliverRecord(archive.Connection(), spooled) != DeliveryOutcome::Written) {
      state.SkipWithError("write failed");
    }
  }
}

// The window as the main window makes it, over the filled archive; its
// dialogs are never asked here.
class WindowOnArchive {
 public:
  // The station opens the archive the folder holds, as the program does.
  explicit WindowOnArchive(const QString& folder)
      : station_(folder),
        documents_(folder, shell_, messages_),
        files_(documents_, fileDialogs_, messages_, 0, 0),
        printing_(printDialogs_) {
    station_.OpenArchive();
  }

  ArchiveWindowServices Services() {
    return {station_, files_, printing_, fileDialogs_, messages_};
  }

 private:
  Station station_;
  SystemDesktopShell shell_;
  QtMessageBoxes messages_;
  QtFileDialogs fileDialogs_;
  QtPrintDialogs printDialogs_;
  DocumentOpener documents_;
  TReportFiles files_;
  TPrinting printing_;
};

std::unique_ptr<WindowOnArchive> windowOnArchive;

WindowOnArchive& Window() {
  if (!windowOnArchive) windowOnArchive = std::make_unique<WindowOnArchive>(Filled().Folder());
  return *windowOnArchive;
}

void EndSharedFixtures() {
  windowOnArchive.reset();
  filledArchive.reset();
}

// Runs `change`, then the event loop until the window shows the archive's answer.
void UntilRowsShown(ArchiveWindow& window, const std::function<void()>& change) {
  QEventLoop loop;
  QObject::connect(&window, &ArchiveWindow::RowsShown, &loop, &QEventLoop::quit);
  change();
  loop.exec();
}

// From "Архив испытаний" chosen to the newest rows in its table.
void BM_ArchiveWindowOpens(benchmark::State& state) {
  WindowOnArchive& on = Window();
  int rows = 0;
  for (auto _ : state) {
    ArchiveWindow window(on.Services());
    UntilRowsShown(window, [&] { window.show(); });
    rows = window.Rows().rowCount();
  }
  state.counters["rows"] = rows;
}

// A vehicle number typed into the open window, to its rows in the table.
void BM_ArchiveWindowTextFilter(benchmark::State& state) {
  ArchiveWindow window(Window().Services());
  UntilRowsShown(window, [&] { window.show(); });
  auto* filter = window.findChild<QLineEdit*>(QStringLiteral("FilterEdit"));
  const QString texts[] = {QStringLiteral("к123"), QStringLiteral("иванов")};
  int next = 0;
  int rows = 0;
  for (auto _ : state) {
    UntilRowsShown(window, [&] { filter->setText(texts[next++ % 2]); });
    rows = window.Rows().rowCount();
  }
  state.counters["rows"] = rows;
}

// The program's tick timer at 40 ms on this thread for 250 ticks, once with
// the archive idle and once with a full free-acceleration record handed over
// every quarter second (a lane hands one over every few minutes): the
// archive's threads must not make the tick later.
void BM_TickWhileWriting(benchmark::State& state) {
  const bool writing = state.range(0) != 0;
  QTemporaryDir folder;
  Archive archive(folder.path() + QLatin1Char('/'), ArchiveSettings{});
  int handedOver = 0;
  for (auto _ : state) {
    std::vector<double> periods;
    QEventLoop loop;
    TickClock::time_point due = TickClock::now();
    TickClock::time_point last{};
    DeadlineTimer* tick = nullptr;
    DeadlineTimer timer([&] {
      const TickClock::time_point now = TickClock::now();
      if (last != TickClock::time_point{}) {
        periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      }
      last = now;
      if (periods.size() == 250) return loop.quit();
      due += kPollPeriod;
      tick->ArmAt(due);
    });
    tick = &timer;
    QTimer writer;
    QObject::connect(&writer, &QTimer::timeout,
                     [&] { archive.Append(Record(handedOver++, 6, 100)); });
    if (writing) writer.start(250);
    timer.ArmAt(due);
    loop.exec();
    std::sort(periods.begin(), periods.end());
    state.counters["p50_ms"] = periods[periods.size() / 2];
    state.counters["p99_ms"] = periods[periods.size() * 99 / 100];
  }
  state.counters["records"] = handedOver;
}

BENCHMARK(BM_WindowOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFilterCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFilterRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFilterNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateRangeAndText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedByOwner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryYearText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryMonthOneLane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveWindowOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveWindowTextFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickWhileWriting)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// The offscreen screen says at every showing that it cannot pass on size
// hints; the figures are easier to read without it.
void WithoutSizeHintNotes(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

// Qt SQL loads its drivers through the application object; the window needs
// a screen, the offscreen one unless another is asked for.
int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(WithoutSizeHintNotes);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  EndSharedFixtures();
  return 0;
}
