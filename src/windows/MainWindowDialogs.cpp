// TForm1's commands that open a window or a file: the report and chart files,
// printing, the header, norms and options dialogs, the about box and documents.
#include <QDateTime>
#include <QLineEdit>

#include "about/About4.h"
#include "dialogs/Kateg.h"
#include "dialogs/Nabor1.h"
#include "dialogs/Options.h"
#include "display/ChartSettings.h"
#include "display/TraceChart.h"
#include "windows/MainWindow.h"
#include "windows/Views.h"

namespace kestrova {

// Each report command shows the Report view first, which rebuilds the report
// with the moment of the command.
void TForm1::BitBtn7Click() {
  SelectView(kReportView);
  if (files_->SaveReport(reportLines_, header_, QDateTime::currentDateTime(), this)) {
    AmendReportTests(AmendmentCause::ReportSaved,
                     reportTests_.ReportIssued(header_, c_.NormsField->text()));
  }
}

void TForm1::BitBtn6Click() {
  SelectView(kReportView);
  files_->OpenReport(this);
}

void TForm1::BitBtn9Click() {
  SelectView(kReportView);
  if (printing_.PrintReport(reportLines_, this)) {
    AmendReportTests(AmendmentCause::ReportPrinted,
                     reportTests_.ReportIssued(header_, c_.NormsField->text()));
  }
}

// However the dialog closes, the typed fields are trimmed and reach the chart
// title and the report; confirmed, the header as trimmed reaches the tests
// the report holds.
void TForm1::BitBtn10Click() {
  const bool confirmed = Form2->exec() == QDialog::Accepted;
  RefreshChartTitle();
  if (confirmed) {
    AmendReportTests(AmendmentCause::HeaderConfirmed,
                     reportTests_.HeaderConfirmed(header_, c_.NormsField->text()));
  }
}

void TForm1::BitBtn11Click() {
  Form3->exec();
  RebuildReport();
}

// A cancelled dialog changes no setting, but the style is applied either way.
void TForm1::BitBtn12Click() {
  PagesDlg->exec();
  ApplyDisplayStyle();
}

// Each chart command shows the Graph view first: the chart is saved and
// printed as it stands there.
void TForm1::OpenChart() {
  SelectView(kGraphView);
  files_->OpenChart(this);
}

void TForm1::SaveChart() {
  SelectView(kGraphView);
  files_->SaveChart(*c_.Chart3, header_, QDateTime::currentDateTime(), this);
}

void TForm1::PrintChart() {
  SelectView(kGraphView);
  printing_.PrintChart(
      *c_.Chart3, [this](const QColor& colour) { c_.Chart3->SetPlotBackground(colour); },
      ToQColor(settings_.ChartBackColor), this);
}

void TForm1::EditTemplate() { Form2->BitBtn9Click(); }

void TForm1::EditNorms() { Form3->BitBtn1Click(); }

void TForm1::OpenHelp() { documents_.OpenDocument(kHelpDocument, this); }

void TForm1::ShowAboutBox() { AboutBox->exec(); }

void TForm1::OpenProductDocument() { documents_.OpenDocument(kProductDocument, this); }

void TForm1::OpenLicence() { documents_.OpenDocument(kLicenceDocument, this); }

}  // namespace kestrova
