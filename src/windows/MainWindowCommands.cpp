// TForm1's commands: connect, the three starts with their guard, erase and exit,
// the views, the chart title, the report, and the window's message box.
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "dialogs/Nabor1.h"
#include "dialogue/Engine.h"
#include "display/ChartSettings.h"
#include "display/TestCommands.h"
#include "display/TraceChart.h"
#include "documents/Regional.h"
#include "documents/ReportTemplate.h"
#include "windows/MainWindow.h"
#include "windows/Views.h"

namespace kestrova {

bool TForm1::KMode() const { return IsKMode(settings_.ChartQuantity); }

void TForm1::ShowMessage(const QString& text) {
  seams_.messages.Ask(this, QMessageBox::Information, text, QMessageBox::Ok);
}

// Connect turns the status line back to black itself.
void TForm1::BitBtn1Click() {
  c_.Label2->setText(QStringLiteral("Связь не установлена"));
  station_.engine().connection.Connect();
}

void TForm1::BitBtn2Click() { StartTest(PendingAction::ZeroSetting); }

void TForm1::BitBtn3Click() { close(); }

void TForm1::BitBtn4Click() { StartTest(PendingAction::FreeAccelTest); }

void TForm1::BitBtn5Click() { StartTest(PendingAction::MaxSpeedTest); }

void TForm1::StartTest(PendingAction action) {
  if (const auto refusal =
          StartRefusal(station_.engine().dialogue, station_.engine().connection.State().LinkLost)) {
    ShowMessage(*refusal);
    return;
  }
  // The tick sends the command at its next poll step 9; a later start before
  // then replaces this one.
  station_.engine().dialogue.PendingAction = action;
  if (action == PendingAction::ZeroSetting) return;
  TestStarting(StartedTestKind(action));
  ResetChart();
  SelectView(kGraphView);
}

void TForm1::BitBtn8Click() {
  EraseResults(station_.engine().dialogue);
  reportTests_.ResultsErased();
  header_.Decision = kNoDecision;
  // A header dialog not made yet starts at "no decision" anyway.
  if (TForm2* form2 = Form2.IfMade()) form2->ResetDecision();
  ResetChart();
}

void TForm1::ResetChart() {
  c_.Chart3->ResetChart(KMode());
  RefreshChartTitle();
}

void TForm1::RefreshChartTitle() {
  TrimHeaderFields(header_);
  c_.Chart3->SetTitleLines(ChartTitleLines(header_, FormatShortDate(QDate::currentDate())));
  c_.Chart3->update();
  RebuildReport();
}

void TForm1::RebuildReport() {
  const DialogueState& d = station_.engine().dialogue;
  TReportInputs inputs;
  inputs.Header = header_;
  inputs.Results = {d.FreeAccelResult, d.FreeAccelVerdict, d.MaxSpeedResult, d.MaxSpeedVerdict};
  inputs.NormsFieldText = c_.NormsField->text();
  inputs.NormsInReport = IsOn(settings_.NormsInReport);
  inputs.Moment = QDateTime::currentDateTime();
  // An unreadable template keeps the lines the report already holds.
  ::kestrova::RebuildReport(reportLines_, programFolder_, inputs);
  c_.Memo1->setPlainText(reportLines_.join(QLatin1Char('\n')));
}

void TForm1::SelectView(int item) {
  {
    const QSignalBlocker quiet(c_.ListBox1);
    c_.ListBox1->setCurrentRow(item);
  }
  ShowSelectedView();
}

void TForm1::ShowSelectedView() {
  const int item = c_.ListBox1->currentRow();
  ShowView(c_, item);
  if (item == kReportView) RebuildReport();
}

void TForm1::ApplyDisplayStyle() {
  ApplyDisplaySettings(c_, settings_);
  RefreshChartTitle();
}

}  // namespace kestrova
