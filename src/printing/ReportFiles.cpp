// The program's file commands: the report as text, the chart as a bitmap or
// metafile, either opened through the desktop; archive rows and the summary.
#include "printing/ReportFiles.h"

#include <QFileInfo>

#include "about/DocumentOpener.h"
#include "about/MessageBoxes.h"
#include "documents/ProposedFileName.h"
#include "documents/SettingsFile.h"
#include "documents/TextFile.h"
#include "documents/WriteAside.h"
#include "logging/Categories.h"
#include "logging/CaughtException.h"
#include "printing/ChartPicture.h"

namespace kestrova {

namespace {

// Both folder names are joined straight onto ProgramFolder() in the constructor with no separator
// in between, so that path has to end with one.
const QString kReportFolder = QStringLiteral("Text");
const QString kChartFolder = QStringLiteral("Graph");
// The extensions are held without their dot: the dialogs take them bare as default suffixes, and
// the code that builds a name puts the dot in itself.
const QString kReportExtension = QStringLiteral("txt");
const QString kCsvExtension = QStringLiteral("csv");
const QString kPdfExtension = QStringLiteral("pdf");

// The default extensions run parallel to the filters, because FileDialogRequest picks one by the
// filter's position; a new filter needs its extension at the same place. An empty list, as the
// open dialogs pass, yields an empty suffix.
FileDialogRequest Dialog(bool save, const char16_t* title, std::vector<FileFilter> filters,
                         QStringList defaultExtensions) {
  FileDialogRequest request;
  request.save = save;
  request.title = QString::fromUtf16(title);
  request.filters = std::move(filters);
  request.defaultExtensions = std::move(defaultExtensions);
  return request;
}

// The folder a paired dialog opens in after a file was chosen in this one.
QString FolderOf(const QString& chosen) { return QFileInfo(chosen).absolutePath(); }

// A name typed without any extension gets this one.
QString WithExtension(const QString& chosen, const QString& extension) {
  // Any suffix counts, not just the wanted one: with "txt", "day" becomes "day.txt", while
  // "day.01" stays as typed.
  return QFileInfo(chosen).suffix().isEmpty() ? chosen + QLatin1Char('.') + extension : chosen;
}

QString ReplaceQuestion(const QString& fileName) {
  return QFileInfo(fileName).fileName() + QStringLiteral(" уже существует.\nЗаменить его?");
}

}  // namespace

FileDialogRequest OpenReportDialog() {
  return Dialog(false, u"Открытие ОТЧЕТА",
                {{QStringLiteral("Текстовые файлы(*.txt)"), QStringLiteral("*.txt")}}, {});
}

FileDialogRequest SaveReportDialog() {
  return Dialog(true, u"Сохранение ОТЧЕТА",
                {{QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("*.txt")}},
                {kReportExtension});
}

FileDialogRequest OpenChartDialog() {
  // Bitmaps are filter 2 and metafiles filter 3 here, but 1 and 2 in the save dialog, so the two
  // remembered indexes cannot stand in for each other.
  return Dialog(false, u"Открытие ГРАФИКА",
                {{QStringLiteral("Рисунки (*.emf ; *.bmp )"), QStringLiteral("*.bmp;*.emf")},
                 {QStringLiteral("Точечные рисунки (*.bmp)"), QStringLiteral("*.bmp")},
                 {QStringLiteral("Метафайлы(*.emf)"), QStringLiteral("*.emf")}},
                {});
}

// The filter order decides what is written, since SaveChart derives the picture type from the
// chosen index.
FileDialogRequest SaveChartDialog() {
  return Dialog(true, u"Сохранение ГРАФИКА",
                {{QStringLiteral("Точечные рисунки (*.bmp)"), QStringLiteral("*.bmp")},
                 {QStringLiteral("Метафайлы (*.emf)"), QStringLiteral("*.emf")}},
                {QStringLiteral("bmp"), QStringLiteral("emf")});
}

FileDialogRequest SaveCsvDialog() {
  return Dialog(true, u"Выгрузка записей АРХИВА",
                {{QStringLiteral("Таблицы CSV (*.csv)"), QStringLiteral("*.csv")}},
                {kCsvExtension});
}

// The order of the filters has to match the values of SummaryFileType: Pdf is 1 and Csv is 2.
FileDialogRequest SaveSummaryDialog() {
  return Dialog(true, u"Сохранение СВОДКИ",
                {{QStringLiteral("Документы PDF (*.pdf)"), QStringLiteral("*.pdf")},
                 {QStringLiteral("Таблицы CSV (*.csv)"), QStringLiteral("*.csv")}},
                {kPdfExtension, kCsvExtension});
}

QString ReportFileName(const QString& chosen) { return WithExtension(chosen, kReportExtension); }

TReportFiles::TReportFiles(const DocumentOpener& documents, FileDialogs& dialogs,
                           MessageBoxes& messages, int chartSaveFilter, int chartOpenFilter)
    : documents_(documents), dialogs_(dialogs), messages_(messages) {
  const QString reports = documents.ProgramFolder() + kReportFolder;
  const QString charts = documents.ProgramFolder() + kChartFolder;
  // Index 0 selects the first filter, as FilterPosition clamps 0 - 1 to position 0.
  openReport_ = {reports, 0};
  saveReport_ = {reports, 0};
  openChart_ = {charts, chartOpenFilter};
  saveChart_ = {charts, chartSaveFilter};
  saveCsv_ = {reports, 0};
  saveSummary_ = {reports, 0};
}

// The existence check is made on the final name, not on the typed one: "day" asks about an
// existing "day.txt". The file dialog's own overwrite question is switched off, so this is the one
// the operator sees. The request is a copy, free to change from round to round.
std::optional<QString> TReportFiles::AskSaveName(FileDialogRequest request, DialogState& state,
                                                 const FinalName& finalName, QWidget* parent) {
  for (;;) {
    request.startFolder = state.startFolder;
    request.filterIndex = state.filterIndex;
    const FileDialogAnswer answer = dialogs_.Ask(parent, request);
    // Stored before the cancel check, so a filter changed in a cancelled dialog is remembered too.
    // Callers read the index from the state afterwards to choose what to write.
    state.filterIndex = answer.filterIndex;
    if (!answer.chosen) return std::nullopt;
    const QString name = finalName(*answer.chosen, answer.filterIndex);
    // The operator's earlier file is replaced only when the operator says so.
    if (!QFileInfo::exists(name) ||
        messages_.Ask(parent, QMessageBox::Warning, ReplaceQuestion(name),
                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
      return name;
    }
    // After a refusal the dialog comes back with the refused name filled in. Its folder is
    // dropped, so the dialog starts in the state's folder again.
    request.suggestedName = QFileInfo(*answer.chosen).fileName();
  }
}

bool TReportFiles::SaveReport(const QStringList& lines, const TReportHeader& header,
                              const QDateTime& now, QWidget* parent) {
  try {
    FileDialogRequest request = SaveReportDialog();
    request.suggestedName = ProposedFileName(header, now) + QLatin1Char('.') + kReportExtension;
    const std::optional<QString> name = AskSaveName(
        request, saveReport_, [](const QString& chosen, int) { return ReportFileName(chosen); },
        parent);
    if (!name) return false;
    // Saving moves the start folder of the open dialog, not its own, and does so before the write,
    // so a failed write moves it as well.
    openReport_.startFolder = FolderOf(*name);
    if (WriteTextFile(*name, lines) == WriteOutcome::Written) return true;
    // The operator is told nothing of a failed report file.
    qCWarning(lcUi) << "the report not written to" << *name;
  } catch (...) {
    LogCaughtException(lcUi(), "saving the report");
  }
  return false;
}

// A cancelled dialog returns true here, unlike in SaveReport. These files have no open dialog to
// pair with, so the state's own start folder follows the chosen file.
bool TReportFiles::SaveFile(const FileDialogRequest& request, DialogState& state,
                            const FinalName& finalName, const ContentFor& content, const char* what,
                            QWidget* parent) {
  try {
    const std::optional<QString> name = AskSaveName(request, state, finalName, parent);
    if (!name) return true;
    state.startFolder = FolderOf(*name);
    // The content is made only once a name is confirmed, and for the filter AskSaveName has just
    // stored.
    const QByteArray bytes = content(state.filterIndex);
    // Empty content counts as a failure and is never handed to the writer.
    if (!bytes.isEmpty() && WriteFileAside(*name, bytes) == WriteOutcome::Written) return true;
    qCWarning(lcUi) << what << "not written to" << *name;
  } catch (...) {
    LogCaughtException(lcUi(), what);
  }
  // Reached after a failed write and after a caught exception alike.
  messages_.Ask(parent, QMessageBox::Warning, kWriteProtectedMessage, QMessageBox::Ok);
  return false;
}

bool TReportFiles::SaveCsv(const QByteArray& csv, const QDate& today, QWidget* parent) {
  FileDialogRequest request = SaveCsvDialog();
  // For 5 March 2024 this suggests "Архив_05032024.csv".
  request.suggestedName = QStringLiteral("Архив_") + today.toString(QStringLiteral("ddMMyyyy")) +
                          QLatin1Char('.') + kCsvExtension;
  return SaveFile(
      request, saveCsv_,
      [](const QString& chosen, int) { return WithExtension(chosen, kCsvExtension); },
      [&csv](int) { return csv; }, "archive rows", parent);
}

bool TReportFiles::SaveSummary(const SummaryContent& content, const QDate& today, QWidget* parent) {
  // Every index but 2 means PDF, including the 0 that SelectedFilterIndex gives when no filter
  // matches.
  const auto typeOf = [](int filterIndex) {
    return filterIndex == static_cast<int>(SummaryFileType::Csv) ? SummaryFileType::Csv
                                                                 : SummaryFileType::Pdf;
  };
  FileDialogRequest request = SaveSummaryDialog();
  request.suggestedName = QStringLiteral("Сводка_") + today.toString(QStringLiteral("ddMMyyyy"));
  // The chosen type's extension is added unless the name ends with it.
  const auto finalName = [typeOf](const QString& chosen, int filterIndex) {
    // Stricter than WithExtension, so that name and content agree: with the PDF filter "a.csv"
    // becomes "a.csv.pdf", while "a.PDF" is kept.
    const QString extension =
        typeOf(filterIndex) == SummaryFileType::Csv ? kCsvExtension : kPdfExtension;
    return chosen.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive)
               ? chosen
               : chosen + QLatin1Char('.') + extension;
  };
  return SaveFile(
      request, saveSummary_, finalName,
      [&](int filterIndex) { return content(typeOf(filterIndex)); }, "the summary", parent);
}

void TReportFiles::SaveChart(QWidget& chart, const TReportHeader& header, const QDateTime& now,
                             QWidget* parent) {
  try {
    FileDialogRequest request = SaveChartDialog();
    request.suggestedName = ProposedFileName(header, now);
    const auto withExtension = [](const QString& chosen, int filterIndex) {
      return ChartFileName(chosen, ChartPictureTypeOf(filterIndex));
    };
    const std::optional<QString> name = AskSaveName(request, saveChart_, withExtension, parent);
    if (!name) return;
    openChart_.startFolder = FolderOf(*name);
    // AskSaveName left the index of the confirmed round here, so the picture type is the one the
    // file name was made for.
    if (ChartPictureTypeOf(saveChart_.filterIndex) == ChartPictureType::Metafile) {
      SaveChartMetafile(chart, *name);
    } else {
      SaveChartBitmap(chart, *name);
    }
  } catch (...) {
    LogCaughtException(lcUi(), "saving the chart");
  }
}

void TReportFiles::OpenReport(QWidget* parent) {
  OpenChosen(OpenReportDialog(), openReport_, saveReport_, parent);
}

void TReportFiles::OpenChart(QWidget* parent) {
  OpenChosen(OpenChartDialog(), openChart_, saveChart_, parent);
}

// The chosen file's folder goes to the paired save dialog, while this dialog's own start folder
// stays. The filter index is kept even on cancel.
void TReportFiles::OpenChosen(FileDialogRequest request, DialogState& state, DialogState& pair,
                              QWidget* parent) {
  try {
    request.startFolder = state.startFolder;
    request.filterIndex = state.filterIndex;
    const FileDialogAnswer answer = dialogs_.Ask(parent, request);
    state.filterIndex = answer.filterIndex;
    if (!answer.chosen) return;
    pair.startFolder = FolderOf(*answer.chosen);
    documents_.OpenFile(*answer.chosen, parent);
  } catch (...) {
    LogCaughtException(lcUi(), "opening a report or chart");
  }
}

}  // namespace kestrova
