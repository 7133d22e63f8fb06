// The in-memory side of the settings record: defaults and the placement check.
// Reading and writing Kestrova.dat lives in SettingsFile.
#include "documents/Settings.h"

namespace kestrova {

void RestoreDefaultSettings(TSettingsRec& settings) { settings = DefaultSettings; }

void ValidatePlacement(TSettingsRec& settings, int workAreaWidth, int workAreaHeight) {
  if (settings.WindowHeight <= workAreaHeight && settings.WindowWidth <= workAreaWidth) return;
  settings.WindowHeight = DefaultSettings.WindowHeight;
  settings.WindowWidth = DefaultSettings.WindowWidth;
  settings.WindowTop = DefaultSettings.WindowTop;
  settings.WindowLeft = DefaultSettings.WindowLeft;
  settings.Maximized = 0;
}

}  // namespace kestrova
