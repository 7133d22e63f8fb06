// The main of the tests that run the dialogue on real Qt timers: a core
// application for the event loop, and GoogleTest for the cases.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
