// The yardstick of the desk figures: the least a Qt Widgets program can show,
// built with the same Qt and flags as the console.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QLabel(QStringLiteral("Кестрова")));
  window.show();
  return application.exec();
}
