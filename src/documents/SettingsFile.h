// Kestrova.dat: loading the settings record at start-up and writing it back,
// with the window placement and the chart dialogs' filters, at exit.
#pragma once

#include <QString>

#include "documents/Settings.h"

namespace kestrova {

inline const QString kSettingsFileName = QStringLiteral("Kestrova.dat");

// Shown in a plain message box when Kestrova.dat cannot be created at exit.
inline const QString kWriteProtectedMessage = QStringLiteral("Диск защищен от записи.");

// The main window's placement at exit: outer height and width, screen pixels.
struct TWindowPlacement {
  bool Maximized = false;
  int Top = 0;
  int Left = 0;
  int Height = 0;
  int Width = 0;
};

// Fills `settings` from the first 320 bytes of the file, or with the defaults
// when the file is missing, cannot be opened for writing as well as reading,
// or is shorter than a record. Nothing is reported.
void LoadSettings(TSettingsRec& settings, const QString& path);

// Takes the placement and the two filter indexes into `settings` and writes
// the record. A maximised window keeps the placement the record already
// holds. In a folder that takes no new file an existing, writable file is
// written in place. False only when the file could not be created: the caller
// then shows kWriteProtectedMessage. A failure while writing leaves the
// previous file and is not reported.
bool SaveSettings(TSettingsRec& settings, const QString& path, const TWindowPlacement& placement,
                  int chartSaveFilter, int chartOpenFilter);

}  // namespace kestrova
