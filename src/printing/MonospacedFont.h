// The fixed-pitch font of the report and its dialog, with the nearest
// monospaced face standing in where the named one is not installed.
#pragma once

#include <QFont>
#include <QString>

namespace kestrova {

// The face the header dialog's fields and lists use.
inline const QString kDialogFontFamily = QStringLiteral("Lucida Console");
// The face a printed report uses.
inline const QString kPrintFontFamily = QStringLiteral("Lucida console");

// The named family; where it is missing, font matching falls back to a
// monospaced face instead of the desktop's proportional default.
QFont MonospacedFont(const QString& family);

// The report on screen (the main window's view, an archived record's): the
// dialog's face, bold.
QFont ReportViewFont();

}  // namespace kestrova
