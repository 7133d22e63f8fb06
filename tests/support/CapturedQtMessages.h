// Qt's log messages taken by a test instead of stderr, while the capture
// lives: category, type and text of each, from whichever thread logs them.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace kestrova::test {

struct QtMessage {
  QtMsgType type;
  QString category;
  QString text;
};

// Installs a message handler; puts back the one it replaced when it goes.
// One capture at a time; other threads may log while the test reads it.
class CapturedQtMessages {
 public:
  CapturedQtMessages();
  ~CapturedQtMessages();
  CapturedQtMessages(const CapturedQtMessages&) = delete;
  CapturedQtMessages& operator=(const CapturedQtMessages&) = delete;

  // The messages so far.
  std::vector<QtMessage> Messages() const;
  // The messages of one category, each as "<type>: <text>" with the type
  // spelled debug, info or warning.
  QStringList In(const char* category) const;

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

  QtMessageHandler replaced_;
  std::vector<QtMessage> messages_;
};

}  // namespace kestrova::test
