// What the window tests share: a started main window in its own program folder,
// a watcher that answers message boxes, a pty standing in for the instrument.
#include "windows/MainWindowFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <chrono>
#include <cstdlib>

#include "dialogue/Engine.h"
#include "documents/ProgramFolder.h"
#include "documents/Regional.h"
#include "documents/SettingsFile.h"

// GoogleTest finds this overload by argument-dependent lookup, so it stands in the global
// namespace beside QRect and not in kestrova::test.
void PrintTo(const QRect& rect, std::ostream* os) {
  *os << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height()
      << ")";
}

namespace kestrova::test {

namespace {

constexpr std::chrono::milliseconds kMessageBoxPollPeriod{5};
constexpr std::chrono::milliseconds kReplyArrivalLimit{2000};

}  // namespace

// A modal box runs its own event loop inside exec(), and this timer keeps firing there. So the box
// is answered while the code that opened it is still waiting, and the test doesn't hang.
MessageBoxWatcher::MessageBoxWatcher() {
  poll_.setInterval(kMessageBoxPollPeriod);
  QObject::connect(&poll_, &QTimer::timeout, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The cast also gives null for a modal widget that is no message box; such a dialog stays
    // open.
    if (box == nullptr) return;
    texts_ << box->text();
    box->done(QMessageBox::Ok);
  });
  poll_.start();
}

// The placement is rebuilt from the settings' own window fields, so the file describes the window
// the caller asked for. A failed save ends only this function: the test goes on, marked as failed.
void WriteSettingsFile(const TempFolder& folder, const TSettingsRec& settings) {
  TSettingsRec written = settings;
  const TWindowPlacement placement{IsMaximized(settings), settings.WindowTop, settings.WindowLeft,
                                   settings.WindowHeight, settings.WindowWidth};
  ASSERT_TRUE(SaveSettings(written, folder.File(kSettingsFileName), placement,
                           settings.ChartSaveFilter, settings.ChartOpenFilter));
}

// Starting from zeroed settings, a field that loading leaves alone reads as zero and not as
// garbage.
TSettingsRec ReadSettingsFile(const TempFolder& folder) {
  TSettingsRec settings{};
  LoadSettings(settings, folder.File(kSettingsFileName));
  return settings;
}

TSettingsRec QuietSettings() {
  TSettingsRec settings = DefaultSettings;
  settings.ConnectAtStart = 0;
  return settings;
}

MainWindowTest::MainWindowTest() : previousFolder_(QDir::currentPath()) {
  QDir::setCurrent(folder_.Path());
  // Expected texts such as "25,0" need the decimal comma, whatever the locale of the machine.
  PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia));
}

MainWindowTest::~MainWindowTest() {
  // The window was built on the station, so it goes first. The members, folder_ among them, are
  // destroyed after this body, when the process has already left that folder.
  window_.reset();
  station_.reset();
  QDir::setCurrent(previousFolder_);
}

Station& MainWindowTest::MakeStation(WireLog* wireLog) {
  // The assignment below destroys the previous station, so a window still using it must be gone by
  // then. References from earlier calls dangle afterwards.
  window_.reset();
  station_ = std::make_unique<Station>(ProgramFolderAtStartUp(), wireLog);
  return *station_;
}

TForm1& MainWindowTest::CreateWindow(const std::optional<TSettingsRec>& settings) {
  // Written before the station and the window exist, so both start with the file in place. With
  // nullopt the folder stays as it is.
  if (settings) WriteSettingsFile(folder_, *settings);
  window_ = std::make_unique<TForm1>(MakeStation());
  return *window_;
}

TForm1& MainWindowTest::StartWindow(const TSettingsRec& settings) {
  CreateWindow(settings);
  window_->show();
  window_->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  return *window_;
}

// Needs a window already created. No port is opened; only the dialogue state changes.
void MainWindowTest::PretendConnected() {
  DialogueState& dialogue = window_->engine().dialogue;
  dialogue.LinkState = LinkState::Polling;
  dialogue.InstrumentMode = 1;
  dialogue.InstrumentSubMode = 0;
}

void MainWindowTest::ShowView(int item) { window_->Controls().ListBox1->setCurrentRow(item); }

void MainWindowTest::PressKey(Qt::Key key) {
  QTest::keyClick(window_.get(), key);
  QApplication::processEvents();
}

void MainWindowTest::Click(QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
}

PtyInstrument::PtyInstrument(const TempFolder& folder, int comNumber)
    : master_(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)) {
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    // A constructor can't use ASSERT_*, which returns a value, so the failure is recorded and the
    // body left by hand.
    ADD_FAILURE() << "no pseudo-terminal";
    return;
  }
  // Raw like a serial line: no line editing, no echo, every byte as it comes.
  termios raw{};
  tcgetattr(master_, &raw);
  cfmakeraw(&raw);
  tcsetattr(master_, TCSANOW, &raw);
  const QString slave = QString::fromLocal8Bit(ptsname(master_));
  QFile::link(slave, folder.File(QStringLiteral("COM%1").arg(comNumber)));
}

PtyInstrument::~PtyInstrument() {
  if (master_ >= 0) close(master_);
}

// The master is non-blocking: with nothing left to read, read() returns -1 and the loop ends, so
// an empty result means nothing was waiting.
QByteArray PtyInstrument::ReadAll() {
  QByteArray bytes;
  char buffer[256];
  ssize_t count;
  while ((count = read(master_, buffer, sizeof buffer)) > 0) bytes.append(buffer, count);
  return bytes;
}

bool PtyInstrument::ProgramHasItOpen() const {
  // The master side hangs up when no descriptor of the slave is left open.
  pollfd master{master_, POLLIN, 0};
  return poll(&master, 1, 0) >= 0 && (master.revents & POLLHUP) == 0;
}

void PtyInstrument::Reply(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
  // 0xA5 enters the check but is not sent, and the 0x00 byte would not alter it. For 1, 2, 3, 4, 5
  // the check is 0xAA ^ 0xA5 ^ 1 = 0x0E.
  const uint8_t check = 0xAA ^ b1 ^ b2 ^ b3 ^ b4 ^ 0xA5 ^ b5;
  const uint8_t frame[] = {0xAA, b1, b2, b3, b4, b5, 0x00, check};
  ASSERT_EQ(write(master_, frame, sizeof frame), static_cast<ssize_t>(sizeof frame));
  // The pty hands the bytes to the slave side a moment later: wait until the
  // program's side can read them, so the next tick sees the whole frame.
  const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(slave, 0);
  QDeadlineTimer deadline(kReplyArrivalLimit);
  // FIONREAD only counts the waiting bytes, so the program still receives all eight.
  int waiting = 0;
  while ((ioctl(slave, FIONREAD, &waiting) != 0 || waiting < static_cast<int>(sizeof frame)) &&
         !deadline.hasExpired()) {
    QThread::msleep(1);
  }
  close(slave);
  EXPECT_GE(waiting, static_cast<int>(sizeof frame));
}

}  // namespace kestrova::test
