// A started main window whose dialogs, message boxes and desktop are answered by
// recorders, with helpers to run its menu items and to answer its own windows.
#pragma once

#include <QAction>
#include <QStringList>

#include "support/RecordingSeams.h"
#include "windows/MainWindowFixture.h"

namespace kestrova::test {

class SeamedWindowTest : public MainWindowTest {
 protected:
  ~SeamedWindowTest() override;

  // Makes the window over the recorders with the settings file in place,
  // shows it and waits until it is active, so function keys reach it.
  TForm1& StartSeamedWindow(const TSettingsRec& settings = QuietSettings());
  // The menu item with that caption; the test fails without one.
  QAction* MenuItem(const QString& caption) const;
  // Runs the menu item; a modal window it opens is answered by `answer`.
  void RunMenuItem(const QString& caption, const ModalAnswer::Answer& answer = {});
  void RunKey(Qt::Key key, const ModalAnswer::Answer& answer = {});

  RecordingSeams seams_;
};

}  // namespace kestrova::test
