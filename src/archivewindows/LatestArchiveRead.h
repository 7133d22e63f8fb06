// One read of the archive in flight for a window whose fields change faster
// than the archive answers: changes made meanwhile fold into one follow-up.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>

namespace kestrova {

// Only the answer to the window's latest fields is worth showing; a read per
// keystroke would queue work on the archive's thread that nobody looks at.
template <typename Answer>
class LatestArchiveRead {
 public:
  struct Handlers {
    // Sends the request for the window's fields as they are at that moment;
    // returns the archive's ticket.
    std::function<quint64()> send;
    // The archive's answer to the latest fields.
    std::function<void(const Answer& answer)> show;
    // The archive could not answer: the line the window shows instead.
    std::function<void(const QString& line)> showUnavailable;
  };

  explicit LatestArchiveRead(Handlers handlers) : handlers_(std::move(handlers)) {}

  // Sends now; while an answer is awaited, only notes that the fields have
  // changed, so that any number of changes meanwhile send one request after
  // that answer.
  void Ask() {
    if (ticket_ != 0) {
      askAgain_ = true;
      return;
    }
    ticket_ = handlers_.send();
  }

  // An answer from the archive, which answers every window on one signal:
  // one to another request is not ours. One that changes have overtaken is
  // not shown; the follow-up goes out instead.
  void Answered(quint64 ticket, const std::optional<Answer>& answer) {
    if (ticket_ == 0 || ticket != ticket_) return;
    ticket_ = 0;
    if (askAgain_) {
      askAgain_ = false;
      Ask();
      return;
    }
    if (answer) {
      handlers_.show(*answer);
    } else {
      handlers_.showUnavailable(QStringLiteral("Архив недоступен"));
    }
  }

  bool Waiting() const { return ticket_ != 0; }

 private:
  Handlers handlers_;
  // The ticket of the answer awaited; 0 when none.
  quint64 ticket_ = 0;
  bool askAgain_ = false;
};

}  // namespace kestrova
