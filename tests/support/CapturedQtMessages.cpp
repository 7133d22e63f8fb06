// Qt's message handler is a plain function, so the capture in force is found
// through one pointer.
#include "support/CapturedQtMessages.h"

namespace kestrova::test {

namespace {

// Qt hands each message to Handle, which appends it to the capture this pointer names; In later
// picks out one category as text. The pointer is set for exactly as long as a capture lives.
CapturedQtMessages* current = nullptr;

QString TypeName(QtMsgType type) {
  switch (type) {
    case QtDebugMsg:
      return QStringLiteral("debug");
    case QtInfoMsg:
      return QStringLiteral("info");
    case QtWarningMsg:
      return QStringLiteral("warning");
    case QtCriticalMsg:
      return QStringLiteral("critical");
    case QtFatalMsg:
      return QStringLiteral("fatal");
  }
  // Reached only by a value outside the enumeration.
  return QStringLiteral("unknown");
}

}  // namespace

CapturedQtMessages::CapturedQtMessages() {
  // Set before the handler is installed, so the first message already finds its capture.
  current = this;
  replaced_ = qInstallMessageHandler(&CapturedQtMessages::Handle);
}

CapturedQtMessages::~CapturedQtMessages() {
  // The old handler returns first, then the pointer is cleared.
  qInstallMessageHandler(replaced_);
  current = nullptr;
}

void CapturedQtMessages::Handle(QtMsgType type, const QMessageLogContext& context,
                                const QString& text) {
  if (current == nullptr) return;
  // A null category is stored as empty text.
  current->messages_.push_back(
      {type, QString::fromUtf8(context.category != nullptr ? context.category : ""), text});
}

QStringList CapturedQtMessages::In(const char* category) const {
  QStringList found;
  for (const QtMessage& message : messages_) {
    if (message.category == QLatin1String(category)) {
      found << TypeName(message.type) + QStringLiteral(": ") + message.text;
    }
  }
  return found;
}

}  // namespace kestrova::test
