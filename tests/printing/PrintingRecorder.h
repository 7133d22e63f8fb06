// A stand-in for the print dialog: it points the printer at a PDF file of a
// chosen resolution, or cancels, and runs a probe while it is "open".
#pragma once

#include <QPrinter>
#include <QString>
#include <functional>

#include "printing/PrintDialogs.h"

namespace kestrova::printingtest {

class RecordingPrintDialogs : public PrintDialogs {
 public:
  bool confirm = true;
  int dotsPerInch = 600;
  QString pdfFile;
  int asked = 0;
  // Runs while the dialog would be on the screen.
  std::function<void()> whileOpen;

  bool Ask(QWidget*, QPrinter& printer) override {
    ++asked;
    if (whileOpen) whileOpen();
    if (!confirm) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    printer.setResolution(dotsPerInch);
    return true;
  }
};

}  // namespace kestrova::printingtest
