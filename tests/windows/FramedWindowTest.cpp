// The main window under a real window manager, whose frame the offscreen
// platform lacks: a maximised start and the first restore after it.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <memory>

#include "documents/ProgramFolder.h"
#include "documents/SettingsFile.h"
#include "station/Station.h"
#include "support/TempFolder.h"
#include "windows/MainWindow.h"

namespace kestrova {
namespace {

using test::TempFolder;

constexpr int kWaitLimitMs = 10000;
constexpr int kSettleStepMs = 200;
constexpr int kProbeWaitMs = 500;

// An X server with openbox framing its windows, or the reason there is none.
class FramedDesktop {
 public:
  ~FramedDesktop() {
    if (manager_.state() == QProcess::NotRunning) return;
    manager_.terminate();
    manager_.waitForFinished();
  }

  QString Start() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      return QStringLiteral("needs an X server: ctest runs it under xvfb-run");
    }
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) return QStringLiteral("needs openbox (make deps-test installs it)");
    manager_.start(openbox, {QStringLiteral("--sm-disable")});
    if (!manager_.waitForStarted()) return QStringLiteral("openbox did not start");
    // The manager is ready once a window mapped after it took over comes
    // with a frame; one mapped before may never learn of its frame.
    bool framed = false;
    for (int waited = 0; !framed && waited < kWaitLimitMs; waited += kProbeWaitMs) {
      QWidget probe;
      probe.resize(100, 100);
      probe.show();
      framed = QTest::qWaitFor([&] { return probe.frameGeometry().size() != probe.size(); },
                               kProbeWaitMs);
    }
    return framed ? QString() : QStringLiteral("openbox framed no window");
  }

 private:
  QProcess manager_;
};

// Waits until the window's outer geometry stops changing, so that a late
// resize of the window's own making is seen.
QRect SettledFrame(const QWidget& window) {
  QRect last;
  for (int waited = 0; waited < kWaitLimitMs; waited += kSettleStepMs) {
    QTest::qWait(kSettleStepMs);
    if (window.frameGeometry() == last) break;
    last = window.frameGeometry();
  }
  return last;
}

TEST(FramedWindowTest, FirstRestoreAfterAMaximisedStartGivesTheDesignedPlacement) {
  FramedDesktop desktop;
  if (const QString missing = desktop.Start(); !missing.isEmpty()) {
    GTEST_SKIP() << missing.toStdString();
  }
  TempFolder folder;
  const QString previousFolder = QDir::currentPath();
  QDir::setCurrent(folder.Path());
  TSettingsRec settings = DefaultSettings;
  settings.ConnectAtStart = 0;
  // A stored placement that must not be the one restored.
  ASSERT_TRUE(
      SaveSettings(settings, folder.File(kSettingsFileName), {true, 40, 50, 300, 400}, 0, 0));

  Station station(ProgramFolderAtStartUp());
  auto window = std::make_unique<TForm1>(station);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }, kWaitLimitMs));
  SettledFrame(*window);

  window->showNormal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isMaximized(); }, kWaitLimitMs));
  const QRect frame = SettledFrame(*window);

  EXPECT_EQ(frame.topLeft(), QPoint(168, 106));
  // The client area of the design leaves out the menu bar.
  EXPECT_EQ(window->width(), 715);
  EXPECT_EQ(window->height() - window->menuBar()->height(), 508);
  window.reset();
  QDir::setCurrent(previousFolder);
}

}  // namespace
}  // namespace kestrova
