// On Linux a timerfd set to an absolute CLOCK_MONOTONIC moment (the clock
// behind std::chrono::steady_clock there), watched by Qt's event loop.
// Elsewhere, or should the timerfd not be had, a precise QTimer for the whole
// milliseconds left, the best Qt offers.
#include "timers/DeadlineTimer.h"

#include <QTimer>
#include <algorithm>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>
#endif

namespace kestrova {

class DeadlineTimer::Waiter {
 public:
  explicit Waiter(DeadlineTimer& owner) {
    fallback_.setSingleShot(true);
    fallback_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&fallback_, &QTimer::timeout, &fallback_, [&owner] { owner.Expire(); });
#ifdef __linux__
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(fd_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this, &owner] {
      if (Drain()) owner.Expire();
    });
#endif
  }

  ~Waiter() {
#ifdef __linux__
    notifier_.reset();
    if (fd_ >= 0) close(fd_);
#endif
  }

  Waiter(const Waiter&) = delete;
  Waiter& operator=(const Waiter&) = delete;

  void Set(TickClock::time_point moment) {
#ifdef __linux__
    if (fd_ >= 0) {
      const auto since =
          std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch());
      itimerspec when{};
      when.it_value.tv_sec = static_cast<time_t>(since.count() / 1'000'000'000);
      when.it_value.tv_nsec = static_cast<long>(since.count() % 1'000'000'000);
      // All zero would disarm it; a moment at the clock's origin is long past.
      if (when.it_value.tv_sec <= 0 && when.it_value.tv_nsec <= 0) when.it_value = {0, 1};
      timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
      return;
    }
#endif
    const auto wait = std::chrono::round<std::chrono::milliseconds>(moment - TickClock::now());
    fallback_.start(std::max(wait, std::chrono::milliseconds(0)));
  }

  void Clear() {
    fallback_.stop();
#ifdef __linux__
    if (fd_ < 0) return;
    const itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
    // An expiry not yet handled must not fire after the stop.
    Drain();
#endif
  }

 private:
#ifdef __linux__
  // True when the timer had expired.
  bool Drain() {
    uint64_t expirations = 0;
    return read(fd_, &expirations, sizeof expirations) == sizeof expirations;
  }

  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
#endif
  QTimer fallback_;
};

DeadlineTimer::DeadlineTimer(std::function<void()> onExpiry)
    : onExpiry_(std::move(onExpiry)), waiter_(std::make_unique<Waiter>(*this)) {}

DeadlineTimer::~DeadlineTimer() = default;

void DeadlineTimer::ArmAt(TickClock::time_point moment) {
  armed_ = true;
  waiter_->Set(moment);
}

void DeadlineTimer::Stop() {
  armed_ = false;
  waiter_->Clear();
}

void DeadlineTimer::Expire() {
  if (!armed_) return;
  armed_ = false;
  onExpiry_();
}

}  // namespace kestrova
