// The one way the program asks for a colour: the program answers with Qt's
// colour dialog, a test with a recorder that answers at once.
#pragma once

#include <QColor>
#include <optional>

class QWidget;

namespace kestrova {

class ColorPicker {
 public:
  virtual ~ColorPicker() = default;
  // Starts at `start`; nothing when the operator cancels.
  virtual std::optional<QColor> Choose(QWidget* parent, const QColor& start) = 0;
};

class QtColorPicker : public ColorPicker {
 public:
  std::optional<QColor> Choose(QWidget* parent, const QColor& start) override;
};

}  // namespace kestrova
