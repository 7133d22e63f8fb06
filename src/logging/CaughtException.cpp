// The exception's text comes from the instrument side's helper, so both sides
// name a caught exception the same way.
#include "logging/CaughtException.h"

#include <QString>
#include <QtGlobal>

#include "diagnostics/CaughtException.h"

namespace kestrova {

void LogCaughtException(const QLoggingCategory& category, const char* abandoned) noexcept {
  try {
    if (!category.isWarningEnabled()) return;
    const QMessageLogContext context(nullptr, 0, nullptr, category.categoryName());
    qt_message_output(
        QtWarningMsg, context,
        QStringLiteral("%1 abandoned: %2")
            .arg(QString::fromUtf8(abandoned), QString::fromStdString(CurrentExceptionText())));
  } catch (...) {
    // No memory for the line: the handler's own recovery matters more.
  }
}

}  // namespace kestrova
