// Preloaded into a Qt Widgets program run under callgrind: it dumps the counts
// when the first top-level window is shown (just before it is mapped) and again
// when that window's first paint has ended, then ends the process. Instruction
// counts to these two moments repeat from run to run, busy machine or not.
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintProbe : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool window = watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
    if (!window) return false;
    if (!shown_ && event->type() == QEvent::Show) {
      shown_ = true;
      CALLGRIND_DUMP_STATS_AT("window shown");
    } else if (!painted_ && event->type() == QEvent::Paint) {
      painted_ = true;
      // Queued: the window's children are painted in the same pass after it.
      QTimer::singleShot(0, [] {
        CALLGRIND_DUMP_STATS_AT("first paint");
        _exit(0);
      });
    }
    return false;
  }

 private:
  bool shown_ = false;
  bool painted_ = false;
};

void InstallFirstPaintProbe() { qApp->installEventFilter(new FirstPaintProbe); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintProbe)
