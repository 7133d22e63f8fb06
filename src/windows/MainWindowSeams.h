// What the main window asks of the desktop and the operator outside its own
// windows: file, print and colour dialogs, message boxes, associated applications.
#pragma once

#include "about/DesktopShell.h"
#include "about/MessageBoxes.h"
#include "printing/PrintDialogs.h"
#include "widgets/ColorPicker.h"
#include "widgets/FileDialogs.h"

namespace kestrova {

// The program answers these with Qt's dialogs and the desktop; a test answers
// them with recorders. Each must outlive the main window.
struct MainWindowSeams {
  FileDialogs& fileDialogs;
  PrintDialogs& printDialogs;
  ColorPicker& colorPicker;
  MessageBoxes& messages;
  DesktopShell& shell;
};

// The program's own answers.
class QtSeams {
 public:
  MainWindowSeams Seams() { return {fileDialogs_, printDialogs_, colorPicker_, messages_, shell_}; }

 private:
  QtFileDialogs fileDialogs_;
  QtPrintDialogs printDialogs_;
  QtColorPicker colorPicker_;
  QtMessageBoxes messages_;
  SystemDesktopShell shell_;
};

}  // namespace kestrova
