// What the window tests share: a started main window in its own program folder,
// a watcher that answers message boxes, a pty standing in for the instrument.
#include "MainWindowFixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <chrono>
#include <cstdlib>

#include "Engine.h"
#include "Regional.h"
#include "SettingsFile.h"

namespace kestrova::testing {

namespace {

constexpr std::chrono::milliseconds kMessageBoxPollPeriod{5};

}  // namespace

// A modal box runs its own event loop, in which this timer still fires, so the watcher must exist
// before the action that opens the box. A box it finds leaves its text in texts_ and is ended with
// Ok.
MessageBoxWatcher::MessageBoxWatcher() {
  poll_.setInterval(kMessageBoxPollPeriod);
  QObject::connect(&poll_, &QTimer::timeout, [this] {
    // The cast gives null both for no modal widget and for another kind of dialog, which is left
    // open.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    texts_ << box->text();
    box->done(QMessageBox::Ok);
  });
  poll_.start();
}

// ASSERT_TRUE needs a void function and leaves only this one, so after a failed save the caller
// still runs on.
void WriteSettingsFile(const TempFolder& folder, const TSettingsRec& settings) {
  TSettingsRec written = settings;
  const TWindowPlacement placement{IsMaximized(settings), settings.WindowTop, settings.WindowLeft,
                                   settings.WindowHeight, settings.WindowWidth};
  ASSERT_TRUE(SaveSettings(written, folder.File(kSettingsFileName), placement,
                           settings.ChartSaveFilter, settings.ChartOpenFilter));
}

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
  PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia));
}

// The window goes first, while the temporary folder is still current, and the process leaves that
// folder before the member folder_ is destroyed.
MainWindowTest::~MainWindowTest() {
  window_.reset();
  QDir::setCurrent(previousFolder_);
}

// The constructor takes no settings, so the file must be written before the window is made. The
// reference holds until the next call or the end of the test.
TForm1& MainWindowTest::CreateWindow(const TSettingsRec& settings) {
  WriteSettingsFile(folder_, settings);
  window_ = std::make_unique<TForm1>();
  return *window_;
}

TForm1& MainWindowTest::StartWindow(const TSettingsRec& settings) {
  CreateWindow(settings);
  window_->show();
  window_->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  return *window_;
}

void MainWindowTest::PretendConnected() {
  DialogueState& dialogue = window_->engine().dialogue;
  dialogue.LinkState = kLinkPolling;
  dialogue.InstrumentMode = 1;
  dialogue.InstrumentSubMode = 0;
}

void MainWindowTest::PressKey(Qt::Key key) {
  QTest::keyClick(window_.get(), key);
  QApplication::processEvents();
}

void MainWindowTest::Click(QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
}

// The link, such as COM3 for number 3, leads to the slave side, while the test keeps the master.
PtyInstrument::PtyInstrument(const TempFolder& folder, int comNumber)
    : master_(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)) {
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return;
  }
  const QString slave = QString::fromLocal8Bit(ptsname(master_));
  QFile::link(slave, folder.File(QStringLiteral("COM%1").arg(comNumber)));
}

PtyInstrument::~PtyInstrument() {
  if (master_ >= 0) close(master_);
}

// The master is non-blocking: read gives -1 when no bytes are waiting, so this returns what has
// come so far, perhaps nothing.
QByteArray PtyInstrument::ReadAll() {
  QByteArray bytes;
  char buffer[256];
  ssize_t count;
  while ((count = read(master_, buffer, sizeof buffer)) > 0) bytes.append(buffer, count);
  return bytes;
}

}  // namespace kestrova::testing
