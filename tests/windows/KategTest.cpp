// TForm3, the norms dialog: loading the list at each showing, the typing
// line, "ОК" with and without typed text, "Добавить", "Отмена" and the
// command that opens "norma.txt".
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "about/DocumentOpener.h"
#include "dialogs/Kateg.h"
#include "documents/Norms.h"
#include "documents/TextFile.h"
#include "support/Recorders.h"
#include "support/TempFolder.h"

namespace kestrova::reportuitest {
namespace {

using abouttest::RecordingMessageBoxes;
using abouttest::RecordingShell;
using kestrova::test::TempFolder;

const QStringList kThreeLines = {QStringLiteral("    по ГОСТ без наддува:   2,5  м-1"),
                                 QStringLiteral("    по ГОСТ с наддувом:    3,0  м-1"),
                                 QStringLiteral("    Евро-1:   1,5  м-1")};
// The main window's norms line as the operator typed it there.
const QString kHandTyped = QStringLiteral("  набрано вручную ");

class KategFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    normsField_.setText(kHandTyped);
    dialog_ = new TForm3(normIndex_, normsField_, documents_, &mainWindow_);
    messages_.watched = dialog_;
  }

  // The ASSERT leaves only this helper when it fails; the calling test goes on.
  void WriteNorms(const QStringList& lines) {
    ASSERT_EQ(WriteTextFile(NormsFile(), lines), WriteOutcome::Written);
  }
  QString NormsFile() const { return folder_.File(kNormsFileName); }
  // A file that cannot be read counts as an empty list, so the comparison fails instead of reading
  // an empty optional.
  QStringList NormsOnDisk() const { return ReadTextFile(NormsFile()).value_or(QStringList()); }

  template <typename T>
  T* Child(const char* name) const {
    // The search goes by type and object name, so the dialog must keep these object names even if
    // its own members are renamed.
    T* child = dialog_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QListWidget* List() const { return Child<QListWidget>("ListBox1"); }
  QLineEdit* TypingLine() const { return Child<QLineEdit>("Edit1"); }
  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
  void Retype(const QString& text) {
    // insert() adds at the cursor, so without clearing first the new text would be joined to the
    // old.
    TypingLine()->clear();
    TypingLine()->insert(text);
  }

  TempFolder folder_;
  RecordingShell shell_;
  RecordingMessageBoxes messages_;
  // Built from the folder, shell and message recorder, so those three must be declared above it.
  DocumentOpener documents_{folder_.Path(), shell_, messages_};
  int32_t normIndex_ = 0;
  QLineEdit normsField_;
  // Declared after everything the dialog was given: members are destroyed in reverse order, so the
  // dialog goes with its parent while the field, the index and the opener still exist.
  QWidget mainWindow_;
  TForm3* dialog_ = nullptr;  // owned by the main window
};

TEST_F(KategFixture, HasTheFaceOfTheDesign) {
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Нормы"));
  // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
  EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());
  EXPECT_EQ(Child<QLabel>("Label1")->text(),
            QStringLiteral("Выделите одну из строк или наберите текст в окне."));
  // As shown: the mnemonic's mark underlines its letter and is not shown.
  EXPECT_EQ(Child<QLabel>("Label2")->text(), QStringLiteral("&Набор:"));
  const std::pair<const char*, const char16_t*> buttons[] = {{"BitBtn1", u"Редактировать нормы"},
                                                             {"Button1", u"Добавить"},
                                                             {"Button2", u"Отмена"},
                                                             {"Button3", u"ОК"}};
  for (const auto& [name, caption] : buttons) {
    EXPECT_EQ(Child<QPushButton>(name)->text(), QString::fromUtf16(caption));
  }
}

TEST_F(KategFixture, ShowingLoadsTheListSelectsNormIndexAndKeepsTheNormsLine) {
  WriteNorms(kThreeLines);
  normIndex_ = 2;
  dialog_->show();
  ASSERT_EQ(List()->count(), 3);
  EXPECT_EQ(List()->item(2)->text(), kThreeLines[2]);
  EXPECT_EQ(List()->currentRow(), 2);
  EXPECT_EQ(TypingLine()->text(), kHandTyped);
}

TEST_F(KategFixture, FirstShowingWithoutAFileWritesTheDefaults) {
  // Index 5 lies beyond the two default lines, so showing the dialog must bring it back to 0 in
  // the caller's variable too, not just in the list.
  normIndex_ = 5;
  dialog_->show();
  const QStringList defaults = {kDefaultNormsLine1, kDefaultNormsLine2};
  EXPECT_EQ(NormsOnDisk(), defaults);
  EXPECT_EQ(dialog_->NormsList(), defaults);
  EXPECT_EQ(normIndex_, 0);
  EXPECT_EQ(List()->currentRow(), 0);
}

// The dialog's buttons by what they do.
constexpr const char* kAddButton = "Button1";
constexpr const char* kCancelButton = "Button2";
constexpr const char* kOkButton = "Button3";

// One thing the operator does in the dialog, or one look at it on the way.
struct NormsDialogStep {
  enum Kind {
    kTypeOver,
    kClickLine,
    kChooseLine,
    kPress,
    kCloseWindow,
    kTypingLineReads,
    kListHolds
  };
  Kind kind;
  QString text = {};  // typed, or read in the typing line
  int line = -1;      // clicked or chosen, or the line the list has selected
  const char* button = nullptr;
  QStringList lines = {};  // the list's lines, the same in "norma.txt"
};

// Whatever the typing line held is replaced by the text.
NormsDialogStep TypeOver(const QString& text) { return {NormsDialogStep::kTypeOver, text}; }
// A mouse click on the line.
NormsDialogStep ClickLine(int line) { return {NormsDialogStep::kClickLine, {}, line}; }
// The selection moved to the line without a click, as the arrow keys move it.
NormsDialogStep ChooseLine(int line) { return {NormsDialogStep::kChooseLine, {}, line}; }
NormsDialogStep Press(const char* button) { return {NormsDialogStep::kPress, {}, -1, button}; }
// The window's close box.
NormsDialogStep CloseWindow() { return {NormsDialogStep::kCloseWindow}; }
NormsDialogStep TypingLineReads(const QString& text) {
  return {NormsDialogStep::kTypingLineReads, text};
}
// The list shows these lines with this one selected, and the file holds them.
NormsDialogStep ListHolds(const QStringList& lines, int selected) {
  return {NormsDialogStep::kListHolds, {}, selected, nullptr, lines};
}

enum class DialogEnd { kAccepted, kRejected, kStillOpen };

// What the dialog leaves behind: how it ended, the main window's norms line,
// NormIndex, and the list with its selected line, which the file holds too.
struct NormsDialogOutcome {
  DialogEnd end;
  QString normsLine;
  int32_t normIndex;
  QStringList lines;
  int selected;
};

// Each case starts from kThreeLines in "norma.txt" and kHandTyped on the main
// window's norms line.
struct NormsDialogCase {
  const char* name;
  int32_t normIndex;  // when the dialog is shown
  std::vector<NormsDialogStep> steps;
  NormsDialogOutcome outcome;
};
void PrintTo(const NormsDialogCase& c, std::ostream* out) { *out << c.name; }

const QStringList kWithEuro2 = kThreeLines + QStringList{QStringLiteral("Евро-2")};

const NormsDialogCase kNormsDialogCases[] = {
    {"OkRightAwayKeepsAHandTypedNormsLine",
     1,
     {Press(kOkButton)},
     {DialogEnd::kAccepted, kHandTyped, 1, kThreeLines, 1}},
    // A click on the line already selected copies it again, over what was typed.
    {"ClickedLineBecomesTheNormsLine",
     0,
     {ClickLine(2), TypingLineReads(kThreeLines[2]), TypeOver(QStringLiteral("Евро")), ClickLine(2),
      TypingLineReads(kThreeLines[2]), Press(kOkButton)},
     {DialogEnd::kAccepted, kThreeLines[2], 2, kThreeLines, 2}},
    {"BlanksInTheTypingLineGiveTheSelectedLine",
     1,
     {TypeOver(QStringLiteral("   ")), Press(kOkButton)},
     {DialogEnd::kAccepted, kThreeLines[1], 1, kThreeLines, 1}},
    {"TypedTextGoesToTheNormsLineUntrimmedButNotIntoTheList",
     0,
     {TypeOver(QStringLiteral(" Евро-3 ")), Press(kOkButton)},
     {DialogEnd::kAccepted, QStringLiteral(" Евро-3 "), 0, kThreeLines, 0}},
    // "Добавить" writes the file at once: "Отмена" takes back the choice, not the line.
    {"AddThenCancelKeepsOnlyTheNewFileLine",
     1,
     {TypeOver(QStringLiteral("Евро-2")), Press(kAddButton), ListHolds(kWithEuro2, 3),
      Press(kCancelButton)},
     {DialogEnd::kRejected, kHandTyped, 1, kWithEuro2, 3}},
    {"AddWithABlankTypingLineDoesNothing",
     0,
     {TypeOver(QStringLiteral("  ")), Press(kAddButton)},
     {DialogEnd::kStillOpen, kHandTyped, 0, kThreeLines, 0}},
    {"CancelAfterChoosingAnotherLineChangesNothing",
     0,
     {ChooseLine(2), CloseWindow()},
     {DialogEnd::kRejected, kHandTyped, 0, kThreeLines, 2}},
};

class KategChoiceTest : public KategFixture, public ::testing::WithParamInterface<NormsDialogCase> {
 protected:
  void Do(const NormsDialogStep& step) {
    switch (step.kind) {
      case NormsDialogStep::kTypeOver:
        Retype(step.text);
        break;
      case NormsDialogStep::kClickLine:
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(List()->item(step.line)).center());
        break;
      case NormsDialogStep::kChooseLine:
        List()->setCurrentRow(step.line);
        break;
      case NormsDialogStep::kPress:
        Click(step.button);
        break;
      case NormsDialogStep::kCloseWindow:
        dialog_->close();
        break;
      case NormsDialogStep::kTypingLineReads:
        EXPECT_EQ(TypingLine()->text(), step.text);
        break;
      case NormsDialogStep::kListHolds:
        ExpectList(step.lines, step.line);
        break;
    }
  }

  void ExpectList(const QStringList& lines, int selected) {
    QStringList shown;
    for (int row = 0; row < List()->count(); ++row) shown << List()->item(row)->text();
    EXPECT_EQ(shown, lines);
    EXPECT_EQ(List()->currentRow(), selected);
    EXPECT_EQ(NormsOnDisk(), lines);
  }
};

TEST_P(KategChoiceTest, LeavesTheNormsLineListAndFileAsTheOperatorChose) {
  const NormsDialogCase& c = GetParam();
  WriteNorms(kThreeLines);
  normIndex_ = c.normIndex;
  dialog_->show();
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "step " << i);
    Do(c.steps[i]);
  }
  const NormsDialogOutcome& outcome = c.outcome;
  switch (outcome.end) {
    case DialogEnd::kAccepted:
      EXPECT_FALSE(dialog_->isVisible());
      EXPECT_EQ(dialog_->result(), QDialog::Accepted);
      break;
    case DialogEnd::kRejected:
      EXPECT_FALSE(dialog_->isVisible());
      EXPECT_EQ(dialog_->result(), QDialog::Rejected);
      break;
    case DialogEnd::kStillOpen:
      EXPECT_TRUE(dialog_->isVisible());
      break;
  }
  EXPECT_EQ(normsField_.text(), outcome.normsLine);
  EXPECT_EQ(normIndex_, outcome.normIndex);
  ExpectList(outcome.lines, outcome.selected);
}

INSTANTIATE_TEST_SUITE_P(Choices, KategChoiceTest, ::testing::ValuesIn(kNormsDialogCases),
                         [](const ::testing::TestParamInfo<NormsDialogCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(KategFixture, EditNormsClosesThenWarnsAboutAMissingFile) {
  dialog_->show();
  // Removed only after show(), since showing the dialog without a file would write the defaults
  // again.
  QFile::remove(NormsFile());
  Click("BitBtn1");
  EXPECT_FALSE(dialog_->isVisible());
  ASSERT_EQ(messages_.asked.size(), 1u);
  // The dialog must be hidden before the warning comes up, not merely by the end of the click.
  EXPECT_FALSE(messages_.asked[0].watchedWidgetVisible);
  EXPECT_EQ(messages_.asked[0].text, QStringLiteral("Файл не найден :") + NormsFile());
  EXPECT_EQ(messages_.asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_TRUE(shell_.opened.empty());
}

TEST_F(KategFixture, EditNormsFromTheMenuOpensTheFile) {
  WriteNorms(kThreeLines);
  // Called without show(), as the command must work when the dialog was never opened.
  dialog_->BitBtn1Click();
  EXPECT_TRUE(messages_.asked.empty());
  EXPECT_EQ(shell_.opened, std::vector<QString>{NormsFile()});
}

}  // namespace
}  // namespace kestrova::reportuitest
