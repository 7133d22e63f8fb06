// The program's message boxes, answered from the keyboard: a question whose
// other answer loses something gives its safe answer to Escape as to Enter,
// where a plain box of "Да" and "Нет" takes Escape for "Нет".
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "about/MessageBoxes.h"

namespace kestrova {
namespace {

struct KeyCase {
  const char* name;
  bool safe;
  Qt::Key key;
  QMessageBox::StandardButton expected;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MessageBoxKeyTest, AnswersTheKeyAsTheBoxWasAsked) {
  QtMessageBoxes boxes;
  // Pressed once the box is up, inside its own event loop.
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    press.stop();
    QTest::keyClick(box, GetParam().key);
  });
  press.start(10);
  const QString question = QStringLiteral("Закрыть программу?");
  const QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  const QMessageBox::StandardButton answer =
      GetParam().safe ? boxes.AskWithSafeAnswer(nullptr, QMessageBox::Question, question, buttons,
                                                QMessageBox::Yes)
                      : boxes.Ask(nullptr, QMessageBox::Question, question, buttons);
  EXPECT_EQ(answer, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MessageBoxKeyTest,
    ::testing::Values(KeyCase{"safe, Escape", true, Qt::Key_Escape, QMessageBox::Yes},
                      KeyCase{"safe, Enter", true, Qt::Key_Return, QMessageBox::Yes},
                      KeyCase{"plain, Escape", false, Qt::Key_Escape, QMessageBox::No}));

}  // namespace
}  // namespace kestrova
