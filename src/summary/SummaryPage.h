// The summary on paper or in a PDF file: the heading, the charts as the
// window draws them (as lines and text, not a picture), and the tables, on
// portrait pages; a table that reaches the foot of a page goes on overleaf.
#pragma once

#include <QByteArray>

#include "summary/SummaryDocument.h"

class QPagedPaintDevice;

namespace kestrova {

// On a printer or a PDF writer; false when it could not be started or
// refused a page.
bool PrintSummary(QPagedPaintDevice& device, const SummaryDocument& document);

// The pages as a PDF file's bytes (A4, 600 dpi); empty when they could not
// be drawn.
QByteArray SummaryPdf(const SummaryDocument& document);

}  // namespace kestrova
