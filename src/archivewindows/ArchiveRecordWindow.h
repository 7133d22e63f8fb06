// One archived test shown again: its chart and its report, read-only, printed
// and saved with the same commands as the live ones.
#pragma once

#include <QDialog>
#include <QStringList>

#include "archive/StoredRecord.h"
#include "documents/Settings.h"

class QPlainTextEdit;

namespace kestrova {

class TPrinting;
class TReportFiles;
class TraceChart;

// The amendments of a kept record, one line each, oldest first: when, why,
// and the vehicle number and decision they gave.
QString AmendmentLines(const std::vector<StoredAmendment>& amendments);

// The report of a kept record, built from today's template with the record's
// header, norms line and moment. Only the record's own test has a result: the
// other test's line stays empty rather than show a zero that was never
// measured.
QStringList ArchivedReportLines(const TestRecord& record, const QString& programFolder,
                                bool normsInReport);

class ArchiveRecordWindow : public QDialog {
  Q_OBJECT

 public:
  // files and printing are the main window's, so that the dialogs start
  // where the operator left them; both must outlive this window. The
  // record is shown with its latest header, its amendments listed below.
  ArchiveRecordWindow(const StoredRecord& stored, const TSettingsRec& settings,
                      const QString& programFolder, TReportFiles& files, TPrinting& printing,
                      QWidget* parent = nullptr);

  TraceChart& Chart() const { return *chart_; }
  QStringList ReportLines() const;

  void PrintChart();
  void SaveChart();
  void PrintReport();
  void SaveReport();

 private:
  void ShowChart(const TSettingsRec& settings);

  const TestRecord record_;
  const TColorRef chartBackground_;
  TReportFiles& files_;
  TPrinting& printing_;
  TraceChart* chart_;
  QPlainTextEdit* report_;
};

}  // namespace kestrova
