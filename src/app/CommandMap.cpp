// The menu bar of the main window: "Файл", "Вид", "Действия", "Помощь" with their
// items and function keys; an item with a twin button clicks that button.
#include "CommandMap.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace kestrova {

namespace {

QAction* AddItem(QMenu* menu, const char* objectName, const QString& caption,
                 QKeySequence shortcut = {}) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(objectName));
  action->setShortcut(shortcut);
  // Function keys work wherever the focus is in the main window.
  action->setShortcutContext(Qt::WindowShortcut);
  return action;
}

// The twin's click carries the action, its guards and its messages; an item
// follows its twin's enabled state, so a command that has nothing behind it
// yet is off in both places.
QAction* AddTwin(QMenu* menu, const char* objectName, const QString& caption, QPushButton* twin,
                 QKeySequence shortcut = {}) {
  QAction* action = AddItem(menu, objectName, caption, shortcut);
  action->setEnabled(twin->isEnabled());
  QObject::connect(action, &QAction::triggered, twin, &QPushButton::click);
  return action;
}

// A command whose window comes with the dialogs: listed, but off.
void AddPending(QMenu* menu, const char* objectName, const QString& caption,
                QKeySequence shortcut = {}) {
  AddItem(menu, objectName, caption, shortcut)->setEnabled(false);
}

}  // namespace

MenuActions BuildMenuBar(QMenuBar* menuBar, const MainWindowControls& c,
                         const std::function<void(int)>& selectView) {
  MenuActions actions{};

  QMenu* file = menuBar->addMenu(QStringLiteral("Файл"));
  file->setObjectName(QStringLiteral("FileMenu"));
  AddPending(file, "ChartOpenItem", QStringLiteral("Открыть график"));
  AddPending(file, "ChartSaveItem", QStringLiteral("Сохранить график"));
  AddPending(file, "ChartPrintItem", QStringLiteral("Печать графика"));
  file->addSeparator();
  AddTwin(file, "ReportOpenItem", QStringLiteral("Открыть отчет"), c.BitBtn6);
  AddTwin(file, "ReportSaveItem", QStringLiteral("Сохранить отчет"), c.BitBtn7);
  AddTwin(file, "ReportPrintItem", QStringLiteral("Печать отчета"), c.BitBtn9, Qt::Key_F10);
  file->addSeparator();
  AddTwin(file, "HeaderItem", QStringLiteral("Оформить"), c.BitBtn10, Qt::Key_F11);
  file->addSeparator();
  AddPending(file, "EditTemplateItem", QStringLiteral("Редактировать шаблон"));
  AddPending(file, "EditNormsItem", QStringLiteral("Редактировать нормы"));
  file->addSeparator();
  actions.exitItem = AddTwin(file, "ExitItem", QStringLiteral("Выход"), c.BitBtn3);

  QMenu* view = menuBar->addMenu(QStringLiteral("Вид"));
  view->setObjectName(QStringLiteral("ViewMenu"));
  actions.tableView = AddItem(view, "TableItem", QStringLiteral("Таблица"), Qt::Key_F2);
  actions.graphView = AddItem(view, "GraphItem", QStringLiteral("График"), Qt::Key_F3);
  actions.reportView = AddItem(view, "ReportItem", QStringLiteral("Отчет"), Qt::Key_F4);
  QObject::connect(actions.tableView, &QAction::triggered,
                   [selectView] { selectView(kTableView); });
  QObject::connect(actions.graphView, &QAction::triggered,
                   [selectView] { selectView(kGraphView); });
  QObject::connect(actions.reportView, &QAction::triggered,
                   [selectView] { selectView(kReportView); });
  view->addSeparator();
  AddTwin(view, "OptionsItem", QStringLiteral("Опции"), c.BitBtn12, Qt::Key_F5);

  QMenu* commands = menuBar->addMenu(QStringLiteral("Действия"));
  commands->setObjectName(QStringLiteral("ActionsMenu"));
  actions.N8 = AddTwin(commands, "N8", QStringLiteral("Связь"), c.BitBtn1, Qt::Key_F12);
  actions.N9 = AddTwin(commands, "N9", QStringLiteral("Своб.ускорение"), c.BitBtn4, Qt::Key_F6);
  actions.N10 = AddTwin(commands, "N10", QStringLiteral("Макс.обороты"), c.BitBtn5, Qt::Key_F7);
  actions.N28 = AddTwin(commands, "N28", QStringLiteral("Устан.нуля"), c.BitBtn2, Qt::Key_F8);
  commands->addSeparator();
  actions.N32 = AddTwin(commands, "N32", QStringLiteral("Стереть результ."), c.BitBtn8);
  commands->addSeparator();
  AddTwin(commands, "NormsItem", QStringLiteral("Перекл.нормы"), c.BitBtn11);

  QMenu* help = menuBar->addMenu(QStringLiteral("Помощь"));
  help->setObjectName(QStringLiteral("HelpMenu"));
  AddPending(help, "HelpItem", QStringLiteral("Помощь"), Qt::Key_F1);
  AddPending(help, "AboutItem", QStringLiteral("О программе"));
  AddPending(help, "ProductItem", QStringLiteral("О продукции"));
  AddPending(help, "LicenceItem", QStringLiteral("Лицензия"));

  return actions;
}

}  // namespace kestrova
