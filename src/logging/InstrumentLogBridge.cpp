// The sink that turns an instrument-side line into a Qt message of the area's
// category; a line the rules switch off costs no text conversion.
#include "logging/InstrumentLogBridge.h"

#include <QString>
#include <QtGlobal>

#include "diagnostics/Log.h"
#include "logging/Categories.h"

namespace kestrova {

namespace {

QtMsgType QtTypeOf(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Debug:
      return QtDebugMsg;
    case LogSeverity::Info:
      return QtInfoMsg;
    case LogSeverity::Warning:
      return QtWarningMsg;
  }
  return QtWarningMsg;
}

class QtCategorySink final : public LogSink {
 public:
  void Write(LogSeverity severity, LogArea area, std::string_view message) override {
    const QLoggingCategory& category = CategoryOf(area);
    const QtMsgType type = QtTypeOf(severity);
    if (!category.isEnabled(type)) return;
    const QMessageLogContext context(nullptr, 0, nullptr, category.categoryName());
    qt_message_output(type, context,
                      QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
  }
};

QtCategorySink qtCategorySink;

}  // namespace

void RouteInstrumentLogToQt() { InstallLogSink(&qtCategorySink); }

}  // namespace kestrova
