// The page "Архив" of the options dialog. Its settings live in their own text
// file, never in the settings record, and never hold a password.
#include "windows/ArchivePage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrova {
namespace {

// A TCP port is a 16-bit number, so 65535 is the highest one the port box accepts.
constexpr int kHighestPort = 65535;

// The field is made without a parent. It gets one when the form's layout joins the page's layout,
// and the page then deletes it.
QLineEdit* AddField(QFormLayout* form, const char* objectName, const QString& caption) {
  auto* field = new QLineEdit();
  field->setObjectName(QLatin1String(objectName));
  form->addRow(caption, field);
  return field;
}

}  // namespace

// The server fields count even when both sides choose SQLite, and text compares case-sensitively:
// hosts "DB1" and "db1" make the settings differ.
bool SameArchiveSettings(const ArchiveSettings& a, const ArchiveSettings& b) {
  return a.engine == b.engine && a.host == b.host && a.port == b.port && a.database == b.database &&
         a.user == b.user;
}

ArchivePage::ArchivePage(bool serverAvailable, QWidget* parent)
    : QWidget(parent),
      serverAvailable_(serverAvailable),
      sqlite_(new QRadioButton(QStringLiteral("Файл на этом компьютере (SQLite, Kestrova.db)"))),
      postgres_(new QRadioButton(QStringLiteral("Сервер PostgreSQL станции"))),
      port_(new QSpinBox()) {
  setObjectName(QStringLiteral("TabSheet4"));
  sqlite_->setObjectName(QStringLiteral("ArchiveSqlite"));
  postgres_->setObjectName(QStringLiteral("ArchivePostgres"));

  auto* where = new QGroupBox(QStringLiteral("Где хранить архив испытаний:"));
  where->setObjectName(QStringLiteral("ArchiveEngine"));
  auto* choices = new QVBoxLayout(where);
  choices->addWidget(sqlite_);
  choices->addWidget(postgres_);

  auto* form = new QFormLayout();
  host_ = AddField(form, "ArchiveHost", QStringLiteral("Сервер:"));
  port_->setObjectName(QStringLiteral("ArchivePort"));
  // The spin box clamps what it is given to this range, so a stored port of 0 shows as 1 and
  // Settings() then returns 1.
  port_->setRange(1, kHighestPort);
  form->addRow(QStringLiteral("Порт:"), port_);
  database_ = AddField(form, "ArchiveDatabase", QStringLiteral("База данных:"));
  user_ = AddField(form, "ArchiveUser", QStringLiteral("Пользователь:"));

  QString noteText = QStringLiteral(
      "Пароль программа не хранит: PostgreSQL берёт его из своего файла паролей "
      "(pgpass) или файла служб.\nИзменения вступают в силу при следующем запуске программы.");
  // Only the button is disabled here; EnableServerFields tests the same flag, so the server fields
  // stay disabled even if PostgreSQL is the stored choice.
  if (!serverAvailable_) {
    postgres_->setEnabled(false);
    noteText += QStringLiteral("\nДрайвер PostgreSQL на этом компьютере не установлен.");
  }
  auto* note = new QLabel(noteText);
  note->setObjectName(QStringLiteral("ArchiveNote"));
  note->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(where);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addStretch();

  // The two radio buttons share the group box as parent and so exclude each other; watching this
  // one catches a change in either direction.
  connect(postgres_, &QRadioButton::toggled, this, &ArchivePage::EnableServerFields);
}

// A disabled button can still be checked from code. A stored PostgreSQL choice therefore survives
// Show() and Settings() on a computer without the driver, unless the operator picks SQLite.
void ArchivePage::Show(const ArchiveSettings& settings) {
  (settings.engine == ArchiveEngine::PostgreSQL ? postgres_ : sqlite_)->setChecked(true);
  host_->setText(settings.host);
  port_->setValue(settings.port);
  database_->setText(settings.database);
  user_->setText(settings.user);
  // A button that already has the wanted state emits no toggled signal, so the fields are brought
  // into line here as well.
  EnableServerFields();
}

ArchiveSettings ArchivePage::Settings() const {
  ArchiveSettings settings;
  settings.engine = postgres_->isChecked() ? ArchiveEngine::PostgreSQL : ArchiveEngine::SQLite;
  settings.host = host_->text().trimmed();
  // Digits still being typed may not have become the box's value yet; this takes them in before
  // value() is read.
  port_->interpretText();
  settings.port = port_->value();
  settings.database = database_->text().trimmed();
  settings.user = user_->text().trimmed();
  return settings;
}

void ArchivePage::EnableServerFields() {
  const bool server = serverAvailable_ && postgres_->isChecked();
  for (QWidget* field : {static_cast<QWidget*>(host_), static_cast<QWidget*>(port_),
                         static_cast<QWidget*>(database_), static_cast<QWidget*>(user_)}) {
    field->setEnabled(server);
  }
}

}  // namespace kestrova
