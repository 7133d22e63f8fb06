// The program's file commands: save the report as text and the chart as a
// bitmap or metafile and open either through the desktop, save archive rows
// as CSV and the station's summary as PDF or CSV.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "documents/ReportHeader.h"
#include "widgets/FileDialogs.h"

class QWidget;

namespace kestrova {

class DocumentOpener;
class MessageBoxes;

// The six dialogs as the program shows them; start folder, suggested name
// and filter index are filled in by the commands.
FileDialogRequest OpenReportDialog();
FileDialogRequest SaveReportDialog();
FileDialogRequest OpenChartDialog();
FileDialogRequest SaveChartDialog();
FileDialogRequest SaveCsvDialog();
FileDialogRequest SaveSummaryDialog();

// The types of the save-summary dialog, by filter index (0 is the first).
enum class SummaryFileType { Pdf = 1, Csv = 2 };

// A report name typed without any extension gets ".txt".
QString ReportFileName(const QString& chosen);

class TReportFiles {
 public:
  // The start folders are "Text" and "Graph" in the documents' program folder;
  // the chart dialogs start with the filter indexes kept in the settings.
  // documents, dialogs and messages must outlive this object.
  TReportFiles(const DocumentOpener& documents, FileDialogs& dialogs, MessageBoxes& messages,
               int chartSaveFilter, int chartOpenFilter);

  // The caller shows the Report view first, so `lines` are freshly built.
  // True once the file is written; false when the operator cancelled or the
  // write failed, which the operator is not told of.
  bool SaveReport(const QStringList& lines, const TReportHeader& header, const QDateTime& now,
                  QWidget* parent);
  void OpenReport(QWidget* parent);
  // The caller shows the Graph view first; `chart` is saved as displayed.
  void SaveChart(QWidget& chart, const TReportHeader& header, const QDateTime& now,
                 QWidget* parent);
  void OpenChart(QWidget* parent);
  // Archive rows as a CSV file, suggested as "Архив_<date>.csv" in "Text".
  // False when the file was chosen but not written (the operator is told);
  // a cancelled dialog is no failure.
  bool SaveCsv(const QByteArray& csv, const QDate& today, QWidget* parent);
  // The station's summary as a PDF or a CSV file, as the operator chooses,
  // suggested as "Сводка_<date>" in "Text"; `content` makes the chosen
  // type's bytes, empty when it cannot. Otherwise as SaveCsv.
  using SummaryContent = std::function<QByteArray(SummaryFileType type)>;
  bool SaveSummary(const SummaryContent& content, const QDate& today, QWidget* parent);

  // For ChartSaveFilter and ChartOpenFilter at exit: the index given at
  // start-up until the dialog is used, then the one it was left with.
  int ChartSaveFilter() const { return saveChart_.filterIndex; }
  int ChartOpenFilter() const { return openChart_.filterIndex; }

 private:
  struct DialogState {
    QString startFolder;
    int filterIndex = 0;
  };

  // Asks the save dialog until the operator confirms a name that is free or
  // may be replaced, or cancels. `finalName` turns the chosen name and filter
  // index into the name written.
  using FinalName = std::function<QString(const QString& chosen, int filterIndex)>;
  std::optional<QString> AskSaveName(FileDialogRequest request, DialogState& state,
                                     const FinalName& finalName, QWidget* parent);
  // Asks for the name, then writes what `content` makes for the filter
  // chosen, aside and then in place; a failure is told in the fixed box.
  using ContentFor = std::function<QByteArray(int filterIndex)>;
  bool SaveFile(const FileDialogRequest& request, DialogState& state, const FinalName& finalName,
                const ContentFor& content, const char* what, QWidget* parent);
  void OpenChosen(FileDialogRequest request, DialogState& state, DialogState& pair,
                  QWidget* parent);

  const DocumentOpener& documents_;
  FileDialogs& dialogs_;
  MessageBoxes& messages_;
  DialogState openReport_;
  DialogState saveReport_;
  DialogState openChart_;
  DialogState saveChart_;
  DialogState saveCsv_;
  DialogState saveSummary_;
};

}  // namespace kestrova
