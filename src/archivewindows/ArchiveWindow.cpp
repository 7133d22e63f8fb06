// "Архив испытаний": filter row, the records table sorted in the database, the
// records set aside, and the commands open, export and verify; each read is an
// answer awaited from the archive's thread, so the window never waits on the
// database.
#include "archivewindows/ArchiveWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <iterator>

#include "about/MessageBoxes.h"
#include "archive/CsvExport.h"
#include "archivewindows/ArchiveRecordWindow.h"
#include "archivewindows/ArchiveRowsModel.h"
#include "archivewindows/ArchiveTexts.h"
#include "archivewindows/SummaryWindow.h"
#include "documents/Regional.h"
#include "logging/Categories.h"
#include "logging/CaughtException.h"
#include "printing/ReportFiles.h"
#include "station/Station.h"
#include "widgets/AccessibleNames.h"
#include "widgets/DialogFrame.h"

namespace kestrova {
namespace {

// Passed to ResizeWithinScreen together with the window, so it is the size asked for rather than
// one set outright.
constexpr QSize kStartSize{960, 600};
// The period offered when the operator first ticks it: the last month.
constexpr int kDefaultPeriodDays = 30;
// Columns fit the rows on view and a few more: measuring every one of a
// thousand rows at each answer would cost more than the query.
constexpr int kRowsMeasuredForWidths = 60;

// Both editors start disabled to match the period box, which starts unticked; its toggled handler
// in BuildFilterRow is what enables them. Dates are shown in the regional short format, not in the
// widget's default one.
QDateEdit* MakeDateEdit(const char* objectName, const QDate& date) {
  auto* edit = new QDateEdit(date);
  edit->setObjectName(QLatin1String(objectName));
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(RegionalLocale().dateFormat(QLocale::ShortFormat));
  edit->setEnabled(false);
  return edit;
}

// An answer may hold just part of what matches. With 200 rows and `more` set the line reads
// "Показано записей: 200" followed by the hint to narrow the search; without `more` the hint is
// left off. An empty answer gets its own words, whatever `more` says.
QString CountText(const ArchiveRows& rows) {
  if (rows.rows.isEmpty()) return QStringLiteral("Записей не найдено");
  const QString shown = QStringLiteral("Показано записей: %1").arg(rows.rows.size());
  return rows.more ? shown + QStringLiteral(" (есть ещё: уточните поиск или период)") : shown;
}

}  // namespace

// The handlers given to rowsRead_ read widgets that do not exist yet at that point; that works
// because nothing calls Ask until the window is shown. The build order matters too: SetTabOrder
// needs every widget made, and ConnectArchive at once writes to the set-aside label and its
// button.
ArchiveWindow::ArchiveWindow(const ArchiveWindowServices& services, QWidget* parent)
    : QDialog(parent),
      services_(services),
      model_(new ArchiveRowsModel(this)),
      rowsRead_({[this] { return services_.station.TestArchive().RequestRows(CurrentFilter()); },
                 [this](const ArchiveRows& rows) { ShowRows(rows.rows, CountText(rows)); },
                 [this](const QString& unavailable) { ShowRows({}, unavailable); }}) {
  setObjectName(QStringLiteral("ArchiveWindow"));
  setWindowTitle(QStringLiteral("Архив испытаний"));
  ResizeWithinScreen(*this, kStartSize);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(BuildFilterRow());
  BuildRecords(*layout);
  layout->addLayout(BuildCommands());
  SetTabOrder();
  ConnectArchive();
}

// Every change of the filter asks the archive again.
QLayout* ArchiveWindow::BuildFilterRow() {
  filterText_ = new QLineEdit();
  filterText_->setObjectName(QStringLiteral("FilterEdit"));
  filterText_->setPlaceholderText(QStringLiteral("№ автомобиля, марка или владелец"));
  filterText_->setClearButtonEnabled(true);
  period_ = new QCheckBox(QStringLiteral("Период с"));
  period_->setObjectName(QStringLiteral("PeriodBox"));
  // Counted from today when the window is built, and not moved when the same window is shown
  // again. Built on 31 March, the period offered runs from 1 March to 31 March.
  from_ = MakeDateEdit("FromDate", QDate::currentDate().addDays(-kDefaultPeriodDays));
  from_->setAccessibleName(QStringLiteral("Период с"));
  to_ = MakeDateEdit("ToDate", QDate::currentDate());
  to_->setAccessibleName(QStringLiteral("Период по"));
  auto* row = new QHBoxLayout();
  auto* searchLabel = new QLabel(QStringLiteral("&Поиск:"));
  NameByLabel(searchLabel, filterText_);
  row->addWidget(searchLabel);
  row->addWidget(filterText_, 1);
  row->addWidget(period_);
  row->addWidget(from_);
  auto* toLabel = new QLabel(QStringLiteral("по"));
  toLabel->setBuddy(to_);
  row->addWidget(toLabel);
  row->addWidget(to_);
  connect(filterText_, &QLineEdit::textChanged, this, &ArchiveWindow::Refresh);
  // Both ways of toggling change the selection, so both ask again: ticking brings the two dates
  // into CurrentFilter, unticking leaves them out while the editors keep their values for the next
  // tick.
  connect(period_, &QCheckBox::toggled, this, [this](bool on) {
    from_->setEnabled(on);
    to_->setEnabled(on);
    Refresh();
  });
  connect(from_, &QDateEdit::dateChanged, this, &ArchiveWindow::Refresh);
  connect(to_, &QDateEdit::dateChanged, this, &ArchiveWindow::Refresh);
  return row;
}

// The records table, sorted by a click on a heading, and under it the count
// of rows shown and the spool files set aside, with the command beside them
// that sends them again.
void ArchiveWindow::BuildRecords(QBoxLayout& layout) {
  table_ = new QTableView();
  table_->setObjectName(QStringLiteral("RecordsTable"));
  table_->setAccessibleName(QStringLiteral("Записи архива"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setAlternatingRowColors(true);
  // Tab leaves the table for the next widget in SetTabOrder's chain instead of stepping from cell
  // to cell.
  table_->setTabKeyNavigation(false);
  table_->verticalHeader()->hide();
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  // The indicator is itself the record of the chosen sort: CurrentFilter reads it back for the
  // query. The view's own sorting is not switched on, as the rows arrive already sorted from the
  // database.
  header->setSortIndicator(static_cast<int>(RowColumn::Date), Qt::DescendingOrder);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setResizeContentsPrecision(kRowsMeasuredForWidths);
  header->setStretchLastSection(true);
  count_ = new QLabel();
  count_->setObjectName(QStringLiteral("CountLabel"));
  setAside_ = new QLabel();
  setAside_->setObjectName(QStringLiteral("SetAsideLabel"));
  setAside_->setWordWrap(true);
  setAside_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* setAsideRow = new QHBoxLayout();
  setAsideRow->addWidget(setAside_, 1);
  resend_ = AddRowButton(setAsideRow, "ResendButton", QStringLiteral("Отправить отложенные снова"));
  layout.addWidget(table_, 1);
  layout.addWidget(count_);
  layout.addLayout(setAsideRow);
  connect(resend_, &QPushButton::clicked, this, &ArchiveWindow::ResendSetAside);
  // Connected after the indicator has been set above, so that building the table does not itself
  // ask the archive for rows.
  connect(header, &QHeaderView::sortIndicatorChanged, this, &ArchiveWindow::Refresh);
  connect(table_, &QTableView::doubleClicked, this, &ArchiveWindow::OpenCurrentRecord);
}

QLayout* ArchiveWindow::BuildCommands() {
  auto* bar = new QHBoxLayout();
  open_ = AddRowButton(bar, "OpenButton", QStringLiteral("Открыть"));
  // Enter anywhere in the window opens the current record, as in a list.
  open_->setDefault(true);
  export_ = AddRowButton(bar, "ExportButton", QStringLiteral("Выгрузить в CSV"));
  verify_ = AddRowButton(bar, "VerifyButton", QStringLiteral("Проверить архив"));
  summary_ = AddRowButton(bar, "SummaryButton", QStringLiteral("Сводка"));
  bar->addStretch();
  close_ = AddRowButton(bar, "CloseButton", QStringLiteral("Закрыть"));
  connect(open_, &QPushButton::clicked, this, &ArchiveWindow::OpenCurrentRecord);
  connect(export_, &QPushButton::clicked, this, &ArchiveWindow::ExportRows);
  connect(verify_, &QPushButton::clicked, this, &ArchiveWindow::VerifyArchive);
  connect(summary_, &QPushButton::clicked, this, &ArchiveWindow::ShowSummary);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  return bar;
}

// Each pair links a widget to the one before it, so the array is the Tab order from the search
// field to the close button. The resend button keeps its place in it while hidden, as Qt passes
// over hidden widgets.
void ArchiveWindow::SetTabOrder() {
  QWidget* const order[] = {filterText_, period_, from_,   to_,      table_, resend_,
                            open_,       export_, verify_, summary_, close_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// The archive's signals reach every connected window, so the row, record and verification answers
// carry a ticket by which each slot picks out its own. The set-aside count is also read once here,
// so that the line is right before the first change is signalled.
void ArchiveWindow::ConnectArchive() {
  Archive& archive = services_.station.TestArchive();
  connect(&archive, &Archive::RowsReady, this,
          [this](quint64 ticket, const std::optional<ArchiveRows>& rows) {
            rowsRead_.Answered(ticket, rows);
          });
  connect(&archive, &Archive::RecordReady, this, &ArchiveWindow::ShowRecord);
  connect(&archive, &Archive::VerificationReady, this, &ArchiveWindow::ShowVerification);
  connect(&archive, &Archive::SetAsideCountChanged, this, &ArchiveWindow::ShowSetAside);
  connect(&archive, &Archive::SetAsideResent, this, &ArchiveWindow::ShowResent);
  ShowSetAside(archive.SetAsideCount());
}

// Runs at the start and at each change of the count. At zero the line and its button both
// disappear; the number is kept because ResendSetAside names it in its question and refuses to
// start without it.
void ArchiveWindow::ShowSetAside(int count) {
  setAside_->setText(SetAsideText(count, services_.station.TestArchive().SpoolFolder()));
  setAside_->setVisible(count > 0);
  resend_->setVisible(count > 0);
  setAsideCount_ = count;
}

// Does nothing while an earlier resend is unanswered or nothing is set aside. Any answer but Yes
// leaves the state as it was.
void ArchiveWindow::ResendSetAside() {
  if (resendAwaited_ || setAsideCount_ <= 0) return;
  if (services_.messages.Ask(this, QMessageBox::Question, ResendQuestion(setAsideCount_),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  // Pressed again before the answer, it would put back nothing more.
  resendAwaited_ = true;
  resend_->setEnabled(false);
  services_.station.TestArchive().ResendSetAside();
}

// This signal carries no ticket, so the flag stands in for one: a window that did not ask stays
// silent instead of reporting a resend started elsewhere. Flag and button are restored before the
// message box, so the command is ready again once it closes.
void ArchiveWindow::ShowResent(int count) {
  if (!resendAwaited_) return;
  resendAwaited_ = false;
  resend_->setEnabled(true);
  Tell(ResentMessage(count, services_.station.TestArchive().SpoolFolder()));
}

// Every showing reads the archive afresh: tests finished meanwhile appear.
void ArchiveWindow::showEvent(QShowEvent* event) {
  // Qt also sends this event when a minimized window is restored, so that too puts the focus back
  // in the search field and reads the rows again.
  QDialog::showEvent(event);
  filterText_->setFocus();
  Refresh();
}

// Covers the three reads that go by ticket: rows, one record, verification. A resend under way is
// not counted, nor is the read a summary window makes for itself.
bool ArchiveWindow::Waiting() const {
  return rowsRead_.Waiting() || recordTicket_ != 0 || verificationTicket_ != 0;
}

// Built from the widgets at the moment of sending, so a follow-up request takes the newest values.
// Spaces around the text are dropped: " 123 " and "123" select the same rows. With the period
// unticked, from and to stay as RowFilter creates them.
RowFilter ArchiveWindow::CurrentFilter() const {
  RowFilter filter;
  filter.text = filterText_->text().trimmed();
  if (period_->isChecked()) {
    filter.from = from_->date();
    filter.to = to_->date();
  }
  const QHeaderView* header = table_->horizontalHeader();
  // The header's section numbers are taken directly as RowColumn values, so the model's columns
  // must keep the order of that enum.
  filter.sortColumn = static_cast<RowColumn>(header->sortIndicatorSection());
  filter.sortOrder = header->sortIndicatorOrder();
  return filter;
}

// Typing "123" quickly sends a request for "1"; "2" and "3" merely mark that the fields have
// changed. When the first answer comes it is dropped and one request for "123" follows.
void ArchiveWindow::Refresh() { rowsRead_.Ask(); }

// Serves both outcomes of a read: an answer brings its rows and their count, an unavailable
// archive brings no rows and a line saying so. RowsShown is emitted in both cases, so a listener
// must not take it as proof that the read succeeded.
void ArchiveWindow::ShowRows(const QVector<ArchiveRow>& rows, const QString& count) {
  model_->SetRows(rows);
  count_->setText(count);
  // The first row is current, so Enter opens it, but not selected: with no
  // row selected, an export takes every row shown.
  if (model_->rowCount() > 0) {
    table_->selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
  }
  emit RowsShown();
}

// Reached from the button, from Enter through the default button, and from a double click; the
// ticket check keeps a quick repeat from opening the record twice. The view shows the model
// directly, with no sorting proxy between, so the view's row number is also the index into Rows().
void ArchiveWindow::OpenCurrentRecord() {
  const QModelIndex current = table_->currentIndex();
  if (!current.isValid() || recordTicket_ != 0) return;
  recordTicket_ = services_.station.TestArchive().RequestRecord(model_->Rows()[current.row()].id);
}

void ArchiveWindow::ShowRecord(quint64 ticket, const std::optional<StoredRecord>& record) {
  if (ticket != recordTicket_) return;
  // Cleared before anything that can fail or wait, so that after a refused read or an exception
  // below another record can still be opened.
  recordTicket_ = 0;
  if (!record) {
    Tell(QStringLiteral("Запись не прочитана: архив недоступен."));
    return;
  }
  // This runs as a slot, and an exception must not escape into Qt's event loop. A record window
  // that cannot be built therefore ends as a log entry and the archive window stays usable. One
  // that opens is modal to this window, is owned by it and deletes itself on closing; open()
  // returns at once.
  try {
    auto* window = new ArchiveRecordWindow(*record, services_.station.Settings(),
                                           services_.station.ProgramFolder(), services_.files,
                                           services_.printing, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
    emit RecordOpened(window);
  } catch (const std::exception&) {
    LogCaughtException(lcUi(), "showing an archived record");
  }
}

void ArchiveWindow::ExportRows() {
  QVector<ArchiveRow> rows;
  QModelIndexList selected = table_->selectionModel()->selectedRows();
  if (selected.isEmpty()) {
    rows = model_->Rows();
  } else {
    // In the order shown, whatever order they were picked in.
    std::sort(selected.begin(), selected.end());
    for (const QModelIndex& index : selected) rows.append(model_->Rows()[index.row()]);
  }
  if (rows.isEmpty()) {
    Tell(QStringLiteral("Нет записей для выгрузки."));
    return;
  }
  services_.files.SaveCsv(RowsToCsv(rows, RegionalLocale()), QDate::currentDate(), this);
}

// The ticket, not the button's state, is the guard: a call to this public method during a check is
// ignored as well.
void ArchiveWindow::VerifyArchive() {
  if (verificationTicket_ != 0) return;
  // A check of a large archive takes a while: the button says it is under way.
  verify_->setEnabled(false);
  verificationTicket_ = services_.station.TestArchive().RequestVerification();
}

// The button comes back whether or not the archive could answer; VerificationMessage is given the
// empty result too and words both cases.
void ArchiveWindow::ShowVerification(quint64 ticket,
                                     const std::optional<Verification>& verification) {
  if (ticket != verificationTicket_) return;
  verificationTicket_ = 0;
  verify_->setEnabled(true);
  Tell(VerificationMessage(verification));
}

// The summary window gets the filter as it stands at the press and keeps its own copy, so later
// changes in the search or the period do not reach it. Exceptions are held back here for the same
// reason as in ShowRecord.
void ArchiveWindow::ShowSummary() {
  try {
    auto* window = new SummaryWindow(services_, CurrentFilter(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
    emit SummaryOpened(window);
  } catch (const std::exception&) {
    LogCaughtException(lcUi(), "showing the summary");
  }
}

void ArchiveWindow::Tell(const QString& text) {
  services_.messages.Ask(this, QMessageBox::Information, text, QMessageBox::Ok);
}

}  // namespace kestrova
