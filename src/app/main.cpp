// Program entry: the application with its title, the five windows in their
// order, and the message loop until the main window has closed.
#include <QApplication>
#include <QDialog>

#include "MainWindow.h"

namespace {

// The about box and the three dialogs come with their own windows later; the
// program already makes one of each, in its place in the order.
void MakeDialogPlaceholder(QDialog& dialog, const char* objectName, const QString& caption) {
  dialog.setObjectName(QString::fromLatin1(objectName));
  dialog.setWindowTitle(caption);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("КЕСТРОВА"));

  kestrova::TForm1 form1;
  QDialog aboutBox(&form1);
  MakeDialogPlaceholder(aboutBox, "AboutBox", QStringLiteral("О программе"));
  QDialog form2(&form1);
  MakeDialogPlaceholder(form2, "Form2", QStringLiteral("Оформление отчета"));
  QDialog form3(&form1);
  MakeDialogPlaceholder(form3, "Form3", QStringLiteral("Нормы"));
  QDialog pagesDlg(&form1);
  MakeDialogPlaceholder(pagesDlg, "PagesDlg", QStringLiteral("Опции"));

  form1.show();
  return QApplication::exec();
}
