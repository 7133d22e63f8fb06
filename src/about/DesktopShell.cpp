// Handing a file to the application the desktop associates with it; the
// program asks the desktop, a test records what would have been opened.
#include "about/DesktopShell.h"

#include <QDesktopServices>
#include <QUrl>

namespace kestrova {

void QtDesktopShell::Open(const QString& fullName) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(fullName));
}

}  // namespace kestrova
