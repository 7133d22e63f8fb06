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

class KategFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    normsField_.setText(QStringLiteral("  набрано вручную "));
    dialog_ = new TForm3(normIndex_, normsField_, documents_, &mainWindow_);
    messages_.watched = dialog_;
  }

  void WriteNorms(const QStringList& lines) {
    ASSERT_EQ(WriteTextFile(NormsFile(), lines), WriteOutcome::Written);
  }
  QString NormsFile() const { return folder_.File(kNormsFileName); }
  QStringList NormsOnDisk() const { return ReadTextFile(NormsFile()).value_or(QStringList()); }

  template <typename T>
  T* Child(const char* name) const {
    T* child = dialog_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QListWidget* List() const { return Child<QListWidget>("ListBox1"); }
  QLineEdit* TypingLine() const { return Child<QLineEdit>("Edit1"); }
  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
  void Retype(const QString& text) {
    TypingLine()->clear();
    TypingLine()->insert(text);
  }

  TempFolder folder_;
  RecordingShell shell_;
  RecordingMessageBoxes messages_;
  DocumentOpener documents_{folder_.Path(), shell_, messages_};
  int32_t normIndex_ = 0;
  QLineEdit normsField_;
  QWidget mainWindow_;
  TForm3* dialog_ = nullptr;  // owned by the main window
};

TEST_F(KategFixture, HasTheFaceOfTheDesign) {
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Нормы"));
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
  EXPECT_EQ(TypingLine()->text(), QStringLiteral("  набрано вручную "));
}

TEST_F(KategFixture, FirstShowingWithoutAFileWritesTheDefaults) {
  normIndex_ = 5;
  dialog_->show();
  const QStringList defaults = {kDefaultNormsLine1, kDefaultNormsLine2};
  EXPECT_EQ(NormsOnDisk(), defaults);
  EXPECT_EQ(dialog_->NormsList(), defaults);
  EXPECT_EQ(normIndex_, 0);
  EXPECT_EQ(List()->currentRow(), 0);
}

TEST_F(KategFixture, OkRightAwayKeepsAHandTypedNormsLine) {
  WriteNorms(kThreeLines);
  normIndex_ = 1;
  dialog_->show();
  Click("Button3");
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(normsField_.text(), QStringLiteral("  набрано вручную "));
  EXPECT_EQ(normIndex_, 1);
}

TEST_F(KategFixture, ClickedLineBecomesTheNormsLine) {
  WriteNorms(kThreeLines);
  dialog_->show();
  QListWidgetItem* line = List()->item(2);
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(line).center());
  EXPECT_EQ(TypingLine()->text(), kThreeLines[2]);
  Retype(QStringLiteral("Евро"));
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(line).center());
  EXPECT_EQ(TypingLine()->text(), kThreeLines[2]);
  Click("Button3");
  EXPECT_EQ(normsField_.text(), kThreeLines[2]);
  EXPECT_EQ(normIndex_, 2);
}

TEST_F(KategFixture, BlanksInTheTypingLineGiveTheSelectedLine) {
  WriteNorms(kThreeLines);
  normIndex_ = 1;
  dialog_->show();
  Retype(QStringLiteral("   "));
  Click("Button3");
  EXPECT_EQ(normsField_.text(), kThreeLines[1]);
  EXPECT_EQ(normIndex_, 1);
}

TEST_F(KategFixture, TypedTextGoesToTheNormsLineUntrimmedButNotIntoTheList) {
  WriteNorms(kThreeLines);
  dialog_->show();
  Retype(QStringLiteral(" Евро-3 "));
  Click("Button3");
  EXPECT_EQ(normsField_.text(), QStringLiteral(" Евро-3 "));
  EXPECT_EQ(NormsOnDisk(), kThreeLines);
}

TEST_F(KategFixture, AddThenCancelKeepsOnlyTheNewFileLine) {
  WriteNorms(kThreeLines);
  normIndex_ = 1;
  dialog_->show();
  Retype(QStringLiteral("Евро-2"));
  Click("Button1");
  EXPECT_EQ(NormsOnDisk(), kThreeLines + QStringList{QStringLiteral("Евро-2")});
  EXPECT_EQ(List()->currentRow(), 3);
  Click("Button2");
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_EQ(normsField_.text(), QStringLiteral("  набрано вручную "));
  EXPECT_EQ(normIndex_, 1);
}

TEST_F(KategFixture, AddWithABlankTypingLineDoesNothing) {
  WriteNorms(kThreeLines);
  dialog_->show();
  Retype(QStringLiteral("  "));
  Click("Button1");
  EXPECT_EQ(List()->count(), 3);
  EXPECT_EQ(NormsOnDisk(), kThreeLines);
}

TEST_F(KategFixture, CancelAfterChoosingAnotherLineChangesNothing) {
  WriteNorms(kThreeLines);
  dialog_->show();
  List()->setCurrentRow(2);
  dialog_->close();
  EXPECT_EQ(normsField_.text(), QStringLiteral("  набрано вручную "));
  EXPECT_EQ(normIndex_, 0);
}

TEST_F(KategFixture, EditNormsClosesThenWarnsAboutAMissingFile) {
  dialog_->show();
  QFile::remove(NormsFile());
  Click("BitBtn1");
  EXPECT_FALSE(dialog_->isVisible());
  ASSERT_EQ(messages_.asked.size(), 1u);
  EXPECT_FALSE(messages_.asked[0].watchedWidgetVisible);
  EXPECT_EQ(messages_.asked[0].text, QStringLiteral("Файл не найден :") + NormsFile());
  EXPECT_EQ(messages_.asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_TRUE(shell_.opened.empty());
}

TEST_F(KategFixture, EditNormsFromTheMenuOpensTheFile) {
  WriteNorms(kThreeLines);
  dialog_->BitBtn1Click();
  EXPECT_TRUE(messages_.asked.empty());
  EXPECT_EQ(shell_.opened, std::vector<QString>{NormsFile()});
}

}  // namespace
}  // namespace kestrova::reportuitest
