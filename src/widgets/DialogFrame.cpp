// The frame every dialog of the program shares: a fixed client size, a close
// box as its only window button, and a place in the middle of the screen.
#include "widgets/DialogFrame.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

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

void ResizeWithinScreen(QWidget& window, QSize wanted) {
  // What the frame and the title bar take, at most, around the client area.
  constexpr QSize kFrameAllowance{16, 48};
  if (const QScreen* screen = window.screen()) {
    wanted = wanted.boundedTo(screen->availableGeometry().size() - kFrameAllowance);
  }
  window.resize(wanted);
}

namespace {

// Below this a caption is no longer read comfortably; it is cut instead.
constexpr qreal kSmallestCaptionPoints = 6;
constexpr qreal kCaptionPointStep = 0.5;

// The dialogs are laid out in fixed places. On a desk whose font is wider
// than the one they were laid out with (a Windows without Arial, a Linux
// desktop's own font), a caption wider than its button steps its font down
// until it fits, rather than losing its ends.
void FitCaption(QPushButton& button) {
  QFont font = button.font();
  if (font.pointSizeF() <= 0) return;  // sized in pixels by whoever set it
  const int room =
      button.width() - 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
  while (QFontMetrics(font).horizontalAdvance(button.text()) > room &&
         font.pointSizeF() - kCaptionPointStep >= kSmallestCaptionPoints) {
    font.setPointSizeF(font.pointSizeF() - kCaptionPointStep);
  }
  if (font != button.font()) button.setFont(font);
}

}  // namespace

QPushButton* AddButton(QWidget* parent, const char* objectName, const QString& caption,
                       const QRect& at, EnterClicks enter) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(objectName));
  button->setGeometry(at);
  FitCaption(*button);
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
