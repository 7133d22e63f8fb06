// TForm1: the program's main window.
#include "MainWindow.h"

namespace kestrova {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("КЕСТРОВА"));
  resize(1000, 640);
}

}  // namespace kestrova
