// One line per file the program could not open; the windows show nothing of it.
#include "documents/FileLog.h"

#include <QDebug>
#include <QFileInfo>

#include "logging/Categories.h"

namespace kestrova {

void LogNotOpened(const QFileDevice& file, const char* consequence) {
  const QString instead = QString::fromUtf8(consequence);
  if (!QFileInfo::exists(file.fileName())) {
    qCInfo(lcDocuments).noquote()
        << QStringLiteral("%1 does not exist; %2").arg(file.fileName(), instead);
  } else {
    qCWarning(lcDocuments).noquote() << QStringLiteral("%1 not opened: %2; %3")
                                            .arg(file.fileName(), file.errorString(), instead);
  }
}

}  // namespace kestrova
