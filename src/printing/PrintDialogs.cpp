// The one way the program asks for a printer: the program answers with
// QPrintDialog, a test with a recorder that points the printer at a PDF file.
#include "printing/PrintDialogs.h"

#include <QPrintDialog>

namespace kestrova {

bool QtPrintDialogs::Ask(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace kestrova
