// Program entry: creates the application and its main window.
#include <QApplication>

#include "MainWindow.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("КЕСТРОВА"));
  kestrova::TForm1 form1;
  form1.show();
  return QApplication::exec();
}
