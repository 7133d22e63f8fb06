// A started main window whose dialogs, message boxes and desktop are answered by
// recorders, with helpers to run its menu items and to answer its own windows.
#include "windows/SeamedWindowFixture.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace kestrova::test {

// The window goes before the recorders it answers through.
SeamedWindowTest::~SeamedWindowTest() { window_.reset(); }

TForm1& SeamedWindowTest::StartSeamedWindow(const TSettingsRec& settings) {
  WriteSettingsFile(folder_, settings);
  window_ = std::make_unique<TForm1>(MakeStation(),
                                     MainWindowSeams{seams_, seams_, seams_, seams_, seams_});
  window_->show();
  window_->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  return *window_;
}

QAction* SeamedWindowTest::MenuItem(const QString& caption) const {
  for (QAction* menu : window_->menuBar()->actions()) {
    for (QAction* item : menu->menu()->actions()) {
      if (item->text() == caption) return item;
    }
  }
  ADD_FAILURE() << "no menu item " << caption.toStdString();
  return nullptr;
}

void SeamedWindowTest::RunMenuItem(const QString& caption, const ModalAnswer::Answer& answer) {
  ModalAnswer modal(seams_.log, answer);
  if (QAction* item = MenuItem(caption)) item->trigger();
  QApplication::processEvents();
}

void SeamedWindowTest::RunKey(Qt::Key key, const ModalAnswer::Answer& answer) {
  // Without a window manager, a closed dialog stays the application's active
  // window; keys reach the main window's shortcuts only while it is active.
  QApplication::setActiveWindow(window_.get());
  ModalAnswer modal(seams_.log, answer);
  PressKey(key);
}

}  // namespace kestrova::test
