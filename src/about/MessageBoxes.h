// The one way the program shows a modal message box: the program answers it
// with QMessageBox, a test with a recorder that answers at once.
#pragma once

#include <QMessageBox>
#include <QString>

namespace kestrova {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the box over parent and returns the button that closed it.
  virtual QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon,
                                          const QString& text,
                                          QMessageBox::StandardButtons buttons) = 0;
  // As Ask, but Enter, Escape and the box's own close button all give `safe`:
  // for a question whose other answer loses something. A recorder answers it
  // as it answers Ask.
  virtual QMessageBox::StandardButton AskWithSafeAnswer(QWidget* parent, QMessageBox::Icon icon,
                                                        const QString& text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton safe) {
    static_cast<void>(safe);
    return Ask(parent, icon, text, buttons);
  }
};

// Real boxes, with Russian captions and button texts.
class QtMessageBoxes : public MessageBoxes {
 public:
  QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                  QMessageBox::StandardButtons buttons) override;
  QMessageBox::StandardButton AskWithSafeAnswer(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton safe) override;
};

}  // namespace kestrova
