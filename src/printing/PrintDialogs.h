// The one way the program asks for a printer: the program answers with
// QPrintDialog, a test with a recorder that points the printer at a PDF file.
#pragma once

class QPrinter;
class QWidget;

namespace kestrova {

class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  // Lets the operator choose and set up the printer; true when confirmed.
  virtual bool Ask(QWidget* parent, QPrinter& printer) = 0;
};

class QtPrintDialogs : public PrintDialogs {
 public:
  bool Ask(QWidget* parent, QPrinter& printer) override;
};

}  // namespace kestrova
