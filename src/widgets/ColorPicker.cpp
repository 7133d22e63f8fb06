// The one way the program asks for a colour: the program answers with Qt's
// colour dialog, a test with a recorder that answers at once.
#include "widgets/ColorPicker.h"

#include <QColorDialog>

namespace kestrova {

std::optional<QColor> QtColorPicker::Choose(QWidget* parent, const QColor& start) {
  const QColor chosen = QColorDialog::getColor(start, parent);
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

}  // namespace kestrova
