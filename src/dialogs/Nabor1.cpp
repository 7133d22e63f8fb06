// TForm2 "Оформление данных": the report header dialog, where the operator
// types the organisation lines, the vehicle data and the decision.
#include "dialogs/Nabor1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <iterator>

#include "about/DocumentOpener.h"
#include "documents/ProgramFolder.h"
#include "documents/Regional.h"
#include "printing/MonospacedFont.h"
#include "widgets/AccessibleNames.h"
#include "widgets/DialogFrame.h"

namespace kestrova {

namespace {

constexpr QSize kClientSize{620, 322};
constexpr int kOrgLineLength = 64;  // characters
constexpr int kFieldLength = 15;    // characters
constexpr int kFieldLeft = 200;
constexpr int kFieldWidth = 150;
constexpr int kRowHeight = 22;
constexpr int kFirstVehicleRow = 92;
constexpr int kRowPitch = 30;

// Looked up without regard to letter case, so "TemplateDef.txt" is found.
const QString kTemplateToEdit = QStringLiteral("templatedef.txt");

const QString kDecisions[] = {kNoDecisionShown, kDecisionFit, kDecisionUnfit, kDecisionRework};

QLabel* AddLabel(QWidget* parent, const char* objectName, const QString& text, QPoint at) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(objectName));
  label->move(at);
  label->adjustSize();
  return label;
}

QLineEdit* AddField(QWidget* parent, const char* objectName, int maxLength, const QRect& at) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QLatin1String(objectName));
  field->setMaxLength(maxLength);
  field->setGeometry(at);
  QFont font = MonospacedFont(kDialogFontFamily);
  font.setPointSize(parent->font().pointSize());
  field->setFont(font);
  return field;
}

bool IsEnterKey(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

TForm2::TForm2(TReportHeader& header, const DocumentOpener& documents, QWidget* parent, Clock clock)
    : QDialog(parent), header_(header), documents_(documents), clock_(std::move(clock)) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Оформление данных"));
  MakeFixedDialog(*this, kClientSize);
  BuildOrganisationLines();
  BuildVehicleFields();
  BuildDecisionAndMoment();
  BuildButtons();
  SetTabOrder();
  SetEnterOrder();
}

void TForm2::BuildOrganisationLines() {
  QLabel* caption = AddLabel(this, "Label1", QStringLiteral("&Организация:"), {8, 8});
  Edit3 = AddField(this, "Edit3", kOrgLineLength, {8, 26, 480, kRowHeight});
  AddLabel(this, "Label2", QStringLiteral("(#1)"), {494, 30});
  Edit8 = AddField(this, "Edit8", kOrgLineLength, {8, 52, 480, kRowHeight});
  AddLabel(this, "Label3", QStringLiteral("(#2)"), {494, 56});
  NameByLabel(caption, Edit3);
  Edit3->setAccessibleName(NameFromCaption(caption->text()) + QStringLiteral(", строка 1"));
  Edit8->setAccessibleName(NameFromCaption(caption->text()) + QStringLiteral(", строка 2"));
}

void TForm2::BuildVehicleFields() {
  struct Row {
    const char* label;
    const char16_t* caption;
    const char* field;
    QLineEdit* TForm2::*member;
  };
  // Each mnemonic (after "&") is a letter no other label of the dialog uses.
  const Row rows[] = {
      {"Label4", u"№ &автомобиля:         (#3)", "Edit1", &TForm2::Edit1},
      {"Label5", u"    &VIN                              (#B)", "Edit9", &TForm2::Edit9},
      {"Label6", u"&Марка:                           (#4)", "Edit6", &TForm2::Edit6},
      {"Label7", u"&Владелец:                   (#5)", "Edit2", &TForm2::Edit2},
      {"Label8", u"&Дополнительно:       (#6)", "Edit7", &TForm2::Edit7},
  };
  int top = kFirstVehicleRow;
  for (const Row& row : rows) {
    QLabel* label = AddLabel(this, row.label, QString::fromUtf16(row.caption), {8, top + 3});
    this->*row.member =
        AddField(this, row.field, kFieldLength, {kFieldLeft, top, kFieldWidth, kRowHeight});
    NameByLabel(label, this->*row.member);
    top += kRowPitch;
  }
}

void TForm2::BuildDecisionAndMoment() {
  QLabel* decision = AddLabel(this, "Label9", QStringLiteral("&Решение:    (#9)"), {372, 92});
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setGeometry(372, 110, 150, 80);
  QFont font = MonospacedFont(kDialogFontFamily);
  font.setPointSize(this->font().pointSize());
  ListBox1->setFont(font);
  for (const QString& word : kDecisions) ListBox1->addItem(word);
  NameByLabel(decision, ListBox1);

  AddLabel(this, "Label12", QStringLiteral("Дата:  (#7)"), {372, 200});
  Label10 = AddLabel(this, "Label10", QString(), {460, 200});
  AddLabel(this, "Label13", QStringLiteral("Время: (#8)"), {372, 222});
  Label11 = AddLabel(this, "Label11", QString(), {460, 222});

  AddLabel(this, "Label14",
           QStringLiteral("Св.ускор.: (#0) ;    Макс.обор.: (#A) ;   Нормы:  (#C)"), {8, 250});
}

void TForm2::BuildButtons() {
  // The Enter path ends on OK, and Enter on a focused button clicks it.
  Button2 =
      AddButton(this, "Button2", QStringLiteral("ОК"), {8, 282, 90, 30}, EnterClicks::WhenFocused);
  Button1 = AddButton(this, "Button1", QStringLiteral("Отмена"), {106, 282, 90, 30},
                      EnterClicks::WhenFocused);
  Button3 = AddButton(this, "Button3", QStringLiteral("Изменить"), {530, 38, 82, 28},
                      EnterClicks::WhenFocused);
  BitBtn9 = AddButton(this, "BitBtn9", QStringLiteral("Редактировать шаблон"), {402, 282, 210, 30},
                      EnterClicks::WhenFocused);
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
  connect(BitBtn9, &QPushButton::clicked, this, &TForm2::BitBtn9Click);
}

void TForm2::SetTabOrder() {
  QWidget* const order[] = {Edit1,   Edit9,   Edit6,   Edit2, Edit7, ListBox1,
                            Button2, Button1, Button3, Edit3, Edit8, BitBtn9};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// The VIN field is left out of the Enter path on purpose: it is filled for few
// vehicles, and the number leads straight on to the make.
void TForm2::SetEnterOrder() {
  enterOrder_ = {{Edit3, Edit8}, {Edit8, Button2}, {Edit1, Edit6},    {Edit9, ListBox1},
                 {Edit6, Edit2}, {Edit2, Edit7},   {Edit7, ListBox1}, {ListBox1, Button2}};
  for (const auto& [from, to] : enterOrder_) from->installEventFilter(this);
}

void TForm2::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
  CenterOnScreen(*this);
}

void TForm2::ResetDecision() { ListBox1->setCurrentRow(0); }

void TForm2::FormShow() {
  // Whatever the header holds, the list starts at "no decision": a dialog
  // confirmed at once records no decision.
  ListBox1->setCurrentRow(0);
  Edit1->setText(header_.VehicleNumber);
  Edit2->setText(header_.Owner);
  Edit6->setText(header_.Make);
  Edit7->setText(header_.Extra);
  Edit9->setText(header_.Vin);
  Edit3->setText(header_.OrgLine1);
  Edit8->setText(header_.OrgLine2);
  Edit3->setEnabled(false);
  Edit8->setEnabled(false);
  // Taken once: the labels show when the dialog was opened.
  const QDateTime opened = clock_();
  Label10->setText(FormatShortDate(opened.date()));
  Label10->adjustSize();
  Label11->setText(FormatLongTime(opened.time()));
  Label11->adjustSize();
  Edit1->setFocus();
}

void TForm2::Button2Click() {
  header_.VehicleNumber = Edit1->text();
  header_.Owner = Edit2->text();
  header_.Make = Edit6->text();
  header_.Extra = Edit7->text();
  header_.Vin = Edit9->text();
  if (Edit3->isEnabled()) {
    header_.OrgLinesChanged = true;
    header_.OrgLine1 = Edit3->text().left(kOrgLineLength);
    header_.OrgLine2 = Edit8->text().left(kOrgLineLength);
  }
  const int decision = ListBox1->currentRow();
  if (decision == 0) {
    header_.Decision = kNoDecision;
  } else if (decision > 0) {
    header_.Decision = ListBox1->item(decision)->text();
  }
  accept();
}

void TForm2::Button1Click() { reject(); }

// The lines count as changed from here on: they are written at exit even when
// the dialog is then cancelled.
void TForm2::Button3Click() {
  Edit3->setEnabled(true);
  Edit8->setEnabled(true);
  header_.OrgLinesChanged = true;
  Edit3->setFocus();
}

void TForm2::BitBtn9Click() {
  reject();
  documents_.OpenFile(ProgramFilePath(documents_.ProgramFolder(), kTemplateToEdit), parentWidget());
}

// Enter is taken on its release, as the fields expect, and its press never
// reaches the dialog, which would otherwise click a default button.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
    return QDialog::eventFilter(watched, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  if (!IsEnterKey(key)) return QDialog::eventFilter(watched, event);
  if (type == QEvent::KeyRelease && !key->isAutoRepeat()) {
    for (const auto& [from, to] : enterOrder_) {
      if (from != watched) continue;
      to->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
  return true;
}

}  // namespace kestrova
