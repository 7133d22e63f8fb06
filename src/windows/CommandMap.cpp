// The menu bar of the main window: "Файл", "Вид", "Действия", "Помощь" with their
// items and function keys; an item with a twin button clicks that button.
#include "windows/CommandMap.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace kestrova {

namespace {

// Adds one item to `menu`, which owns the action it returns. Both kinds of item pass through here:
// AddTwin hands in a command that clicks a button, BuildMenuBar a function out of MenuCommands.
QAction* AddItem(QMenu* menu, const char* objectName, const QString& caption,
                 const std::function<void()>& command, QKeySequence shortcut = {}) {
  QAction* action = menu->addAction(caption);
  // Object names are plain Latin-1 text, while the Russian captions need a QString.
  action->setObjectName(QString::fromLatin1(objectName));
  // An empty sequence, the default, leaves the item without a key.
  action->setShortcut(shortcut);
  // Function keys work wherever the focus is in the main window.
  action->setShortcutContext(Qt::WindowShortcut);
  // The connection stores a copy of `command`, so the caller's function may go away afterwards. It
  // must not be empty: choosing the item would then throw std::bad_function_call.
  QObject::connect(action, &QAction::triggered, command);
  return action;
}

// The twin's click carries the action, its guards and its messages, so the
// item and the button can never drift apart.
QAction* AddTwin(QMenu* menu, const char* objectName, const QString& caption, QPushButton* twin,
                 QKeySequence shortcut = {}) {
  // The lambda holds the bare pointer, so the button must live as long as the item can be chosen.
  // click() does nothing on a disabled button, so the item then has no effect either, even if it
  // looks enabled itself.
  return AddItem(
      menu, objectName, caption, [twin] { twin->click(); }, shortcut);
}

}  // namespace

// The buttons in `c` must already exist, because their pointers are copied into the items here.
// `commands` is needed only during the call. Call it once per menu bar: a second call would add
// the menus again, and Qt runs neither of two actions that share a key in one window.
MenuActions BuildMenuBar(QMenuBar* menuBar, const MainWindowControls& c,
                         const MenuCommands& commands) {
  // Starts every pointer at null, so a member that is added but not filled below is null rather
  // than garbage.
  MenuActions actions{};

  QMenu* file = menuBar->addMenu(QStringLiteral("Файл"));
  file->setObjectName(QStringLiteral("FileMenu"));
  AddItem(file, "ChartOpenItem", QStringLiteral("Открыть график"), commands.openChart);
  AddItem(file, "ChartSaveItem", QStringLiteral("Сохранить график"), commands.saveChart);
  AddItem(file, "ChartPrintItem", QStringLiteral("Печать графика"), commands.printChart);
  file->addSeparator();
  AddTwin(file, "ReportOpenItem", QStringLiteral("Открыть отчет"), c.BitBtn6);
  AddTwin(file, "ReportSaveItem", QStringLiteral("Сохранить отчет"), c.BitBtn7);
  AddTwin(file, "ReportPrintItem", QStringLiteral("Печать отчета"), c.BitBtn9, Qt::Key_F10);
  file->addSeparator();
  AddTwin(file, "HeaderItem", QStringLiteral("Оформить"), c.BitBtn10, Qt::Key_F11);
  file->addSeparator();
  AddItem(file, "EditTemplateItem", QStringLiteral("Редактировать шаблон"), commands.editTemplate);
  AddItem(file, "EditNormsItem", QStringLiteral("Редактировать нормы"), commands.editNorms);
  file->addSeparator();
  AddItem(file, "ArchiveItem", QStringLiteral("Архив испытаний"), commands.archive);
  file->addSeparator();
  actions.exitItem = AddTwin(file, "ExitItem", QStringLiteral("Выход"), c.BitBtn3);

  QMenu* view = menuBar->addMenu(QStringLiteral("Вид"));
  view->setObjectName(QStringLiteral("ViewMenu"));
  // Each view item keeps its own copy of the command: the menu outlives `commands`.
  const auto show = [&commands](int item) {
    // `show` may refer to `commands` because it is used only within this call; the lambda it
    // returns outlives the call. For example, show(kGraphView) yields a command that runs
    // selectView(kGraphView).
    return [selectView = commands.selectView, item] { selectView(item); };
  };
  actions.tableView =
      AddItem(view, "TableItem", QStringLiteral("Таблица"), show(kTableView), Qt::Key_F2);
  actions.graphView =
      AddItem(view, "GraphItem", QStringLiteral("График"), show(kGraphView), Qt::Key_F3);
  actions.reportView =
      AddItem(view, "ReportItem", QStringLiteral("Отчет"), show(kReportView), Qt::Key_F4);
  view->addSeparator();
  AddTwin(view, "OptionsItem", QStringLiteral("Опции"), c.BitBtn12, Qt::Key_F5);

  QMenu* actionsMenu = menuBar->addMenu(QStringLiteral("Действия"));
  actionsMenu->setObjectName(QStringLiteral("ActionsMenu"));
  // Each function key may appear once in the whole bar; F1 to F8 and F10 to F12 are taken, F9 is
  // free.
  actions.N8 = AddTwin(actionsMenu, "N8", QStringLiteral("Связь"), c.BitBtn1, Qt::Key_F12);
  actions.N9 = AddTwin(actionsMenu, "N9", QStringLiteral("Своб.ускорение"), c.BitBtn4, Qt::Key_F6);
  actions.N10 = AddTwin(actionsMenu, "N10", QStringLiteral("Макс.обороты"), c.BitBtn5, Qt::Key_F7);
  actions.N28 = AddTwin(actionsMenu, "N28", QStringLiteral("Устан.нуля"), c.BitBtn2, Qt::Key_F8);
  actionsMenu->addSeparator();
  actions.N32 = AddTwin(actionsMenu, "N32", QStringLiteral("Стереть результ."), c.BitBtn8);
  actionsMenu->addSeparator();
  AddTwin(actionsMenu, "NormsItem", QStringLiteral("Перекл.нормы"), c.BitBtn11);

  QMenu* help = menuBar->addMenu(QStringLiteral("Помощь"));
  help->setObjectName(QStringLiteral("HelpMenu"));
  AddItem(help, "HelpItem", QStringLiteral("Помощь"), commands.help, Qt::Key_F1);
  AddItem(help, "AboutItem", QStringLiteral("О программе"), commands.about);
  AddItem(help, "ProductItem", QStringLiteral("О продукции"), commands.product);
  AddItem(help, "LicenceItem", QStringLiteral("Лицензия"), commands.licence);

  // The pointers are not owned by the receiver: they are valid only while the menus exist.
  return actions;
}

}  // namespace kestrova
