// A small reader of the PDF files Qt's printer writes, independent of the
// printing code: pages, their sizes and where each piece of text starts.
#pragma once

#include <QByteArray>
#include <QSizeF>
#include <vector>

namespace kestrova::printingtest {

// One text item as the painter drew it: where its first character stands, in
// the printer pixels the painter used, and its font size in those pixels.
struct PdfText {
  double x = 0;
  double baseline = 0;
  double fontPixels = 0;
};

struct PdfDocument {
  std::vector<QSizeF> pageSizes;  // points, width by height
  std::vector<PdfText> texts;     // in the order they were drawn
};

// Reads the page objects and the (deflated) content streams.
PdfDocument ReadPdf(const QByteArray& bytes);

}  // namespace kestrova::printingtest
