// TForm2, the report header dialog: its face, what a showing fills in, what
// "ОК", "Изменить", "Отмена" and the close box store, the Enter path, and the
// template command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <iterator>

#include "about/DocumentOpener.h"
#include "dialogs/Nabor1.h"
#include "documents/Regional.h"
#include "support/Recorders.h"
#include "support/TempFolder.h"

namespace kestrova::reportuitest {
namespace {

using abouttest::RecordingMessageBoxes;
using abouttest::RecordingShell;
using kestrova::test::TempFolder;
using kestrova::test::WriteBytes;

// The single-digit minute and second make the dialog's labels show their zero padding: this moment
// must read 15.03.2024 and 14:05:09.
const QDateTime kOpened(QDate(2024, 3, 15), QTime(14, 5, 9));

// The dialog works on header_ itself, so a test clicks a button and then reads in header_ what was
// stored. Message boxes and the opening of documents go to recorders, so nothing waits for an
// operator.
class Nabor1Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pinned before the dialog exists, so that the expected date and time texts do not depend on
    // the machine's own regional settings.
    PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia));
    // Each field gets a different text, so that two fields mixed up would show. The blanks around
    // the extra text reveal any trimming, and a decision other than the blank one lets a test tell
    // "reset" from "left alone".
    header_.VehicleNumber = QStringLiteral("В456ВВ");
    header_.Owner = QStringLiteral("Петров");
    header_.Make = QStringLiteral("КАМАЗ");
    header_.Extra = QStringLiteral(" x ");
    header_.Vin = QStringLiteral("XTC53215");
    header_.Decision = QStringLiteral("ГОДЕН");
    dialog_ = new TForm2(header_, documents_, &mainWindow_, [] { return kOpened; });
    // The recorders note whether this widget is visible at the moment they are called, which is
    // how a test can prove that the dialog had closed before a question came.
    messages_.watched = dialog_;
    shell_.watched = dialog_;
  }

  template <typename T>
  T* Child(const char* name) const {
    T* child = dialog_->findChild<T*>(QLatin1String(name));
    // An ASSERT cannot stand in a function that returns a value, so a missing child is reported
    // here by name and the null goes back to the caller.
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // Qt reports a focus widget only for the active window, so the focus checks and key presses need
  // the wait. A failed ASSERT leaves this helper only, not the test that called it.
  void ShowActive() {
    dialog_->show();
    QApplication::setActiveWindow(dialog_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_));
  }

  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

  void Type(const char* field, const QString& text) {
    // Cyrillic has no key of its own in QTest: the text goes in as typed text
    // would, within the field's maximum length.
    QLineEdit* edit = Child<QLineEdit>(field);
    // Emptied first, because insert adds at the cursor and would otherwise join the new text to
    // what the showing filled in.
    edit->clear();
    edit->insert(text);
  }

  TempFolder folder_;
  RecordingShell shell_;
  RecordingMessageBoxes messages_;
  // Built from the folder and both recorders, so it must stay declared below them: members are
  // initialised in the order of declaration.
  DocumentOpener documents_{folder_.Path(), shell_, messages_};
  TReportHeader header_;
  // Declared after the header and the opener so that it is destroyed before them, and the dialog
  // it owns goes while both still exist.
  QWidget mainWindow_;
  TForm2* dialog_ = nullptr;  // owned by the main window
};

TEST_F(Nabor1Fixture, HasTheFaceOfTheDesign) {
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Оформление данных"));
  // Equal minimum and maximum sizes mean that the dialog cannot be resized.
  EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());
  EXPECT_FALSE(dialog_->windowFlags() & Qt::WindowMinimizeButtonHint);

  struct Field {
    const char* name;
    int maxLength;
  };
  for (const Field& field :
       {Field{"Edit3", 64}, Field{"Edit8", 64}, Field{"Edit1", 15}, Field{"Edit9", 15},
        Field{"Edit6", 15}, Field{"Edit2", 15}, Field{"Edit7", 15}}) {
    SCOPED_TRACE(field.name);
    QLineEdit* edit = Child<QLineEdit>(field.name);
    EXPECT_EQ(edit->maxLength(), field.maxLength);
    EXPECT_TRUE(edit->font().fixedPitch());
  }

  QStringList labels;
  // As shown: a mnemonic's mark underlines its letter and is not shown.
  for (const QLabel* label : dialog_->findChildren<QLabel*>()) {
    labels << QString(label->text()).remove(QLatin1Char('&'));
  }
  // The list is searched for whole, exact texts, so the runs of blanks count as part of each
  // label.
  for (const char16_t* text :
       {u"Организация:", u"(#1)", u"(#2)", u"№ автомобиля:         (#3)",
        u"    VIN                              (#B)", u"Марка:                           (#4)",
        u"Владелец:                   (#5)", u"Дополнительно:       (#6)", u"Решение:    (#9)",
        u"Дата:  (#7)", u"Время: (#8)",
        u"Св.ускор.: (#0) ;    Макс.обор.: (#A) ;   Нормы:  (#C)"}) {
    EXPECT_TRUE(labels.contains(QString::fromUtf16(text)))
        << QString::fromUtf16(text).toStdString();
  }

  QListWidget* decisions = Child<QListWidget>("ListBox1");
  // Must end the test on failure, since item(3) is null in a shorter list. The two middle rows are
  // covered by the test that stores each decision.
  ASSERT_EQ(decisions->count(), 4);
  EXPECT_EQ(decisions->item(0)->text(), QStringLiteral("____________"));
  EXPECT_EQ(decisions->item(3)->text(), QStringLiteral("НА ДОРАБОТКУ"));
  EXPECT_TRUE(decisions->font().fixedPitch());

  const std::pair<const char*, const char16_t*> buttons[] = {{"Button2", u"ОК"},
                                                             {"Button1", u"Отмена"},
                                                             {"Button3", u"Изменить"},
                                                             {"BitBtn9", u"Редактировать шаблон"}};
  for (const auto& [name, caption] : buttons) {
    EXPECT_EQ(Child<QPushButton>(name)->text(), QString::fromUtf16(caption));
  }
}

TEST_F(Nabor1Fixture, TabGoesThroughTheFieldsInTheDesignedOrder) {
  const char* const order[] = {"Edit1",   "Edit9",   "Edit6",   "Edit2", "Edit7", "ListBox1",
                               "Button2", "Button1", "Button3", "Edit3", "Edit8", "BitBtn9"};
  QWidget* widget = Child<QWidget>(order[0]);
  for (size_t i = 1; i < std::size(order); ++i) {
    // The focus chain also holds widgets that take no focus, such as labels; these are stepped
    // over. It holds disabled widgets too, so the organisation lines keep their place in the order
    // even while locked.
    widget = widget->nextInFocusChain();
    while (widget->focusPolicy() == Qt::NoFocus) widget = widget->nextInFocusChain();
    EXPECT_EQ(widget->objectName(), QLatin1String(order[i]));
  }
}

TEST_F(Nabor1Fixture, ShowingFillsTheFieldsAndLocksTheOrganisationLines) {
  ShowActive();
  EXPECT_EQ(Child<QLineEdit>("Edit1")->text(), QStringLiteral("В456ВВ"));
  EXPECT_EQ(Child<QLineEdit>("Edit2")->text(), QStringLiteral("Петров"));
  EXPECT_EQ(Child<QLineEdit>("Edit6")->text(), QStringLiteral("КАМАЗ"));
  EXPECT_EQ(Child<QLineEdit>("Edit7")->text(), QStringLiteral(" x "));
  EXPECT_EQ(Child<QLineEdit>("Edit9")->text(), QStringLiteral("XTC53215"));
  EXPECT_EQ(Child<QLineEdit>("Edit3")->text(), header_.OrgLine1);
  EXPECT_FALSE(Child<QLineEdit>("Edit3")->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>("Edit8")->isEnabled());
  // The header holds "ГОДЕН", yet the first row is chosen: a showing does not select the stored
  // decision.
  EXPECT_EQ(Child<QListWidget>("ListBox1")->currentRow(), 0);
  EXPECT_EQ(Child<QLabel>("Label10")->text(), QStringLiteral("15.03.2024"));
  EXPECT_EQ(Child<QLabel>("Label11")->text(), QStringLiteral("14:05:09"));
  EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>("Edit1"));
}

// Follows from the list starting at its first row: confirming without a choice replaces the stored
// "ГОДЕН" by the blank decision.
TEST_F(Nabor1Fixture, OkAtOnceResetsTheDecision) {
  ShowActive();
  Click("Button2");
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(header_.Decision, QStringLiteral("________"));
  EXPECT_FALSE(header_.OrgLinesChanged);
}

TEST_F(Nabor1Fixture, OkStoresTheChosenDecision) {
  // The blank decision is stored as a shorter run of underscores than the list shows in its first
  // row, so the row's text cannot simply be copied.
  const std::pair<int, const char16_t*> choices[] = {
      {0, u"________"}, {1, u"ГОДЕН"}, {2, u"НЕ ГОДЕН"}, {3, u"НА ДОРАБОТКУ"}};
  // One dialog serves all four rounds; each showing reopens it after the "ОК" of the round before.
  for (const auto& [row, decision] : choices) {
    ShowActive();
    Child<QListWidget>("ListBox1")->setCurrentRow(row);
    Click("Button2");
    EXPECT_EQ(header_.Decision, QString::fromUtf16(decision));
  }
}

TEST_F(Nabor1Fixture, OkStoresTheTypedFieldsAsTyped) {
  ShowActive();
  Type("Edit1", QStringLiteral("  А123АА "));
  Type("Edit2", QStringLiteral("Иванов "));
  Type("Edit7", QStringLiteral(" x "));
  Type("Edit9", QStringLiteral(" VIN1 "));
  Click("Button2");
  EXPECT_EQ(header_.VehicleNumber, QStringLiteral("  А123АА "));
  EXPECT_EQ(header_.Owner, QStringLiteral("Иванов "));
  // The main window trims number, make and owner when the dialog has closed;
  // the extra text and the VIN keep their blanks.
  TrimHeaderFields(header_);
  EXPECT_EQ(header_.VehicleNumber, QStringLiteral("А123АА"));
  EXPECT_EQ(header_.Owner, QStringLiteral("Иванов"));
  EXPECT_EQ(header_.Extra, QStringLiteral(" x "));
  EXPECT_EQ(header_.Vin, QStringLiteral(" VIN1 "));
}

TEST_F(Nabor1Fixture, ChangeThenCancelMarksTheLinesWithoutChangingThem) {
  const TReportHeader before = header_;
  ShowActive();
  Click("Button3");
  EXPECT_TRUE(Child<QLineEdit>("Edit3")->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>("Edit3"));
  Type("Edit3", QStringLiteral("ООО Другое"));
  Type("Edit1", QStringLiteral("Х999ХХ"));
  Click("Button1");
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  // The mark is set by "Изменить" and survives "Отмена", though the line's text does not change.
  // It is the same mark the main window's exit test sets before it expects the lines in their
  // file.
  EXPECT_TRUE(header_.OrgLinesChanged);
  EXPECT_EQ(header_.OrgLine1, before.OrgLine1);
  EXPECT_EQ(header_.VehicleNumber, before.VehicleNumber);
  EXPECT_EQ(header_.Decision, before.Decision);
}

TEST_F(Nabor1Fixture, ChangeThenOkStoresTheOrganisationLines) {
  ShowActive();
  Click("Button3");
  // Six letters more than the field's maximum of 64, so the stored line must come out cut to 64.
  Type("Edit3", QString(70, u'Щ'));
  Type("Edit8", QStringLiteral("  www.example.org"));
  Click("Button2");
  EXPECT_TRUE(header_.OrgLinesChanged);
  EXPECT_EQ(header_.OrgLine1, QString(64, u'Щ'));
  EXPECT_EQ(header_.OrgLine2, QStringLiteral("  www.example.org"));
}

TEST_F(Nabor1Fixture, CloseBoxStoresNothingAndTheNextShowingForgetsTheTyping) {
  ShowActive();
  Type("Edit1", QStringLiteral("Х999ХХ"));
  dialog_->close();
  EXPECT_EQ(header_.VehicleNumber, QStringLiteral("В456ВВ"));
  // Unlike "ОК", which would have reset it, the close box leaves the stored decision alone.
  EXPECT_EQ(header_.Decision, QStringLiteral("ГОДЕН"));
  ShowActive();
  EXPECT_EQ(Child<QLineEdit>("Edit1")->text(), QStringLiteral("В456ВВ"));
}

struct EnterCase {
  const char* from;
  const char* to;
};
void PrintTo(const EnterCase& c, std::ostream* out) { *out << c.from << " to " << c.to; }

class Nabor1Enter : public Nabor1Fixture, public ::testing::WithParamInterface<EnterCase> {};

// Takes one step of the path per case. The dialog must still be visible afterwards, because a
// Return that reached a dialog's default button would close it.
TEST_P(Nabor1Enter, MovesTheFocusAlongTheDesignedPath) {
  ShowActive();
  Click("Button3");  // the organisation lines take part only once unlocked
  QWidget* from = Child<QWidget>(GetParam().from);
  from->setFocus();
  QTest::keyClick(from, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(GetParam().to));
  EXPECT_TRUE(dialog_->isVisible());
}

// The Enter path is not the Tab order: Tab goes from Edit1 to Edit9, Enter from Edit1 to Edit6.
// Edit9 and Edit7 both lead on to the decision list.
INSTANTIATE_TEST_SUITE_P(
    Fields, Nabor1Enter,
    ::testing::Values(EnterCase{"Edit3", "Edit8"}, EnterCase{"Edit8", "Button2"},
                      // The number skips the VIN field.
                      EnterCase{"Edit1", "Edit6"}, EnterCase{"Edit9", "ListBox1"},
                      EnterCase{"Edit6", "Edit2"}, EnterCase{"Edit2", "Edit7"},
                      EnterCase{"Edit7", "ListBox1"}, EnterCase{"ListBox1", "Button2"}));

TEST_F(Nabor1Fixture, EnterAlongThePathEndsByConfirming) {
  ShowActive();
  Type("Edit1", QString());
  // Latin characters have keys in QTest, so this number goes in by real key presses, into the
  // field just emptied.
  QTest::keyClicks(Child<QLineEdit>("Edit1"), QStringLiteral("A-1"));
  // Five presses lead from Edit1 through Edit6, Edit2, Edit7 and ListBox1 to Button2. The focus
  // widget is asked for anew each time, since every press moves it; the sixth press, below,
  // confirms.
  for (int field = 0; field < 5; ++field) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>("Button2"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(header_.VehicleNumber, QStringLiteral("A-1"));
}

TEST_F(Nabor1Fixture, EditTemplateClosesThenWarnsAboutAMissingTemplate) {
  ShowActive();
  Type("Edit1", QStringLiteral("Х999ХХ"));
  Click("BitBtn9");
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_EQ(header_.VehicleNumber, QStringLiteral("В456ВВ"));
  // Ends the test if nothing was asked, because the lines below index the first question.
  ASSERT_EQ(messages_.asked.size(), 1u);
  EXPECT_FALSE(messages_.asked[0].watchedWidgetVisible);
  // The dialog is already hidden by then, so the question belongs to the main window.
  EXPECT_EQ(messages_.asked[0].parent, &mainWindow_);
  // The two parts are joined without a separator, so the folder's path has to end with one.
  EXPECT_EQ(messages_.asked[0].text, QStringLiteral("Файл не найден :") + folder_.Path() +
                                         QStringLiteral("templatedef.txt"));
  EXPECT_EQ(messages_.asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_TRUE(shell_.opened.empty());
}

TEST_F(Nabor1Fixture, EditTemplateOpensTheTemplateWhateverItsLetterCase) {
  // The mixed-case name differs from the "templatedef.txt" of the warning, so on a case-sensitive
  // file system an exact lookup would miss it. The shell must receive the name as it stands on the
  // disk.
  WriteBytes(folder_.File(QStringLiteral("TemplateDef.txt")), "#1\r\n");
  // Run from the main menu: the dialog is not shown.
  dialog_->BitBtn9Click();
  EXPECT_TRUE(messages_.asked.empty());
  EXPECT_EQ(shell_.opened, std::vector<QString>{folder_.File(QStringLiteral("TemplateDef.txt"))});
}

}  // namespace
}  // namespace kestrova::reportuitest
