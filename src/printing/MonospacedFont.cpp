// The fixed-pitch font of the report and its dialog, with the nearest
// monospaced face standing in where the named one is not installed.
#include "printing/MonospacedFont.h"

namespace kestrova {

QFont MonospacedFont(const QString& family) {
  QFont font(family);
  // Report lines are laid out in columns by spaces; a proportional stand-in
  // would put them out of line.
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

QFont ReportViewFont() {
  QFont font = MonospacedFont(kDialogFontFamily);
  font.setBold(true);
  return font;
}

}  // namespace kestrova
