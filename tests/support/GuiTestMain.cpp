// The main of the tests that need a Qt application: widgets and fonts work
// without a display, and GoogleTest runs the cases.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
  // Test discovery runs this program too, where no display may exist.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
