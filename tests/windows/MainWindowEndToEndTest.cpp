// The whole road of a free-acceleration test with the real main window against
// the instrument simulator on a pseudo-terminal: connect, identify, F6, six
// traces with their captions, the result line, the result in the report, and
// the test kept in the archive with every point drawn; and a zero setting
// reported the way the instrument itself reports it.
// With KESTROVA_SCREENSHOTS=<folder> it also saves each view at two sizes.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <functional>

#include "archive/Archive.h"
#include "dialogue/Engine.h"
#include "display/TraceChart.h"
#include "support/BuildFolder.h"
#include "windows/MainWindowFixture.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

constexpr auto kSimulatorStartLimit = 5s;
constexpr auto kIdentifyLimit = 5s;
constexpr auto kLiveFiguresLimit = 5s;
// The simulator's free-acceleration test lasts 7 s; the result follows it.
constexpr auto kResultLimit = 15s;

class SimulatedInstrument {
 public:
  SimulatedInstrument(const QString& folder, const QStringList& switches) {
    process_.setProgram(QString::fromStdString(test::InBuildFolder(KESTROVA_SIM_PROGRAM)));
    process_.setArguments(QStringList{QStringLiteral("--link"), folder + QStringLiteral("COM1"),
                                      QStringLiteral("--log"), folder + QStringLiteral("sim.log"),
                                      QStringLiteral("--control-stdin")} +
                          switches);
    process_.start();
  }

  // A control line, as typed on the simulator's stdin.
  void Control(const char* line) { process_.write(QByteArray(line) + '\n'); }
  ~SimulatedInstrument() {
    process_.terminate();
    process_.waitForFinished();
  }

  bool WaitReady() {
    QDeadlineTimer deadline(kSimulatorStartLimit);
    while (!deadline.hasExpired()) {
      process_.waitForReadyRead(50);
      output_ += process_.readAllStandardOutput();
      if (output_.startsWith("ready ")) return true;
    }
    return false;
  }

 private:
  QProcess process_;
  QByteArray output_;
};

// Spins the event loop, so the window's timers run, until the condition holds.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  QDeadlineTimer deadline(limit);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(10);
  }
  return true;
}

void SaveViews(TForm1& window, const QString& folder) {
  QDir().mkpath(folder);
  const char* names[] = {"table", "graph", "report"};
  for (const QSize size : {QSize(1000, 600), QSize(1600, 1000)}) {
    window.resize(size + window.size() - window.centralWidget()->size());
    for (int view = kTableView; view <= kReportView; ++view) {
      window.Controls().ListBox1->setCurrentRow(view);
      QTest::qWait(100);
      window.grab().save(QStringLiteral("%1/%2-%3x%4.png")
                             .arg(folder)
                             .arg(names[view])
                             .arg(size.width())
                             .arg(size.height()));
    }
  }
}

class EndToEndTest : public test::MainWindowTest {};

TEST_F(EndToEndTest, FreeAccelerationTestFromConnectToReportAndArchive) {
  SimulatedInstrument instrument(folder_.Path(),
                                 {QStringLiteral("--free-accel-result"), QStringLiteral("523"),
                                  QStringLiteral("--opacity-tenths"), QStringLiteral("250")});
  ASSERT_TRUE(instrument.WaitReady());
  TForm1& window = StartWindow();
  const MainWindowControls& c = window.Controls();

  PressKey(Qt::Key_F12);
  ASSERT_TRUE(WaitFor([&] { return window.engine().dialogue.LinkState == LinkState::Polling; },
                      kIdentifyLimit));
  EXPECT_EQ(c.Label1->text(), QStringLiteral("Порт:  COM1  Ветрокс Д 2 - 15 верс: 1.2"));
  ASSERT_TRUE(
      WaitFor([&] { return c.nRow.figure->text() == QStringLiteral("25,0"); }, kLiveFiguresLimit));
  EXPECT_EQ(c.kRow.figure->text(), QStringLiteral("0,67"));
  EXPECT_EQ(c.Label2->text(), QStringLiteral("Прибор работает нормально"));

  // Every foot line the chart shows on the way, in order, each as it is set,
  // however briefly it stands.
  QStringList captions{c.Chart3->FootText()};
  QObject captionWatch;
  QObject::connect(c.Chart3, &TitledChart::FootTextChanged, &captionWatch,
                   [&](const QString& text) { captions << text; });
  // The smoke of each acceleration rises and falls again.
  instrument.Control("opacity-tenths live");

  QSignalSpy delivered(&window.TestArchive(), &Archive::RecordDelivered);
  PressKey(Qt::Key_F6);
  EXPECT_TRUE(c.Panel11->isVisible());
  const QString result =
      QStringLiteral(" Ср.коэфф.ослабл. K = 1,721 м-1 , Ср.дымность N = 52,3 % ");
  ASSERT_TRUE(
      WaitFor([&] { return window.engine().dialogue.FreeAccelResult == 523; }, kResultLimit));
  ASSERT_TRUE(WaitFor([&] { return captions.last() == result; }, kResultLimit));

  EXPECT_EQ(c.Chart3->FootText(), result);
  QStringList expected{QuantityFootLine(true)};
  for (int n = 1; n <= 6; ++n) {
    expected << QStringLiteral(" Коэфф.ослабления , м-1,  Измерение  №   %1  ").arg(n);
  }
  // The result line is shown on a foot emptied first.
  expected << QStringLiteral("    Результат измерения :    ") << QString() << result;
  EXPECT_EQ(captions, expected);
  for (int i = 0; i < TraceChart::kTraceCount; ++i) {
    SCOPED_TRACE(i);
    ASSERT_GT(c.Chart3->Series(i)->count(), 2);
    EXPECT_EQ(c.Chart3->Series(i)->at(0).x(), 0);
  }

  PressKey(Qt::Key_F4);
  const QStringList report = c.Memo1->toPlainText().split(QLatin1Char('\n'));
  ASSERT_GE(report.size(), 19);
  EXPECT_EQ(report[18], QStringLiteral("      K = 1,721 м-1 ,   Ср.дымность N = 52,3 % "));

  // The archive holds the test once, as the simulator ended it.
  Archive& archive = window.TestArchive();
  std::optional<ArchiveRows> rows;
  QObject::connect(&archive, &Archive::RowsReady,
                   [&](quint64, const std::optional<ArchiveRows>& answer) { rows = answer; });
  ASSERT_TRUE(WaitFor([&] { return delivered.count() > 0; }, kResultLimit));
  archive.RequestRows(RowFilter{});
  ASSERT_TRUE(WaitFor([&] { return rows.has_value(); }, kResultLimit));
  ASSERT_EQ(rows->rows.size(), 1);
  const ArchiveRow& row = rows->rows[0];
  EXPECT_EQ(row.kind, TestKind::FreeAcceleration);
  ASSERT_TRUE(row.result.has_value());
  EXPECT_EQ(row.result->opacityTenths, 523);
  EXPECT_EQ(row.result->kThousandths, 1721);
  std::optional<StoredRecord> stored;
  QObject::connect(&archive, &Archive::RecordReady,
                   [&](quint64, const std::optional<StoredRecord>& answer) { stored = answer; });
  archive.RequestRecord(row.id);
  ASSERT_TRUE(WaitFor([&] { return stored.has_value(); }, kResultLimit));
  EXPECT_EQ(stored->record.port, QStringLiteral("COM1"));
  size_t drawn = 0;
  for (int i = 0; i < TraceChart::kTraceCount; ++i) drawn += c.Chart3->Series(i)->count();
  EXPECT_EQ(stored->record.tracePoints.size(), drawn);

  if (const QString folder = qEnvironmentVariable("KESTROVA_SCREENSHOTS"); !folder.isEmpty()) {
    SaveViews(window, folder);
  }
}

// The instrument's own zero setting reports mode 2, the mode of a running
// test, with sub-mode 1: the window shows the zero setting, takes up no test,
// and refuses a test start until the instrument is ready again.
TEST_F(EndToEndTest, ZeroSettingInTheInstrumentsOwnModeIsNoTest) {
  SimulatedInstrument instrument(folder_.Path(),
                                 {QStringLiteral("--zero-mode"), QStringLiteral("2"),
                                  QStringLiteral("--zero-ms"), QStringLiteral("1500")});
  ASSERT_TRUE(instrument.WaitReady());
  TForm1& window = StartWindow();
  const MainWindowControls& c = window.Controls();
  const DialogueState& dialogue = window.engine().dialogue;
  PressKey(Qt::Key_F12);
  ASSERT_TRUE(WaitFor([&] { return dialogue.InstrumentMode == 1; }, kIdentifyLimit));

  PressKey(Qt::Key_F8);
  ASSERT_TRUE(WaitFor([&] { return c.Label2->text() == QStringLiteral("Установка нуля"); },
                      kLiveFiguresLimit));
  EXPECT_EQ(dialogue.InstrumentMode, 2);
  messages_.Clear();
  PressKey(Qt::Key_F6);
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Идет настройка прибора")});
  ASSERT_TRUE(
      WaitFor([&] { return c.Label2->text() == QStringLiteral("Прибор работает нормально"); },
              kResultLimit));
  EXPECT_EQ(dialogue.LinkState, LinkState::Polling);
  EXPECT_EQ(dialogue.PendingAction, PendingAction::None);
  EXPECT_FALSE(c.Panel11->isVisible());  // never switched to the Graph view
}

}  // namespace
}  // namespace kestrova
