// TForm3 "Нормы": the norms dialog, where the operator picks the norms line
// from the list in "norma.txt", types one, or adds a line to the list.
#include "dialogs/Kateg.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "about/DocumentOpener.h"
#include "documents/Norms.h"
#include "documents/ProgramFolder.h"
#include "widgets/AccessibleNames.h"
#include "widgets/DialogFrame.h"

namespace kestrova {

namespace {

constexpr QSize kClientSize{460, 300};

}  // namespace

TForm3::TForm3(int32_t& normIndex, QLineEdit& normsField, const DocumentOpener& documents,
               QWidget* parent)
    : QDialog(parent), normIndex_(normIndex), normsField_(normsField), documents_(documents) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("Нормы"));
  MakeFixedDialog(*this, kClientSize);

  auto* hint =
      new QLabel(QStringLiteral("Выделите одну из строк или наберите текст в окне."), this);
  hint->setObjectName(QStringLiteral("Label1"));
  hint->move(8, 8);
  hint->adjustSize();

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setGeometry(8, 30, 444, 150);
  // A click on the line already selected copies it again, over whatever was
  // typed since.
  connect(ListBox1, &QListWidget::currentRowChanged, this, &TForm3::ListBox1Click);
  connect(ListBox1, &QListWidget::itemClicked, this, &TForm3::ListBox1Click);
  // The hint above the list is a sentence, not a caption: it describes the
  // list, which is named by what it holds.
  ListBox1->setAccessibleName(windowTitle());
  ListBox1->setAccessibleDescription(hint->text());

  auto* caption = new QLabel(QStringLiteral("&Набор:"), this);
  caption->setObjectName(QStringLiteral("Label2"));
  caption->move(8, 194);
  caption->adjustSize();
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(60, 190, 392, 24);
  NameByLabel(caption, Edit1);

  BitBtn1 = AddButton(this, "BitBtn1", QStringLiteral("Редактировать нормы"), {8, 230, 170, 30});
  Button1 = AddButton(this, "Button1", QStringLiteral("Добавить"), {186, 230, 84, 30});
  Button2 = AddButton(this, "Button2", QStringLiteral("Отмена"), {278, 230, 84, 30});
  Button3 = AddButton(this, "Button3", QStringLiteral("ОК"), {370, 230, 82, 30});
  connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
}

void TForm3::LoadNormsList() {
  ::kestrova::LoadNormsList(normsList_, normIndex_, documents_.ProgramFolder());
  const QSignalBlocker quiet(ListBox1);
  ListBox1->clear();
  ListBox1->addItems(normsList_);
  SelectLine(normIndex_);
}

// Selecting from here is not the operator's choice: the typing line is left
// as it is.
void TForm3::SelectLine(int index) {
  const QSignalBlocker quiet(ListBox1);
  ListBox1->setCurrentRow(index);
}

void TForm3::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
  CenterOnScreen(*this);
}

void TForm3::FormShow() {
  LoadNormsList();
  Edit1->setText(normsField_.text());
}

void TForm3::ListBox1Click() {
  if (QListWidgetItem* line = ListBox1->currentItem()) Edit1->setText(line->text());
}

bool TForm3::TypingLineHasText() const { return !Edit1->text().trimmed().isEmpty(); }

void TForm3::Button3Click() {
  // The list offers no way to leave it without a line; should it happen, the
  // norms line and its index stay as they were.
  const int selected = ListBox1->currentRow();
  if (selected >= 0) normIndex_ = selected;
  if (TypingLineHasText()) {
    normsField_.setText(Edit1->text());
  } else if (selected >= 0) {
    normsField_.setText(normsList_.value(selected));
  }
  accept();
}

void TForm3::Button2Click() { reject(); }

void TForm3::Button1Click() {
  if (!TypingLineHasText()) return;
  normsList_.append(Edit1->text());
  {
    const QSignalBlocker quiet(ListBox1);
    ListBox1->addItem(Edit1->text());
  }
  SelectLine(normsList_.size() - 1);
  SaveNormsList(normsList_, documents_.ProgramFolder());
}

void TForm3::BitBtn1Click() {
  reject();
  documents_.OpenFile(ProgramFilePath(documents_.ProgramFolder(), kNormsFileName), parentWidget());
}

}  // namespace kestrova
