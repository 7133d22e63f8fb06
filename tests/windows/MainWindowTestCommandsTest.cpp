// The start commands with their guard, the result line under the trace chart,
// and the erase command, driven through the keys and buttons of the main window.
#include <gtest/gtest.h>

#include <QLineSeries>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <tuple>

#include "display/DisplayColors.h"
#include "dialogue/Engine.h"
#include "windows/MainWindowFixture.h"
#include "link/Protokol.h"
#include "display/TraceChart.h"

namespace kestrova {
namespace {

using test::MainWindowTest;

enum class Situation { NeverConnected, Identifying, LinkLost, Adjusting, TestRunning };

struct RefusalCase {
  Situation situation;
  const char* message;
};

class StartRefusalTest : public MainWindowTest,
                         public ::testing::WithParamInterface<std::tuple<Qt::Key, RefusalCase>> {};

TEST_P(StartRefusalTest, ShowsTheMessageAndChangesNothing) {
  const auto [key, refusal] = GetParam();
  TForm1& window = StartWindow();
  DialogueState& dialogue = window.engine().dialogue;
  switch (refusal.situation) {
    case Situation::NeverConnected:
      break;
    case Situation::Identifying:
      dialogue.LinkState = kLinkIdentifying;
      dialogue.InstrumentMode = 1;
      break;
    case Situation::LinkLost:
      PretendConnected();
      window.engine().connection.ReportLinkLoss();
      break;
    case Situation::Adjusting:
      PretendConnected();
      dialogue.InstrumentMode = 4;
      break;
    case Situation::TestRunning:
      PretendConnected();
      dialogue.InstrumentMode = 2;
      break;
  }
  TraceChart* chart = window.Controls().Chart3;
  chart->SetFootText(QStringLiteral("before"));

  PressKey(key);

  EXPECT_EQ(messages_.Texts(), QStringList{QString::fromUtf8(refusal.message)});
  EXPECT_EQ(dialogue.PendingAction, kActionNone);
  EXPECT_EQ(window.Controls().ListBox1->currentRow(), kTableView);
  EXPECT_TRUE(window.Controls().Panel4->isVisible());
  EXPECT_EQ(chart->FootText(), QStringLiteral("before"));
}

INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, StartRefusalTest,
    ::testing::Combine(
        ::testing::Values(Qt::Key_F6, Qt::Key_F7, Qt::Key_F8),
        ::testing::Values(RefusalCase{Situation::NeverConnected, "Связь не установлена"},
                          RefusalCase{Situation::Identifying, "Связь не установлена"},
                          RefusalCase{Situation::LinkLost, "Связь не установлена"},
                          RefusalCase{Situation::Adjusting, "Идет настройка прибора"},
                          RefusalCase{Situation::TestRunning, "Идет настройка прибора"})));

class StartCommandTest : public MainWindowTest {};

TEST_F(StartCommandTest, ZeroSettingLeavesChartViewAndResultsAlone) {
  TForm1& window = StartWindow();
  PretendConnected();
  DialogueState& dialogue = window.engine().dialogue;
  dialogue.FreeAccelResult = 523;
  dialogue.TraceArmed = true;
  dialogue.OpacityTenths = 300;
  window.AddMaxSpeedTracePoint();
  TraceChart* chart = window.Controls().Chart3;
  chart->SetFootText(QStringLiteral("the result line"));

  PressKey(Qt::Key_F8);

  EXPECT_TRUE(messages_.Texts().isEmpty());
  EXPECT_EQ(dialogue.PendingAction, kActionZeroSetting);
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
  window.StopPollTimer();  // the test runs the ticks itself
  PretendConnected();
  DialogueState& dialogue = window.engine().dialogue;
  dialogue.TraceArmed = true;
  TraceChart* chart = window.Controls().Chart3;

  PressKey(Qt::Key_F6);
  EXPECT_EQ(dialogue.PendingAction, kActionFreeAccelTest);
  EXPECT_EQ(window.Controls().ListBox1->currentRow(), kGraphView);
  EXPECT_TRUE(window.Controls().Panel11->isVisible());
  window.AddMaxSpeedTracePoint();
  ASSERT_EQ(chart->Series(0)->count(), 1);

  PressKey(Qt::Key_F7);
  EXPECT_EQ(dialogue.PendingAction, kActionMaxSpeedTest);
  EXPECT_EQ(chart->Series(0)->count(), 0);
  EXPECT_EQ(chart->TraceX(), 0);
  EXPECT_EQ(chart->FootText(), QuantityFootLine(true));

  instrument.ReadAll();
  dialogue.PollStep = 9;
  window.engine().poll.Timer2Timer();
  const CommandFrame start = MakeCommandFrame(3);
  EXPECT_EQ(instrument.ReadAll(), QByteArray(reinterpret_cast<const char*>(start.data()), 4));

  window.engine().poll.Timer2Timer();  // poll step 0: the status request
  instrument.Reply(2, 3, 0);
  window.engine().poll.Timer2Timer();  // poll step 1: the status reply
  EXPECT_EQ(dialogue.LinkState, kLinkMaxSpeedTest);
  EXPECT_EQ(dialogue.PendingAction, kActionNone);
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(StartCommandTest, TestStartedAtTheInstrumentIsAdopted) {
  TForm1& window = StartWindow();
  PretendConnected();
  DialogueState& dialogue = window.engine().dialogue;
  dialogue.InstrumentMode = 2;
  dialogue.InstrumentSubMode = 3;
  window.Controls().Chart3->SetFootText(QStringLiteral("old"));

  window.UpdateLiveDisplay();

  EXPECT_EQ(dialogue.PendingAction, kActionMaxSpeedTest);
  EXPECT_EQ(window.Controls().ListBox1->currentRow(), kGraphView);
  EXPECT_EQ(window.Controls().Chart3->FootText(), QuantityFootLine(true));
}

struct ResultCase {
  bool maxSpeed;
  int32_t result;
  int32_t verdict;
  const char* foot;
  QColor background;
  QColor text;
};

class ResultLineTest : public MainWindowTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultLineTest, FootLineAndColoursFollowTheVerdict) {
  const ResultCase& result = GetParam();
  TForm1& window = StartWindow();
  DialogueState& dialogue = window.engine().dialogue;
  (result.maxSpeed ? dialogue.MaxSpeedResult : dialogue.FreeAccelResult) = result.result;
  (result.maxSpeed ? dialogue.MaxSpeedVerdict : dialogue.FreeAccelVerdict) = result.verdict;

  result.maxSpeed ? window.ShowMaxSpeedResult() : window.ShowFreeAccelResult();

  const TraceChart* chart = window.Controls().Chart3;
  EXPECT_EQ(chart->FootText(), QString::fromUtf8(result.foot));
  EXPECT_EQ(chart->FootBackground(), result.background);
  EXPECT_EQ(chart->FootTextColor(), result.text);
  EXPECT_EQ(window.Controls().ListBox1->currentRow(), kGraphView);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, ResultLineTest,
    ::testing::Values(
        ResultCase{false, 523, 0, " Ср.коэфф.ослабл. K = 1,721 м-1 , Ср.дымность N = 52,3 % ",
                   colors::kYellow, colors::kNavy},
        ResultCase{false, 523, 1, "  Результат недействителен,убывающая последовательность  ",
                   colors::kRed, colors::kWhite},
        ResultCase{false, 523, 2, "  Результат недействителен,превышение зоны  ", colors::kRed,
                   colors::kWhite},
        ResultCase{true, 456, 0, " Ср.коэфф.ослабл. K = 1,416 м-1   Ср.дымность N = 45,6 % ",
                   colors::kYellow, colors::kNavy},
        ResultCase{true, 0, 0, " Ср.коэфф.ослабл. K = 0,000 м-1   Ср.дымность N = 0,0 % ",
                   colors::kYellow, colors::kNavy},
        ResultCase{true, 456, 1, "  Результат недействителен,превышение зоны  ", colors::kRed,
                   colors::kWhite},
        // Verdicts the instrument does not define leave the foot empty, in
        // the colours it had (money green and navy after the reset).
        ResultCase{true, 456, 2, "", colors::kMoneyGreen, colors::kNavy},
        ResultCase{false, 456, 3, "", colors::kMoneyGreen, colors::kNavy}));

TEST_F(StartCommandTest, FreeAccelerationResultReachesTheReport) {
  TForm1& window = StartWindow();
  window.engine().dialogue.FreeAccelResult = 523;
  window.ShowFreeAccelResult();
  EXPECT_TRUE(window.Controls().Memo1->toPlainText().contains(
      QStringLiteral("      K = 1,721 м-1 ,   Ср.дымность N = 52,3 % ")));
}

TEST_F(StartCommandTest, EraseDuringARunningTestClearsResultsAndTracesOnly) {
  TForm1& window = StartWindow();
  PretendConnected();
  DialogueState& dialogue = window.engine().dialogue;
  dialogue.LinkState = kLinkFreeAccelTest;
  dialogue.InstrumentProgress = 0x20;
  dialogue.TraceArmed = true;
  dialogue.OpacityTenths = 400;
  dialogue.FreeAccelResult = 523;
  dialogue.FreeAccelVerdict = 1;
  dialogue.MaxSpeedResult = 456;
  dialogue.MaxSpeedVerdict = 1;
  window.Header().Decision = QStringLiteral("ГОДЕН");
  for (int i = 0; i < 3; ++i) window.AddFreeAccelTracePoint();
  TraceChart* chart = window.Controls().Chart3;
  ASSERT_EQ(chart->Series(1)->count(), 3);

  Click(window.Controls().BitBtn8);

  EXPECT_EQ(dialogue.FreeAccelResult, 0);
  EXPECT_EQ(dialogue.FreeAccelVerdict, 0);
  EXPECT_EQ(dialogue.MaxSpeedResult, 0);
  EXPECT_EQ(dialogue.MaxSpeedVerdict, 0);
  EXPECT_EQ(window.Header().Decision, QStringLiteral("________"));
  EXPECT_EQ(chart->Series(1)->count(), 0);
  EXPECT_EQ(dialogue.LinkState, kLinkFreeAccelTest);
  EXPECT_TRUE(dialogue.TraceArmed);
  // The report shows both results as valid zero results.
  EXPECT_EQ(window.Controls().Memo1->toPlainText().count(
                QStringLiteral("K = 0,000 м-1 ,   Ср.дымность N = 0,0 % ")),
            2);

  window.AddFreeAccelTracePoint();
  ASSERT_EQ(chart->Series(1)->count(), 1);
  EXPECT_EQ(chart->Series(1)->at(0).x(), 0);
}

}  // namespace
}  // namespace kestrova
