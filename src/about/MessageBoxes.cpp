// The one way the program shows a modal message box: the program answers it
// with QMessageBox, a test with a recorder that answers at once.
#include "about/MessageBoxes.h"

#include <QAbstractButton>

namespace kestrova {

namespace {

QString CaptionFor(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Warning:
      return QStringLiteral("Предупреждение");
    case QMessageBox::Critical:
      return QStringLiteral("Ошибка");
    case QMessageBox::Question:
      return QStringLiteral("Подтверждение");
    default:
      return QStringLiteral("Информация");
  }
}

// Qt's own button texts are English unless a translation is loaded; the
// operator reads Russian everywhere else.
void SetButtonTexts(QMessageBox& box) {
  const std::pair<QMessageBox::StandardButton, const char16_t*> texts[] = {
      {QMessageBox::Ok, u"OK"},
      {QMessageBox::Cancel, u"Отмена"},
      {QMessageBox::Yes, u"Да"},
      {QMessageBox::No, u"Нет"},
  };
  for (const auto& [button, text] : texts) {
    if (QAbstractButton* shown = box.button(button)) shown->setText(QString::fromUtf16(text));
  }
}

}  // namespace

QMessageBox::StandardButton QtMessageBoxes::Ask(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, CaptionFor(icon), text, buttons, parent);
  SetButtonTexts(box);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Left to itself, a box of "Да" and "Нет" takes Escape for "Нет", whatever
// "Нет" means in it.
QMessageBox::StandardButton QtMessageBoxes::AskWithSafeAnswer(QWidget* parent,
                                                              QMessageBox::Icon icon,
                                                              const QString& text,
                                                              QMessageBox::StandardButtons buttons,
                                                              QMessageBox::StandardButton safe) {
  QMessageBox box(icon, CaptionFor(icon), text, buttons, parent);
  SetButtonTexts(box);
  box.setDefaultButton(safe);
  box.setEscapeButton(safe);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace kestrova
