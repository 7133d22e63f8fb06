// Handing a file to the application the desktop associates with it; the
// program asks the desktop, a test records what would have been opened.
#include "about/DesktopShell.h"

#include <QDebug>
#include <QDesktopServices>
#include <QUrl>

#include "logging/Categories.h"

namespace kestrova {

void SystemDesktopShell::Open(const QString& fullName) {
  // Qt says no more than that the desktop refused: no application, or no
  // desktop at all.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fullName))) {
    qCWarning(lcUi) << "the desktop did not open" << fullName;
  }
}

}  // namespace kestrova
