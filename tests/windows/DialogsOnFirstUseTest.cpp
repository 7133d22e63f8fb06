// The dialogs the main window makes at their first use: none exists before,
// each is kept afterwards, and each meets the records as loaded at start-up
// and edits the window's own records, as one made at start-up would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "documents/HeaderLinesFile.h"
#include "documents/Norms.h"
#include "documents/TextFile.h"
#include "windows/SeamedWindowFixture.h"

namespace kestrova {
namespace {

using test::SeamedWindowTest;

class DialogsOnFirstUseTest : public SeamedWindowTest {
 protected:
  template <class Control>
  static Control* In(QDialog& dialog, const char* name) {
    return dialog.findChild<Control*>(QLatin1String(name));
  }
};

TEST_F(DialogsOnFirstUseTest, EachDialogIsMadeAtItsFirstUseAndKept) {
  TForm1& window = StartSeamedWindow();
  EXPECT_TRUE(window.findChildren<QDialog*>().isEmpty());

  QDialog* first = nullptr;
  RunKey(Qt::Key_F5, [&](QDialog& options) {
    first = &options;
    In<QPushButton>(options, "CancelBtn")->click();
  });
  QDialog* second = nullptr;
  RunKey(Qt::Key_F5, [&](QDialog& options) {
    second = &options;
    In<QPushButton>(options, "CancelBtn")->click();
  });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  EXPECT_EQ(window.findChildren<QDialog*>().size(), 1);
}

// Opened for the first time, the options show the record loaded from
// Kestrova.dat, and "OK" writes into the window's record.
TEST_F(DialogsOnFirstUseTest, OptionsShowTheLoadedSettingsAndEditTheWindowsRecord) {
  TSettingsRec stored = test::QuietSettings();
  stored.ShowNorms = 0;
  stored.ChartQuantity = 1;
  stored.LineWidth = 4;
  stored.KFontColor = ColorRef(1, 2, 3);
  TForm1& window = StartSeamedWindow(stored);
  bool shownAsStored = false;
  RunKey(Qt::Key_F5, [&](QDialog& options) {
    shownAsStored =
        !In<QCheckBox>(options, "CheckBox5")->isChecked() &&
        !In<QCheckBox>(options, "CheckBox2")->isChecked() &&
        In<QRadioButton>(options, "RadioGroup3Item1")->isChecked() &&
        In<QSpinBox>(options, "SpinEdit7")->value() == 4 &&
        In<QLineEdit>(options, "Edit9")->palette().color(QPalette::Text) == QColor(1, 2, 3);
    In<QSpinBox>(options, "SpinEdit7")->setValue(2);
    In<QPushButton>(options, "OKBtn")->click();
  });
  EXPECT_TRUE(shownAsStored);
  EXPECT_EQ(window.Settings().LineWidth, 2);
  EXPECT_EQ(window.Settings().ChartQuantity, 1);
}

// The norms dialog opens on the stored line of the list read at start-up, and
// its choice reaches the window's norms field and NormIndex.
TEST_F(DialogsOnFirstUseTest, NormsDialogStartsAtTheStoredLineAndSetsTheNormsField) {
  ASSERT_EQ(
      WriteTextFile(folder_.File(kNormsFileName),
                    {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}),
      WriteOutcome::Written);
  TSettingsRec stored = test::QuietSettings();
  stored.NormIndex = 2;
  TForm1& window = StartSeamedWindow(stored);
  int selected = -1;
  QString typing;
  test::ModalAnswer answer(seams_.log, [&](QDialog& norms) {
    auto* list = In<QListWidget>(norms, "ListBox1");
    selected = list->currentRow();
    typing = In<QLineEdit>(norms, "Edit1")->text();
    list->setCurrentRow(0);
    In<QPushButton>(norms, "Button3")->click();
  });
  window.Controls().BitBtn11->click();
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(typing, QStringLiteral("third"));
  EXPECT_EQ(window.Controls().NormsField->text(), QStringLiteral("first"));
  EXPECT_EQ(window.Settings().NormIndex, 0);
}

// The header dialog shows the organisation lines read from Kestrova.sto.
TEST_F(DialogsOnFirstUseTest, HeaderDialogShowsTheLoadedOrganisationLines) {
  TReportHeader stored;
  stored.OrgLine1 = QStringLiteral("Станция техосмотра");
  stored.OrgLine2 = QStringLiteral("г. Н-ск");
  SaveHeaderLines(stored, folder_.File(kHeaderLinesFileName));
  StartSeamedWindow();
  QStringList shown;
  RunKey(Qt::Key_F11, [&](QDialog& form2) {
    shown = {In<QLineEdit>(form2, "Edit3")->text(), In<QLineEdit>(form2, "Edit8")->text()};
    In<QPushButton>(form2, "Button1")->click();
  });
  EXPECT_EQ(shown, (QStringList{stored.OrgLine1, stored.OrgLine2}));
}

}  // namespace
}  // namespace kestrova
