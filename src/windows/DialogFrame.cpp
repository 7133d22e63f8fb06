// The frame every dialog of the program shares: a fixed client size, a close
// box as its only window button, and a place in the middle of the screen.
#include "windows/DialogFrame.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QScreen>

namespace kestrova {

void MakeFixedDialog(QDialog& dialog, QSize clientSize) {
  dialog.setFixedSize(clientSize);
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
}

void CenterOnScreen(QWidget& window) {
  if (const QScreen* shown = window.screen()) {
    QRect frame = window.frameGeometry();
    frame.moveCenter(shown->geometry().center());
    window.move(frame.topLeft());
  }
}

QPushButton* AddButton(QWidget* parent, const char* objectName, const QString& caption,
                       const QRect& at, EnterClicks enter) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(objectName));
  button->setGeometry(at);
  if (enter == EnterClicks::Never) button->setAutoDefault(false);
  return button;
}

QPushButton* AddRowButton(QBoxLayout* row, const char* objectName, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(QLatin1String(objectName));
  button->setAutoDefault(false);
  row->addWidget(button);
  return button;
}

}  // namespace kestrova
