// Qt's message handler is a plain function, so the capture in force is found
// through one pointer, which one lock guards together with what it captures:
// the archive's threads log while the test reads.
#include "support/CapturedQtMessages.h"

#include <mutex>

namespace kestrova::test {

namespace {

std::mutex captureLock;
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
  {
    const std::lock_guard<std::mutex> lock(captureLock);
    current = this;
  }
  replaced_ = qInstallMessageHandler(&CapturedQtMessages::Handle);
}

CapturedQtMessages::~CapturedQtMessages() {
  qInstallMessageHandler(replaced_);
  const std::lock_guard<std::mutex> lock(captureLock);
  current = nullptr;
}

void CapturedQtMessages::Handle(QtMsgType type, const QMessageLogContext& context,
                                const QString& text) {
  const std::lock_guard<std::mutex> lock(captureLock);
  if (current == nullptr) return;
  current->messages_.push_back(
      {type, QString::fromUtf8(context.category != nullptr ? context.category : ""), text});
}

std::vector<QtMessage> CapturedQtMessages::Messages() const {
  const std::lock_guard<std::mutex> lock(captureLock);
  return messages_;
}

QStringList CapturedQtMessages::In(const char* category) const {
  const std::lock_guard<std::mutex> lock(captureLock);
  QStringList found;
  for (const QtMessage& message : messages_) {
    if (message.category == QLatin1String(category)) {
      found << TypeName(message.type) + QStringLiteral(": ") + message.text;
    }
  }
  return found;
}

}  // namespace kestrova::test
