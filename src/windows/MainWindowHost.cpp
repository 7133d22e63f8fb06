// The dialogue's events on the main window: the port and status lines, the
// gauge, the message boxes, the live figures, trace points and results.
#include "windows/MainWindowHost.h"

#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <exception>

#include "dialogue/Engine.h"
#include "display/ChartSettings.h"
#include "display/DialogueTexts.h"
#include "display/DisplayColors.h"
#include "display/LiveDisplay.h"
#include "display/TestCommands.h"
#include "display/TraceChart.h"
#include "link/InstrumentPort.h"
#include "logging/Categories.h"
#include "logging/CaughtException.h"
#include "notices/Notices.h"
#include "station/Station.h"
#include "windows/MainWindowControls.h"

namespace kestrova {

namespace {

void SetLineColor(QLabel* line, const QColor& color) {
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, color);
  line->setPalette(palette);
}

}  // namespace

bool MainWindowHost::KMode() const { return IsKMode(station_.Settings().ChartQuantity); }

void MainWindowHost::PortOpened(int32_t portNumber) {
  controls_.Label1->setText(PortLine(portNumber, true));
}

void MainWindowHost::PortNotOpened(int32_t portNumber) {
  controls_.Label1->setText(PortLine(portNumber, false));
  const std::string denied = station_.Port().DeniedDevice();
  if (!denied.empty()) deniedDevices_ << QString::fromStdString(denied);
}

void MainWindowHost::InstrumentIdentified(int32_t portNumber, uint8_t b3, uint8_t b4, uint8_t b5) {
  deniedDevices_.clear();
  notices_.End(Condition::PortDenied);
  controls_.Label1->setText(IdentificationLine(portNumber, b3, b4, b5));
  instrument_ = {{b3, b4, b5}, PortName(portNumber)};
}

// A scan that found no port it was allowed to open says why on the notice
// line, beside the fixed message; a scan refused nowhere ends that notice.
void MainWindowHost::InstrumentNotFound() {
  if (deniedDevices_.isEmpty()) {
    notices_.End(Condition::PortDenied);
  } else {
    notices_.Raise(Condition::PortDenied, PortsDeniedText(deniedDevices_));
    deniedDevices_.clear();
  }
  window_.ShowMessage(NotFoundMessage());
}

void MainWindowHost::LinkLost() {
  zeroSetting_.Forget();
  controls_.Label2->setText(LinkLostText());
  SetLineColor(controls_.Label2, colors::kRed);
}

// The line keeps its text; only the alarm colour goes.
void MainWindowHost::LinkLossCleared() {
  zeroSetting_.Forget();
  SetLineColor(controls_.Label2, colors::kBlack);
}

void MainWindowHost::ConnectProgress(int32_t percent) { ShowProgress(controls_.Gauge1, percent); }

void MainWindowHost::ReceiveOverflow() { window_.ShowMessage(OverflowMessage()); }

void MainWindowHost::ReadingsUpdated() {
  const MainWindowControls& c = controls_;
  const DialogueState& readings = station_.engine().dialogue;
  try {
    ShowInstrumentStatus(c.Label2, readings);
    if (zeroSetting_.Ended(readings)) {
      window_.ArchiveOutcome({TestKind::ZeroSetting, QDateTime::currentDateTime(), std::nullopt});
    }
    AdoptInstrumentTest();
    // Hidden figures are not refreshed; the status line and gauge always are.
    if (c.ListBox1->currentRow() == kTableView) {
      ShowLiveFigures({c.kRow.figure, c.nRow.figure, c.speedRow.figure, c.oilRow.figure,
                       c.chamberRow.figure, c.ambientRow.figure, c.Chart4},
                      ComposeLiveFigures(readings, KMode()));
    }
    ShowProgress(c.Gauge1, readings.InstrumentProgress);
  } catch (const std::exception&) {
    // The rest of this update is dropped; the next one starts afresh.
    LogCaughtException(lcUi(), "updating the live display");
  }
}

// A test started on the instrument's own controls is taken up as if the
// operator had started it here.
void MainWindowHost::AdoptInstrumentTest() {
  DialogueState& dialogue = station_.engine().dialogue;
  const PendingAction action = AdoptableTest(dialogue);
  if (action == PendingAction::None) return;
  dialogue.PendingAction = action;
  window_.TestStarting(StartedTestKind(action));
  window_.ResetChart();
  window_.SelectView(kGraphView);
}

void MainWindowHost::MaxSpeedTracePoint() {
  const DialogueState& d = station_.engine().dialogue;
  controls_.Chart3->AddMaxSpeedTracePoint(d.TraceArmed, d.OpacityTenths, KMode());
}

void MainWindowHost::FreeAccelTracePoint() {
  const DialogueState& d = station_.engine().dialogue;
  controls_.Chart3->AddFreeAccelTracePoint(d.TraceArmed, d.InstrumentProgress, d.OpacityTenths,
                                           KMode());
}

void MainWindowHost::MeasurementTraceBegins(int32_t previousProgress) {
  controls_.Chart3->BeginMeasurementTrace(previousProgress, KMode());
}

void MainWindowHost::MaxSpeedResultArrived() {
  const DialogueState& d = station_.engine().dialogue;
  ShowTestResult(MaxSpeedResultFoot(d.MaxSpeedResult, d.MaxSpeedVerdict));
  ArchiveResult(TestKind::MaxSpeed, d.MaxSpeedResult, d.MaxSpeedVerdict);
}

void MainWindowHost::FreeAccelResultArrived() {
  const DialogueState& d = station_.engine().dialogue;
  ShowTestResult(FreeAccelResultFoot(d.FreeAccelResult, d.FreeAccelVerdict));
  ArchiveResult(TestKind::FreeAcceleration, d.FreeAccelResult, d.FreeAccelVerdict);
}

// Whatever the verdict: a rejected series is kept as well as a valid one.
void MainWindowHost::ArchiveResult(TestKind kind, int32_t result, int32_t verdict) {
  window_.ArchiveOutcome(
      {kind, QDateTime::currentDateTime(), ShownTestResult(kind, result, verdict)});
}

void MainWindowHost::ShowTestResult(const std::optional<ResultFoot>& foot) {
  window_.SelectView(kGraphView);
  controls_.Chart3->ShowResultFoot(foot);
  window_.RebuildReport();
}

}  // namespace kestrova
