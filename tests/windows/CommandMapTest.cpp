// The command map on a started window: every menu item and function key
// reaches its action, the twins of "Связь" and "СВ.УСК." behave exactly like
// their buttons, and erasing the results resets the header dialog's decision.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <vector>

#include "dialogue/Engine.h"
#include "windows/SeamedWindowFixture.h"

namespace kestrova {
namespace {

using test::SeamedWindowTest;

// Marks a command that must leave the shown view alone. Run then compares the list's row with the
// start view, so this value never stands for a row itself.
constexpr int kViewUnchanged = -1;
// Marks a command with no function key, for which the test below skips its second half.
constexpr Qt::Key kNoKey = Qt::Key(0);

// One row of the command table. The item text is UTF-8, is used to find the menu item and also
// names the case in a failure.
struct CommandCase {
  const char* item;
  Qt::Key key;
  // What the seams were asked, "%1" standing for the program folder.
  std::vector<const char*> asked;
  // The row of ListBox1 expected afterwards, or kViewUnchanged.
  int view;
};

void PrintTo(const CommandCase& command, std::ostream* os) { *os << command.item; }

class CommandTest : public SeamedWindowTest, public ::testing::WithParamInterface<CommandCase> {
 protected:
  // Starts from a view other than the one the command should show.
  void Run(const std::function<void()>& command) {
    const int expectedView = GetParam().view;
    // A command that does nothing must not pass by already standing on its view. With kGraphView
    // expected the run starts on the table; with kTableView expected it starts on the report;
    // kViewUnchanged also starts on the table.
    const int startView = expectedView == kTableView ? kReportView : kTableView;
    ShowView(startView);
    // Cleared after the view change and before each run, so the log holds only what this one
    // command asked, not what the menu item's run left for the key's.
    seams_.log.clear();
    command();
    QStringList asked;
    for (const char* line : GetParam().asked)
      asked << QString::fromUtf8(line).replace(QStringLiteral("%1"), folder_.Path());
    // The whole log is compared: a missing, extra or reordered request fails, and an empty list
    // means that the command must ask nothing.
    EXPECT_EQ(seams_.log, asked);
    EXPECT_EQ(window_->Controls().ListBox1->currentRow(),
              expectedView == kViewUnchanged ? startView : expectedView);
  }
};

// The documents are missing but for the help text, so both ways of opening a
// document show; the template and norms files exist after the first showing.
TEST_P(CommandTest, MenuItemAndFunctionKeyReachTheAction) {
  test::WriteBytes(folder_.File(QStringLiteral("readme.txt")), "help");
  StartSeamedWindow();
  const CommandCase& command = GetParam();
  {
    // The label lasts to the end of its block, so a failure in the key's run is not reported as
    // the menu item's.
    SCOPED_TRACE("menu item");
    Run([&] { RunMenuItem(QString::fromUtf8(command.item)); });
  }
  if (command.key != kNoKey) {
    SCOPED_TRACE("function key");
    Run([&] { RunKey(command.key); });
  }
}

// No link is set up for these cases, so the three test commands answer with the refusal and keep
// the view. What an accepted free acceleration command does is checked in TwinTest.
INSTANTIATE_TEST_SUITE_P(
    EveryItem, CommandTest,
    ::testing::Values(
        CommandCase{"Открыть график", kNoKey, {"file dialog: Открытие ГРАФИКА"}, kGraphView},
        CommandCase{"Сохранить график", kNoKey, {"file dialog: Сохранение ГРАФИКА"}, kGraphView},
        CommandCase{"Печать графика", kNoKey, {"print dialog"}, kGraphView},
        CommandCase{"Открыть отчет", kNoKey, {"file dialog: Открытие ОТЧЕТА"}, kReportView},
        CommandCase{"Сохранить отчет", kNoKey, {"file dialog: Сохранение ОТЧЕТА"}, kReportView},
        CommandCase{"Печать отчета", Qt::Key_F10, {"print dialog"}, kReportView},
        CommandCase{"Оформить", Qt::Key_F11, {"dialog: Form2"}, kViewUnchanged},
        CommandCase{"Редактировать шаблон", kNoKey, {"open: %1TemplateDef.txt"}, kViewUnchanged},
        CommandCase{"Редактировать нормы", kNoKey, {"open: %1norma.txt"}, kViewUnchanged},
        CommandCase{"Таблица", Qt::Key_F2, {}, kTableView},
        CommandCase{"График", Qt::Key_F3, {}, kGraphView},
        CommandCase{"Отчет", Qt::Key_F4, {}, kReportView},
        CommandCase{"Опции", Qt::Key_F5, {"dialog: PagesDlg"}, kViewUnchanged},
        CommandCase{
            "Своб.ускорение", Qt::Key_F6, {"message: Связь не установлена"}, kViewUnchanged},
        CommandCase{"Макс.обороты", Qt::Key_F7, {"message: Связь не установлена"}, kViewUnchanged},
        CommandCase{"Устан.нуля", Qt::Key_F8, {"message: Связь не установлена"}, kViewUnchanged},
        CommandCase{"Перекл.нормы", kNoKey, {"dialog: Form3"}, kViewUnchanged},
        CommandCase{"Архив испытаний", kNoKey, {"dialog: ArchiveWindow"}, kViewUnchanged},
        CommandCase{"Помощь", Qt::Key_F1, {"open: %1readme.txt"}, kViewUnchanged},
        CommandCase{"О программе", kNoKey, {"dialog: AboutBox"}, kViewUnchanged},
        CommandCase{
            "О продукции", kNoKey, {"message: Файл не найден :%1produkt.txt"}, kViewUnchanged},
        CommandCase{
            "Лицензия", kNoKey, {"message: Файл не найден :%1licence.rtf"}, kViewUnchanged}));

// The three ways to give a command with a twin button.
enum class Way { Button, MenuItem, FunctionKey };

// Each test body runs once per way with the same expectations, which is how button, menu item and
// key are held to the same behaviour.
class TwinTest : public SeamedWindowTest, public ::testing::WithParamInterface<Way> {
 protected:
  // The caller names all three forms of the command, and the parameter picks the one that is used.
  void Give(QPushButton* button, const char* item, Qt::Key key) {
    switch (GetParam()) {
      case Way::Button:
        Click(button);
        break;
      case Way::MenuItem:
        RunMenuItem(QString::fromUtf8(item));
        break;
      case Way::FunctionKey:
        RunKey(key);
        break;
    }
  }
};

TEST_P(TwinTest, ConnectOpensTheFirstPort) {
  test::PtyInstrument instrument(folder_, 1);
  TForm1& window = StartSeamedWindow();
  Give(window.Controls().BitBtn1, "Связь", Qt::Key_F12);
  // The command only begins the connection: the port line already names COM1 while the status line
  // still reports no link.
  EXPECT_TRUE(window.engine().connection.State().Connecting);
  EXPECT_EQ(window.Controls().Label1->text(), QStringLiteral("Порт:  COM1"));
  EXPECT_EQ(window.Controls().Label2->text(), QStringLiteral("Связь не установлена"));
  EXPECT_TRUE(seams_.log.isEmpty());
}

TEST_P(TwinTest, FreeAccelerationIsRefusedWithoutConnection) {
  TForm1& window = StartSeamedWindow();
  Give(window.Controls().BitBtn4, "Своб.ускорение", Qt::Key_F6);
  EXPECT_EQ(seams_.log, QStringList{QStringLiteral("message: Связь не установлена")});
  // A refusal must leave nothing queued, or the test could start later without a new command.
  EXPECT_EQ(window.engine().dialogue.PendingAction, PendingAction::None);
  // An accepted command moves to the graph, so staying on the table shows that the refusal came
  // before the view change.
  EXPECT_EQ(window.Controls().ListBox1->currentRow(), kTableView);
}

TEST_P(TwinTest, FreeAccelerationIsRefusedWhileTheInstrumentAdjusts) {
  TForm1& window = StartSeamedWindow();
  PretendConnected();
  // The link is pretended first, so the mode is what causes the refusal, and the different message
  // tells this case from the missing connection.
  window.engine().dialogue.InstrumentMode = 4;
  Give(window.Controls().BitBtn4, "Своб.ускорение", Qt::Key_F6);
  EXPECT_EQ(seams_.log, QStringList{QStringLiteral("message: Идет настройка прибора")});
  EXPECT_EQ(window.engine().dialogue.PendingAction, PendingAction::None);
}

TEST_P(TwinTest, FreeAccelerationIsQueuedWhenReady) {
  TForm1& window = StartSeamedWindow();
  PretendConnected();
  Give(window.Controls().BitBtn4, "Своб.ускорение", Qt::Key_F6);
  EXPECT_TRUE(seams_.log.isEmpty());
  // Acceptance shows as a pending action and a change of view, with no message.
  EXPECT_EQ(window.engine().dialogue.PendingAction, PendingAction::FreeAccelTest);
  EXPECT_EQ(window.Controls().ListBox1->currentRow(), kGraphView);
}

INSTANTIATE_TEST_SUITE_P(Ways, TwinTest,
                         ::testing::Values(Way::Button, Way::MenuItem, Way::FunctionKey));

class EraseTest : public SeamedWindowTest {};

TEST_F(EraseTest, ResetsTheDecisionAndTheHeaderDialogsList) {
  TForm1& window = StartSeamedWindow();
  // Taken out of the callback because the list is read again after the dialog has closed. The test
  // relies on the dialog outliving its closing.
  QListWidget* decisions = nullptr;
  RunKey(Qt::Key_F11, [&decisions](QDialog& form2) {
    decisions = form2.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    decisions->setCurrentRow(1);
    // The choice reaches the header through this button; the check below ties row 1 to "ГОДЕН".
    form2.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
  });
  // Without a decision known to be set, the checks after the erase could pass though it had
  // changed nothing.
  ASSERT_EQ(window.Header().Decision, QStringLiteral("ГОДЕН"));
  ASSERT_NE(decisions, nullptr);
  ASSERT_EQ(decisions->currentRow(), 1);

  RunMenuItem(QStringLiteral("Стереть результ."));

  // The header and the dialog's list use different blanks: eight underscores here, twelve in the
  // list's row 0.
  EXPECT_EQ(window.Header().Decision, QStringLiteral("________"));
  EXPECT_EQ(decisions->currentRow(), 0);
  EXPECT_EQ(decisions->currentItem()->text(), QStringLiteral("____________"));
  ShowView(kReportView);
  EXPECT_TRUE(window.Controls().Memo1->toPlainText().contains(
      QStringLiteral("Решение по автомобилю :   ________")));
}

}  // namespace
}  // namespace kestrova
