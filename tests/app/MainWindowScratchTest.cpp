/*
 * Saves the views 0 to 2 at widths 1000 and 1600 as files like v0_1000.png; save() makes no
 * folder, so /tmp/shots must exist.
 */
#include <gtest/gtest.h>
#include <QTest>
#include <QListWidget>
#include "MainWindowFixture.h"
namespace kestrova {
class ScratchTest : public testing::MainWindowTest {};
TEST_F(ScratchTest, Shots) {
  TForm1& w = StartWindow();
  for (QSize s : {QSize(1000, 600), QSize(1600, 1000)}) {
    w.resize(s);
    for (int v = 0; v < 3; ++v) {
      w.SelectView(v);
      QTest::qWait(100);
      w.grab().save(QStringLiteral("/tmp/shots/v%1_%2.png").arg(v).arg(s.width()));
    }
  }
}
}
