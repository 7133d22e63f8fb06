// The page "Архив" of the options dialog. Its settings live in their own text
// file, never in the settings record, and never hold a password.
#include "dialogs/ArchivePage.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/AccessibleNames.h"

namespace kestrova {
namespace {

// Bounds the port box together with kPortNotSet. The spin box clamps what Show passes it, so a
// stored 70000 would be shown, and read back, as 65535.
constexpr int kHighestPort = 65535;
// The port box's lowest value stands for "not set": libpq's 5432, or the
// service's port.
constexpr int kPortNotSet = 0;

// The label has no parent here; the layout it is put into gives it one. The field must already
// exist, since it is handed to NameByLabel at once.
QLabel* Caption(const QString& text, QWidget* field) {
  auto* caption = new QLabel(text);
  NameByLabel(caption, field);
  return caption;
}

QLineEdit* LineEdit(const char* objectName) {
  auto* field = new QLineEdit();
  field->setObjectName(QLatin1String(objectName));
  return field;
}

// Two fields on one row, the second with its caption beside it: the page
// has to fit the fixed options dialog.
QHBoxLayout* Pair(QWidget* first, const QString& secondCaption, QWidget* second,
                  int secondStretch) {
  // The first field always stretches. With secondStretch 0 the second keeps its natural width, as
  // the port box does; with 1 the two share the row, as database and user do.
  auto* row = new QHBoxLayout();
  row->addWidget(first, 1);
  row->addWidget(Caption(secondCaption, second));
  row->addWidget(second, secondStretch);
  return row;
}

FileDialogRequest RootCertificateRequest(const QString& current) {
  FileDialogRequest request;
  request.title = QStringLiteral("Корневой сертификат");
  request.filters = {{QStringLiteral("Сертификаты (*.crt, *.pem)"), QStringLiteral("*.crt;*.pem")},
                     {QStringLiteral("Все файлы (*.*)"), QStringLiteral("*")}};
  // With "/etc/ssl/root.crt" in the field the dialog is asked to start in "/etc/ssl" with
  // "root.crt" suggested. An empty field leaves both unset.
  if (!current.isEmpty()) {
    request.startFolder = QFileInfo(current).absolutePath();
    request.suggestedName = QFileInfo(current).fileName();
  }
  return request;
}

}  // namespace

// An unset port or TLS mode equals only another unset one, so "no port" and an explicit 5432 count
// as different. A field added to ArchiveSettings has to be added here too, or a change in it alone
// goes unnoticed.
bool SameArchiveSettings(const ArchiveSettings& a, const ArchiveSettings& b) {
  return a.engine == b.engine && a.host == b.host && a.port == b.port && a.database == b.database &&
         a.user == b.user && a.service == b.service && a.tlsMode == b.tlsMode &&
         a.rootCertificate == b.rootCertificate;
}

// Builds the widgets but fills in nothing: until Show runs, neither engine is checked, and
// Settings would report SQLite. The content gets its whole layout before the scroll area takes it
// over.
ArchivePage::ArchivePage(bool serverAvailable, FileDialogs& fileDialogs, QWidget* parent)
    : QWidget(parent), serverAvailable_(serverAvailable), fileDialogs_(fileDialogs) {
  setObjectName(QStringLiteral("TabSheet4"));
  auto* content = new QWidget();
  content->setObjectName(QStringLiteral("ArchiveFields"));
  auto* fields = new QVBoxLayout(content);
  fields->addWidget(BuildEngineChoice());
  fields->addLayout(BuildServerFields());
  fields->addWidget(BuildNote());
  fields->addStretch();
  BuildScrollArea(content);
}

QWidget* ArchivePage::BuildEngineChoice() {
  sqlite_ = new QRadioButton(QStringLiteral("Файл на этом компьютере (SQLite, Kestrova.db)"));
  sqlite_->setObjectName(QStringLiteral("ArchiveSqlite"));
  postgres_ = new QRadioButton(QStringLiteral("Сервер PostgreSQL станции"));
  postgres_->setObjectName(QStringLiteral("ArchivePostgres"));
  // Without a driver the server stays shown, but cannot be chosen.
  postgres_->setEnabled(serverAvailable_);
  // The layout makes both buttons children of this box, and radio buttons with the same parent
  // exclude each other.
  auto* where = new QGroupBox(QStringLiteral("Где хранить архив испытаний:"));
  where->setObjectName(QStringLiteral("ArchiveEngine"));
  auto* choices = new QVBoxLayout(where);
  choices->addWidget(sqlite_);
  choices->addWidget(postgres_);
  // One connection is enough, because choosing SQLite also switches this button off. The server
  // fields do not exist yet at this point, so neither button may be checked before
  // BuildServerFields has run: the slot would use null pointers.
  connect(postgres_, &QRadioButton::toggled, this, &ArchivePage::EnableServerFields);
  return where;
}

QLayout* ArchivePage::BuildServerFields() {
  host_ = LineEdit("ArchiveHost");
  port_ = new QSpinBox();
  port_->setObjectName(QStringLiteral("ArchivePort"));
  port_->setRange(kPortNotSet, kHighestPort);
  // Qt shows this text in place of the range's minimum, so it works only while kPortNotSet is the
  // lowest value.
  port_->setSpecialValueText(QStringLiteral("по умолчанию"));
  database_ = LineEdit("ArchiveDatabase");
  user_ = LineEdit("ArchiveUser");
  service_ = LineEdit("ArchiveService");
  tlsMode_ = new QComboBox();
  tlsMode_->setObjectName(QStringLiteral("ArchiveTlsMode"));
  // Each item carries its TlsMode as a number. Show finds the item by it and Settings casts it
  // back, so the order and wording of the items can change freely.
  tlsMode_->addItem(QStringLiteral("без шифрования (disable)"), static_cast<int>(TlsMode::Disable));
  tlsMode_->addItem(QStringLiteral("шифрование (require)"), static_cast<int>(TlsMode::Require));
  tlsMode_->addItem(QStringLiteral("шифрование и проверка сервера (verify-full)"),
                    static_cast<int>(TlsMode::VerifyFull));
  // A file that never named a mode leaves it to the service or to libpq.
  tlsMode_->setPlaceholderText(QStringLiteral("по умолчанию (prefer)"));

  // Comes before the form because it creates rootCertificate_, which the last row's caption needs.
  QLayout* certificateRow = BuildRootCertificateRow();
  auto* form = new QFormLayout();
  form->addRow(Caption(QStringLiteral("Сервер:"), host_),
               Pair(host_, QStringLiteral("Порт:"), port_, 0));
  form->addRow(Caption(QStringLiteral("База данных:"), database_),
               Pair(database_, QStringLiteral("Пользователь:"), user_, 1));
  form->addRow(Caption(QStringLiteral("Служба:"), service_), service_);
  form->addRow(Caption(QStringLiteral("Шифрование:"), tlsMode_), tlsMode_);
  form->addRow(Caption(QStringLiteral("Корневой сертификат:"), rootCertificate_), certificateRow);
  return form;
}

QLayout* ArchivePage::BuildRootCertificateRow() {
  rootCertificate_ = LineEdit("ArchiveRootCertificate");
  // Only the modes with TLS use the file: the empty field says so, and its
  // tool tip says what is checked.
  rootCertificate_->setPlaceholderText(QStringLiteral("для режимов require и verify-full"));
  const QString certificateUse = QStringLiteral(
      "По нему проверяется подпись сертификата сервера, а в режиме verify-full и имя сервера.");
  rootCertificate_->setToolTip(certificateUse);
  rootCertificate_->setAccessibleDescription(certificateUse);
  auto* choose = new QToolButton();
  choose->setText(QStringLiteral("..."));
  choose->setObjectName(QStringLiteral("ArchiveRootCertificateChoose"));
  // The visible text is only dots, so a screen reader needs a name that tells what the button
  // does.
  choose->setAccessibleName(QStringLiteral("Выбрать файл корневого сертификата"));
  chooseRootCertificate_ = choose;
  auto* row = new QHBoxLayout();
  row->addWidget(rootCertificate_);
  row->addWidget(choose);
  connect(choose, &QToolButton::clicked, this, &ArchivePage::ChooseRootCertificate);
  return row;
}

QLabel* ArchivePage::BuildNote() {
  QString noteText = QStringLiteral(
      "Пароль программа не хранит: PostgreSQL берёт его из своего файла паролей "
      "(pgpass) или файла служб. Служба, если она указана, заполняет пустые поля. "
      "Изменения вступают в силу при следующем запуске программы.");
  if (!serverAvailable_) {
    noteText += QStringLiteral("\nДрайвер PostgreSQL на этом компьютере не установлен.");
  }
  auto* note = new QLabel(noteText);
  note->setObjectName(QStringLiteral("ArchiveNote"));
  note->setWordWrap(true);
  return note;
}

// The dialog's size is fixed: where a larger font needs more room than the
// page has, the page scrolls rather than squeezing its fields. The content
// takes the page's own background, and the scroll area is no tab stop of
// its own (it follows the focus by itself).
void ArchivePage::BuildScrollArea(QWidget* content) {
  auto* scroll = new QScrollArea();
  scroll->setObjectName(QStringLiteral("ArchiveScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  // Lets the content grow to the page's width; otherwise it would stay at its own preferred size.
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  scroll->viewport()->setAutoFillBackground(false);
  // Has to follow setWidget, which switches the content's background filling on.
  content->setAutoFillBackground(false);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(scroll);
}

void ArchivePage::Show(const ArchiveSettings& settings) {
  (settings.engine == ArchiveEngine::PostgreSQL ? postgres_ : sqlite_)->setChecked(true);
  host_->setText(settings.host);
  // An unset port becomes 0, which the box shows as its special text and Settings turns back into
  // unset.
  port_->setValue(settings.port.value_or(kPortNotSet));
  database_->setText(settings.database);
  user_->setText(settings.user);
  service_->setText(settings.service);
  // Index -1 selects no item, so the placeholder appears. findData also gives -1 for a mode that
  // is not in the list.
  tlsMode_->setCurrentIndex(
      settings.tlsMode ? tlsMode_->findData(static_cast<int>(*settings.tlsMode)) : -1);
  rootCertificate_->setText(settings.rootCertificate);
  // Called directly because toggled fires only on a change: showing SQLite on a fresh page never
  // toggles postgres_, and the server fields would stay enabled.
  EnableServerFields();
}

ArchiveSettings ArchivePage::Settings() const {
  ArchiveSettings settings;
  // Reads the button even when it is disabled, so a server set earlier survives on a computer
  // without the driver.
  settings.engine = postgres_->isChecked() ? ArchiveEngine::PostgreSQL : ArchiveEngine::SQLite;
  settings.host = host_->text().trimmed();
  // Takes in a port that was typed but not yet confirmed by Enter or by leaving the box, so that
  // value() is current.
  port_->interpretText();
  if (port_->value() != kPortNotSet) settings.port = port_->value();
  settings.database = database_->text().trimmed();
  settings.user = user_->text().trimmed();
  settings.service = service_->text().trimmed();
  // No selected item leaves the mode unset, so a file that named none gets none from merely being
  // shown.
  if (tlsMode_->currentIndex() >= 0) {
    settings.tlsMode = static_cast<TlsMode>(tlsMode_->currentData().toInt());
  }
  settings.rootCertificate = rootCertificate_->text().trimmed();
  return settings;
}

// Only enables or disables; the texts stay, and Settings still reads them. Without a driver the
// fields stay disabled even when postgres_ is checked.
void ArchivePage::EnableServerFields() {
  const bool server = serverAvailable_ && postgres_->isChecked();
  // The casts give the list a single element type, which the braced loop range requires.
  for (QWidget* field : {static_cast<QWidget*>(host_), static_cast<QWidget*>(port_),
                         static_cast<QWidget*>(database_), static_cast<QWidget*>(user_),
                         static_cast<QWidget*>(service_), static_cast<QWidget*>(tlsMode_),
                         static_cast<QWidget*>(rootCertificate_), chooseRootCertificate_}) {
    field->setEnabled(server);
  }
}

void ArchivePage::ChooseRootCertificate() {
  const FileDialogAnswer answer =
      fileDialogs_.Ask(this, RootCertificateRequest(rootCertificate_->text().trimmed()));
  // A cancelled dialog carries no chosen file, and the field keeps its text.
  if (answer.chosen) rootCertificate_->setText(*answer.chosen);
}

}  // namespace kestrova
