// The start commands with their guard, the pick-up of a test started at the
// instrument, the result line under the trace chart and the erase command,
// driven through the keys, buttons and dialogue events of the main window.
#include <gtest/gtest.h>

#include <QLineSeries>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "dialogue/Engine.h"
#include "display/ResultFoot.h"
#include "display/TraceChart.h"
#include "link/Protokol.h"
#include "windows/MainWindowFixture.h"

namespace kestrova {
namespace {

using test::MainWindowTest;

// The tests put readings and states straight into the engine's dialogue state, then press a key or
// fire an event and read the chart, the view list and the messages.
class StartCommandTest : public MainWindowTest {};

// One window through the three start keys, refused as never connected.
TEST_F(StartCommandTest, EachStartKeyShowsTheRefusalAndChangesNothing) {
  TForm1& window = StartWindow();
  const DialogueState& dialogue = window.engine().dialogue;
  TraceChart* chart = window.Controls().Chart3;
  // A text the program would not write itself, so any touch of the foot by a refused start shows.
  chart->SetFootText(QStringLiteral("before"));
  for (const Qt::Key key : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8}) {
    SCOPED_TRACE(key);
    // The watcher keeps adding texts, so without this the second key would be compared with two
    // messages.
    messages_.Clear();
    // The message box of the key before took the focus with it.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    PressKey(key);

    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Связь не установлена")});
    EXPECT_EQ(dialogue.PendingAction, PendingAction::None);
    EXPECT_EQ(window.Controls().ListBox1->currentRow(), kTableView);
    EXPECT_TRUE(window.Controls().Panel4->isVisible());
    EXPECT_EQ(chart->FootText(), QStringLiteral("before"));
  }
}

// The guard hears of a lost link from the connection, not from the link state.
TEST_F(StartCommandTest, AStartAfterALostLinkIsRefused) {
  TForm1& window = StartWindow();
  // Connected first, so the refusal can only come from the loss reported next.
  PretendConnected();
  window.engine().connection.ReportLinkLoss();

  PressKey(Qt::Key_F6);

  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Связь не установлена")});
  EXPECT_EQ(window.engine().dialogue.PendingAction, PendingAction::None);
}

TEST_F(StartCommandTest, ZeroSettingLeavesChartViewAndResultsAlone) {
  TForm1& window = StartWindow();
  PretendConnected();
  DialogueState& dialogue = window.engine().dialogue;
  dialogue.FreeAccelResult = 523;
  dialogue.TraceArmed = true;
  dialogue.OpacityTenths = 300;
  // Puts one point on the chart, which moves the trace position from 0 to 1. Both must survive the
  // zero setting.
  window.Events().MaxSpeedTracePoint();
  TraceChart* chart = window.Controls().Chart3;
  chart->SetFootText(QStringLiteral("the result line"));

  // Unlike F6 and F7, this key only leaves a pending action: it neither switches to the graph nor
  // clears anything.
  PressKey(Qt::Key_F8);

  EXPECT_TRUE(messages_.Texts().isEmpty());
  EXPECT_EQ(dialogue.PendingAction, PendingAction::ZeroSetting);
  EXPECT_EQ(window.Controls().ListBox1->currentRow(), kTableView);
  EXPECT_EQ(chart->Series(0)->count(), 1);
  EXPECT_EQ(chart->TraceX(), 1);
  EXPECT_EQ(chart->FootText(), QStringLiteral("the result line"));
  EXPECT_EQ(dialogue.FreeAccelResult, 523);
}

// The later start replaces the earlier one before the tick sends anything;
// the tick then starts the maximum-speed test.
TEST_F(StartCommandTest, FreeAccelerationThenMaximumSpeedStartsMaximumSpeed) {
  TForm1& window = StartWindow();
  test::PtyInstrument instrument(folder_, 1);
  ASSERT_TRUE(window.engine().connection.OpenPort(1));
  window.Clock().StopPollTimer();  // the test runs the ticks itself
  PretendConnected();
  DialogueState& dialogue = window.engine().dialogue;
  dialogue.TraceArmed = true;
  TraceChart* chart = window.Controls().Chart3;

  PressKey(Qt::Key_F6);
  EXPECT_EQ(dialogue.PendingAction, PendingAction::FreeAccelTest);
  EXPECT_EQ(window.Controls().ListBox1->currentRow(), kGraphView);
  EXPECT_TRUE(window.Controls().Panel11->isVisible());
  // Draws a point between the two starts, so that there is something for the second one to clear.
  window.Events().MaxSpeedTracePoint();
  ASSERT_EQ(chart->Series(0)->count(), 1);

  // A new start empties the trace, sets its position back to 0 and puts the quantity line in the
  // foot, even with another start still pending.
  PressKey(Qt::Key_F7);
  EXPECT_EQ(dialogue.PendingAction, PendingAction::MaxSpeedTest);
  EXPECT_EQ(chart->Series(0)->count(), 0);
  EXPECT_EQ(chart->TraceX(), 0);
  EXPECT_EQ(chart->FootText(), QuantityFootLine(true));

  // Throws away whatever has been sent so far, so that the next read holds the start command
  // alone.
  instrument.ReadAll();
  // The pending action goes out at step 9. After that tick the cycle begins again at step 0, which
  // the two ticks below rely on.
  dialogue.PollStep = 9;
  window.engine().poll.Timer2Timer();
  const CommandFrame start = MakeCommandFrame(3);
  EXPECT_EQ(instrument.ReadAll(), QByteArray(reinterpret_cast<const char*>(start.data()), 4));

  window.engine().poll.Timer2Timer();  // poll step 0: the status request
  // The reply must be waiting before the next tick, which reads it. Its 2 and 3 are the mode and
  // sub-mode of a running maximum-speed test.
  instrument.Reply(2, 3, 0);
  window.engine().poll.Timer2Timer();  // poll step 1: the status reply
  EXPECT_EQ(dialogue.LinkState, LinkState::MaxSpeedTest);
  // Once the instrument reports the test running, the request is done and must not be sent again.
  EXPECT_EQ(dialogue.PendingAction, PendingAction::None);
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(StartCommandTest, TestStartedAtTheInstrumentIsAdopted) {
  TForm1& window = StartWindow();
  PretendConnected();
  DialogueState& dialogue = window.engine().dialogue;
  // Mode 2 with sub-mode 3 is the maximum-speed test. No start key was pressed, so the readings
  // alone must bring up the pending action, the graph and a fresh foot line.
  dialogue.InstrumentMode = 2;
  dialogue.InstrumentSubMode = 3;
  window.Controls().Chart3->SetFootText(QStringLiteral("old"));

  window.Events().ReadingsUpdated();

  EXPECT_EQ(dialogue.PendingAction, PendingAction::MaxSpeedTest);
  EXPECT_EQ(window.Controls().ListBox1->currentRow(), kGraphView);
  EXPECT_EQ(window.Controls().Chart3->FootText(), QuantityFootLine(true));
}

// A result in tenths of a percent with its verdict, and which of the two tests it belongs to.
struct ResultCase {
  bool maxSpeed;
  int32_t result;
  int32_t verdict;
};

class ResultLineTest : public MainWindowTest, public ::testing::WithParamInterface<ResultCase> {};

// Each test's result event reads its own pair into the foot and shows the graph.
TEST_P(ResultLineTest, ResultShowsItsFootLineOnTheGraphView) {
  const ResultCase& result = GetParam();
  TForm1& window = StartWindow();
  // The conditional expressions below pick a field to assign to, so only the tested kind's pair is
  // filled. An event that read the other pair would find its starting values instead.
  DialogueState& dialogue = window.engine().dialogue;
  (result.maxSpeed ? dialogue.MaxSpeedResult : dialogue.FreeAccelResult) = result.result;
  (result.maxSpeed ? dialogue.MaxSpeedVerdict : dialogue.FreeAccelVerdict) = result.verdict;

  if (result.maxSpeed) {
    window.Events().MaxSpeedResultArrived();
  } else {
    window.Events().FreeAccelResultArrived();
  }

  const std::optional<ResultFoot> expected =
      result.maxSpeed ? MaxSpeedResultFoot(result.result, result.verdict)
                      : FreeAccelResultFoot(result.result, result.verdict);
  // Stops the test here, since the expected foot is used through the optional from now on.
  ASSERT_TRUE(expected.has_value());
  const TraceChart* chart = window.Controls().Chart3;
  EXPECT_EQ(chart->FootText(), expected->text);
  EXPECT_EQ(chart->FootBackground(), expected->background);
  EXPECT_EQ(chart->FootTextColor(), expected->textColor);
  EXPECT_EQ(window.Controls().ListBox1->currentRow(), kGraphView);
}

INSTANTIATE_TEST_SUITE_P(Tests, ResultLineTest,
                         ::testing::Values(ResultCase{false, 523, 1}, ResultCase{true, 456, 0}));

TEST_F(StartCommandTest, FreeAccelerationResultReachesTheReport) {
  TForm1& window = StartWindow();
  // 523 tenths of a percent must come out as 52,3 %, with the comma of the Russian formats.
  window.engine().dialogue.FreeAccelResult = 523;
  window.Events().FreeAccelResultArrived();
  EXPECT_TRUE(window.Controls().Memo1->toPlainText().contains(
      QStringLiteral("      K = 1,721 м-1 ,   Ср.дымность N = 52,3 % ")));
}

TEST_F(StartCommandTest, EraseDuringARunningTestClearsResultsAndTracesOnly) {
  TForm1& window = StartWindow();
  PretendConnected();
  DialogueState& dialogue = window.engine().dialogue;
  // Erasing is allowed while a test runs, and this state must come through it unchanged.
  dialogue.LinkState = LinkState::FreeAccelTest;
  dialogue.InstrumentProgress = 0x20;
  dialogue.TraceArmed = true;
  dialogue.OpacityTenths = 400;
  dialogue.FreeAccelResult = 523;
  dialogue.FreeAccelVerdict = 1;
  dialogue.MaxSpeedResult = 456;
  dialogue.MaxSpeedVerdict = 1;
  // A decision already made rests on the results, so the erase has to take it back as well.
  window.Header().Decision = QStringLiteral("ГОДЕН");
  for (int i = 0; i < 3; ++i) window.Events().FreeAccelTracePoint();
  TraceChart* chart = window.Controls().Chart3;
  ASSERT_EQ(chart->Series(1)->count(), 3);

  Click(window.Controls().BitBtn8);

  EXPECT_EQ(dialogue.FreeAccelResult, 0);
  EXPECT_EQ(dialogue.FreeAccelVerdict, 0);
  EXPECT_EQ(dialogue.MaxSpeedResult, 0);
  EXPECT_EQ(dialogue.MaxSpeedVerdict, 0);
  // Eight underscores stand for no decision.
  EXPECT_EQ(window.Header().Decision, QStringLiteral("________"));
  EXPECT_EQ(chart->Series(1)->count(), 0);
  EXPECT_EQ(dialogue.LinkState, LinkState::FreeAccelTest);
  EXPECT_TRUE(dialogue.TraceArmed);
  // The report shows both results as valid zero results.
  EXPECT_EQ(window.Controls().Memo1->toPlainText().count(
                QStringLiteral("K = 0,000 м-1 ,   Ср.дымность N = 0,0 % ")),
            2);

  // The next point must start at the left edge again. Clearing the series without its position
  // would leave a gap before it.
  window.Events().FreeAccelTracePoint();
  ASSERT_EQ(chart->Series(1)->count(), 1);
  EXPECT_EQ(chart->Series(1)->at(0).x(), 0);
}

}  // namespace
}  // namespace kestrova
