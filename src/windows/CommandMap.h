// The menu bar of the main window: "Файл", "Вид", "Действия", "Помощь" with their
// items and function keys; an item with a twin button clicks that button.
#pragma once

#include <functional>

#include "windows/MainWindowControls.h"

class QAction;
class QMenuBar;

namespace kestrova {

struct MenuActions {
  QAction* N8;   // Связь
  QAction* N9;   // Своб.ускорение
  QAction* N10;  // Макс.обороты
  QAction* N28;  // Устан.нуля
  QAction* N32;  // Стереть результ.
  QAction* exitItem;
  QAction* tableView;
  QAction* graphView;
  QAction* reportView;
};

// What the items without a twin button do.
struct MenuCommands {
  // Selects the view-list item it is given and shows that view.
  std::function<void(int)> selectView;
  std::function<void()> openChart;
  std::function<void()> saveChart;
  std::function<void()> printChart;
  std::function<void()> editTemplate;
  std::function<void()> editNorms;
  std::function<void()> help;
  std::function<void()> about;
  std::function<void()> product;
  std::function<void()> licence;
  // "Архив испытаний".
  std::function<void()> archive;
};

MenuActions BuildMenuBar(QMenuBar* menuBar, const MainWindowControls& controls,
                         const MenuCommands& commands);

}  // namespace kestrova
