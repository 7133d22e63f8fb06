// "Архив испытаний": the archive's records in a table, filtered by a text and a
// date range and sorted by any column in the database; a record opened shows
// its chart and report; rows go out as CSV; "Проверить архив"; the records
// set aside sent again.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "archive/Archive.h"
#include "archivewindows/LatestArchiveRead.h"

class QBoxLayout;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kestrova {

class ArchiveRowsModel;
class FileDialogs;
class MessageBoxes;
class Station;
class TPrinting;
class TReportFiles;

// What the archive's windows are opened on: the station (its archive, settings
// record and program folder) and the window layer's own file commands,
// printing, file dialogs and message boxes; all must outlive the windows.
struct ArchiveWindowServices {
  Station& station;
  TReportFiles& files;
  TPrinting& printing;
  FileDialogs& fileDialogs;
  MessageBoxes& messages;
};

class ArchiveWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ArchiveWindow(const ArchiveWindowServices& services, QWidget* parent = nullptr);

  // Asks the archive again for the rows the filter selects. While an answer
  // is awaited, newer requests are folded into one that follows it.
  void Refresh();
  void OpenCurrentRecord();
  // The selected rows, or every row shown when none is selected.
  void ExportRows();
  void VerifyArchive();
  // "Отправить отложенные снова": once the operator confirms, the records
  // the database refused go back into the spool.
  void ResendSetAside();
  // "Сводка" of the records the search and the period select.
  void ShowSummary();

  const ArchiveRowsModel& Rows() const { return *model_; }
  QTableView& Table() const { return *table_; }
  // True while a read of the archive is awaited.
  bool Waiting() const;

 protected:
  void showEvent(QShowEvent* event) override;

 signals:
  // The rows shown have been replaced by the archive's answer.
  void RowsShown();
  // A record window has been opened for the record.
  void RecordOpened(QDialog* window);
  // The summary window has been opened.
  void SummaryOpened(QDialog* window);

 private:
  QLayout* BuildFilterRow();
  void BuildRecords(QBoxLayout& layout);
  QLayout* BuildCommands();
  void SetTabOrder();
  void ConnectArchive();

  RowFilter CurrentFilter() const;
  void ShowRows(const QVector<ArchiveRow>& rows, const QString& count);
  void ShowRecord(quint64 ticket, const std::optional<StoredRecord>& record);
  void ShowVerification(quint64 ticket, const std::optional<Verification>& verification);
  void Tell(const QString& text);
  void ShowSetAside(int count);
  void ShowResent(int count);

  ArchiveWindowServices services_;
  ArchiveRowsModel* model_;
  QLineEdit* filterText_ = nullptr;
  QCheckBox* period_ = nullptr;
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* count_ = nullptr;
  // The spool files set aside and the command that sends them again, shown
  // only when there are any.
  QLabel* setAside_ = nullptr;
  QPushButton* resend_ = nullptr;
  // As the line shows it, which the question names.
  int setAsideCount_ = 0;
  QPushButton* open_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* verify_ = nullptr;
  QPushButton* summary_ = nullptr;
  QPushButton* close_ = nullptr;
  LatestArchiveRead<ArchiveRows> rowsRead_;
  // The tickets of the answers awaited; 0 when none. A second press while
  // one is on its way asks nothing more.
  quint64 recordTicket_ = 0;
  quint64 verificationTicket_ = 0;
  // This window asked for the records set aside to be sent again, and
  // awaits how many went.
  bool resendAwaited_ = false;
};

}  // namespace kestrova
