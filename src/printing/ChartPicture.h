// The trace chart saved as a picture of what the screen shows: a Windows
// bitmap or an enhanced metafile, written aside and then put in place.
#pragma once

#include <QString>

class QWidget;

namespace kestrova {

// The types of the save-chart dialog, by filter index.
enum class ChartPictureType { Bitmap = 1, Metafile = 2 };

// Filter index 2 is the metafile; 1, and the 0 of a dialog never used, the bitmap.
ChartPictureType ChartPictureTypeOf(int filterIndex);

// The chosen name, with ".bmp" or ".emf" appended unless it already ends so
// (in any letter case): "g1" becomes "g1.bmp", a metafile "g1.bmp" "g1.bmp.emf".
QString ChartFileName(const QString& chosen, ChartPictureType type);

// The chart at its size on the screen. False when nothing could be written;
// an existing file is then left as it was.
bool SaveChartBitmap(QWidget& chart, const QString& fileName);
bool SaveChartMetafile(QWidget& chart, const QString& fileName);

}  // namespace kestrova
