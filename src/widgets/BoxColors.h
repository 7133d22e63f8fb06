// The text and background colours of a figure, caption or text box: one helper
// for the colours the controls are made with and for those the settings choose.
#pragma once

#include <QColor>
#include <QWidget>

namespace kestrova {

inline void SetBoxColors(QWidget* box, const QColor& text, const QColor& background) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Base, background);
  box->setPalette(palette);
}

}  // namespace kestrova
