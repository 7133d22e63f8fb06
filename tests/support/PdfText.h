// The text of a PDF file as its reader sees it, through poppler's pdftotext
// (Debian package poppler-utils) rather than through the program's own code.
#pragma once

#include <QByteArray>
#include <QString>

namespace kestrova::test {

// What a test that reads PDF text says when it skips for want of pdftotext.
inline constexpr const char* kNeedsPdfToText = "needs pdftotext (Debian package poppler-utils)";

bool HasPdfToText();

// The text of every page, each ending in a form feed; empty when pdftotext
// is missing or cannot read the file.
QString PdfFileText(const QString& path);
// The same of PDF bytes, written first into `folder` (with its separator).
QString PdfText(const QByteArray& pdf, const QString& folder);

}  // namespace kestrova::test
