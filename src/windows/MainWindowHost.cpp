// TForm1 as the dialogue's host: the two timers, the message box, the port and
// status lines, the gauge, and the live figures, trace points and results.
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <exception>

#include "timers/DialogueTimers.h"
#include "display/DisplayColors.h"
#include "dialogue/Engine.h"
#include "display/LiveDisplay.h"
#include "windows/MainWindow.h"
#include "display/TestCommands.h"
#include "display/TraceChart.h"

namespace kestrova {

namespace {

void SetLineColor(QLabel* line, const QColor& color) {
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, color);
  line->setPalette(palette);
}

}  // namespace

void TForm1::StartPollTimer() { timers_->StartPollTimer(); }

void TForm1::StopPollTimer() { timers_->StopPollTimer(); }

void TForm1::StartDelayTimer() { timers_->StartDelayTimer(); }

void TForm1::StopDelayTimer() { timers_->StopDelayTimer(); }

void TForm1::ShowMessage(const std::string& text) {
  seams_.messages.Ask(this, QMessageBox::Information, QString::fromStdString(text),
                      QMessageBox::Ok);
}

void TForm1::ShowPortLine(const std::string& text) {
  c_.Label1->setText(QString::fromStdString(text));
}

void TForm1::ShowLinkLost(const std::string& text) {
  c_.Label2->setText(QString::fromStdString(text));
  SetLineColor(c_.Label2, colors::kRed);
}

void TForm1::ClearLinkLost() { SetLineColor(c_.Label2, colors::kBlack); }

void TForm1::ShowGauge(int value) { ShowProgress(c_.Gauge1, value); }

void TForm1::UpdateLiveDisplay() {
  const DialogueState& readings = engine_->dialogue;
  try {
    ShowInstrumentStatus(c_.Label2, readings);
    AdoptInstrumentTest();
    // Hidden figures are not refreshed; the status line and gauge always are.
    if (c_.ListBox1->currentRow() == kTableView) {
      ShowLiveFigures({c_.kRow.figure, c_.nRow.figure, c_.speedRow.figure, c_.oilRow.figure,
                       c_.chamberRow.figure, c_.ambientRow.figure, c_.Chart4},
                      ComposeLiveFigures(readings, KMode()));
    }
    ShowProgress(c_.Gauge1, readings.InstrumentProgress);
  } catch (const std::exception&) {
    // The rest of this update is dropped; the next one starts afresh.
  }
}

void TForm1::AddMaxSpeedTracePoint() {
  const DialogueState& d = engine_->dialogue;
  c_.Chart3->AddMaxSpeedTracePoint(d.TraceArmed, d.OpacityTenths, KMode());
}

void TForm1::AddFreeAccelTracePoint() {
  const DialogueState& d = engine_->dialogue;
  c_.Chart3->AddFreeAccelTracePoint(d.TraceArmed, d.InstrumentProgress, d.OpacityTenths, KMode());
}

void TForm1::BeginMeasurementTrace() {
  // Called before the new progress is stored: this is the previous one.
  c_.Chart3->BeginMeasurementTrace(engine_->dialogue.InstrumentProgress, KMode());
}

void TForm1::ShowMaxSpeedResult() { ShowTestResult(true); }

void TForm1::ShowFreeAccelResult() { ShowTestResult(false); }

void TForm1::ShowTestResult(bool maxSpeed) {
  const DialogueState& d = engine_->dialogue;
  SelectView(kGraphView);
  c_.Chart3->SetFootText(QString());
  const std::optional<ResultFoot> foot =
      maxSpeed ? MaxSpeedResultFoot(d.MaxSpeedResult, d.MaxSpeedVerdict)
               : FreeAccelResultFoot(d.FreeAccelResult, d.FreeAccelVerdict);
  if (foot) {
    c_.Chart3->SetFootColors(foot->background, foot->textColor);
    c_.Chart3->SetFootText(foot->text);
  }
  RebuildReport();
}

}  // namespace kestrova
