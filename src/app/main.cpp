// Program entry: the application with its title, the five windows in their
// order, and the message loop until the main window has closed.
#include <QApplication>

#include "MainWindow.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("КЕСТРОВА"));

  // The main window comes first and makes the other four as its children, in
  // this order: the about box, the report header dialog, the norms dialog and
  // the options dialog. All five live until the message loop ends.
  kestrova::TForm1 form1;
  form1.show();
  return QApplication::exec();
}
