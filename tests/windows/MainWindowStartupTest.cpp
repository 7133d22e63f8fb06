// The main window's life: the program folder, the placement it opens with, the
// first showing with the norms line and the connection, and the close query.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <functional>

#include "dialogue/Engine.h"
#include "display/DialogueTexts.h"
#include "documents/HeaderLinesFile.h"
#include "documents/Norms.h"
#include "documents/SettingsFile.h"
#include "windows/MainWindowFixture.h"

namespace kestrova {
namespace {

using test::MainWindowTest;

// Only a fault makes a test wait this long.
constexpr int kPatienceMilliseconds = 8000;

// Asked at run time, since the placement cases must fit whatever screen the tests run on. The
// available geometry leaves out areas such as a task bar.
QSize WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry().size(); }

class StartupTest : public MainWindowTest {};

TEST_F(StartupTest, WithoutSettingsFileOpensAtTheDefaultPlacement) {
  // Without a file the program's own defaults apply, among them connecting at start, which
  // QuietSettings turns off. The window is made but not shown.
  TForm1& window = CreateWindow(std::nullopt);
  EXPECT_EQ(window.geometry(), QRect(0, 0, 638, 478));
  EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(IsOn(window.Settings().ConnectAtStart), true);
  EXPECT_EQ(window.ProgramFolder(), folder_.Path());
  // Both folders must be there as soon as the window has been made, before any showing.
  EXPECT_TRUE(QDir(folder_.File(QStringLiteral("Text"))).exists());
  EXPECT_TRUE(QDir(folder_.File(QStringLiteral("Graph"))).exists());
}

// One stored placement and what becomes of it. keepsStoredPlacement is looked at only when the
// window does not open maximised.
struct PlacementCase {
  const char* name;
  int32_t maximized;
  QSize stored;  // relative to the work area when negative
  bool opensMaximized;
  bool keepsStoredPlacement;
};

class PlacementTest : public MainWindowTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, StoredPlacementIsCheckedAgainstTheWorkArea) {
  const PlacementCase& placement = GetParam();
  // A positive number is taken as it is; zero or less is subtracted from the work area. With a
  // work area of 1920 x 1080, (0, 0) gives exactly 1920 x 1080 and (0, -1) gives 1920 x 1081, one
  // pixel too high.
  const QSize size(placement.stored.width() > 0 ? placement.stored.width()
                                                : WorkArea().width() - placement.stored.width(),
                   placement.stored.height() > 0 ? placement.stored.height()
                                                 : WorkArea().height() - placement.stored.height());
  TSettingsRec settings = test::QuietSettings();
  settings.Maximized = placement.maximized;
  // Top and left differ, so swapping them would show. At this offset a window as large as the work
  // area reaches past its edges and is still kept: the size is what decides, not the position.
  settings.WindowTop = 20;
  settings.WindowLeft = 30;
  settings.WindowHeight = size.height();
  settings.WindowWidth = size.width();

  TForm1& window = CreateWindow(settings);

  EXPECT_EQ(bool(window.windowState() & Qt::WindowMaximized), placement.opensMaximized);
  // The geometry of a maximised window is up to the window system, so it is compared only for a
  // normal one.
  if (!placement.opensMaximized) {
    EXPECT_EQ(window.geometry(),
              placement.keepsStoredPlacement ? QRect(QPoint(30, 20), size) : QRect(0, 0, 638, 478));
  }
  // The settings in memory must agree with how the window opened: a placement that is too large
  // also loses its maximised mark, while a stored 2 counts as set just like 1.
  EXPECT_EQ(window.Settings().Maximized != 0, placement.opensMaximized);
}

// The lambda turns each case's name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(PlacementCase{"Fitting", 0, QSize(500, 400), false, true},
                      PlacementCase{"FittingMaximised", 1, QSize(500, 400), true, true},
                      PlacementCase{"EqualToWorkArea", 0, QSize(0, 0), false, true},
                      PlacementCase{"OnePixelTooHigh", 0, QSize(0, -1), false, false},
                      PlacementCase{"TooLargeAndMaximised", 1, QSize(-1, -1), false, false},
                      PlacementCase{"TwoMeaningMaximised", 2, QSize(500, 400), true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, FirstShowingPutsTheStoredNormsLineIntoTheNormsField) {
  test::WriteBytes(folder_.File(QStringLiteral("norma.txt")), "first\r\nsecond\r\n");
  TSettingsRec settings = test::QuietSettings();
  // The index counts from zero, so 1 picks the second line. The line end must not reach the field.
  settings.NormIndex = 1;
  TForm1& window = StartWindow(settings);
  EXPECT_EQ(window.Controls().NormsField->text(), QStringLiteral("second"));
}

TEST_F(StartupTest, NormIndexBeyondTheListBecomesZeroAndIsSavedSo) {
  test::WriteBytes(folder_.File(QStringLiteral("norma.txt")), "first\r\nsecond\r\n");
  TSettingsRec settings = test::QuietSettings();
  // The file has two lines, so the valid indexes are 0 and 1, and 5 falls back to 0.
  settings.NormIndex = 5;
  TForm1& window = StartWindow(settings);
  EXPECT_EQ(window.Controls().NormsField->text(), QStringLiteral("first"));
  // Closing writes the settings, which shows that the corrected index replaced the stored 5 and
  // was not just used for display.
  window.close();
  EXPECT_EQ(test::ReadSettingsFile(folder_).NormIndex, 0);
}

TEST_F(StartupTest, FirstStartWithoutNormsFileShowsTheFirstDefaultLine) {
  TForm1& window = StartWindow();
  EXPECT_EQ(window.Controls().NormsField->text(), kDefaultNormsLine1);
  // The start also leaves a norms file behind, so the next start has one to read.
  EXPECT_TRUE(QFile::exists(folder_.File(QStringLiteral("norma.txt"))));
}

// A connection at start begins its scan within the first showing (the next
// test sees the port opened at once) and asks ticks later: here none began.
TEST_F(StartupTest, WithoutConnectAtStartNothingIsSent) {
  test::PtyInstrument instrument(folder_, 1);
  TForm1& window = StartWindow();
  EXPECT_EQ(window.engine().connection.State().ScanPort, 0);
  EXPECT_EQ(window.engine().dialogue.LinkState, LinkState::Idle);
  EXPECT_TRUE(instrument.ReadAll().isEmpty());
  EXPECT_EQ(window.Controls().Label1->text(), QStringLiteral("   не подключен"));
}

TEST_F(StartupTest, ConnectAtStartOpensTheFirstPortAndAsksForIdentification) {
  test::PtyInstrument instrument(folder_, 1);
  TSettingsRec settings = test::QuietSettings();
  settings.ConnectAtStart = 1;
  TForm1& window = StartWindow(settings);
  EXPECT_EQ(window.Controls().Label1->text(), QStringLiteral("Порт:  COM1"));
  const CommandFrame identification = MakeCommandFrame(14);
  const QByteArray expected(reinterpret_cast<const char*>(identification.data()), 4);
  // Waits for the bytes, not for a time: a loaded machine may take longer
  // than a few ticks to open the port and send.
  QByteArray sent;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        sent += instrument.ReadAll();
        return sent.size() >= expected.size();
      },
      kPatienceMilliseconds));
  EXPECT_TRUE(sent.startsWith(expected)) << sent.toHex().toStdString();
}

// A user outside the group dialout: the scan finds COM1 there and may not
// open it, gives up with the fixed message, and the notice line names the
// device and why until the instrument is found. Root opens any device, so
// the window runs as "nobody" in a child process, whose exit code is the
// test's answer.
TEST_F(StartupTest, PortRefusedForLackOfRightsIsNamedOnTheNoticeLineUntilTheInstrumentIsFound) {
  if (!test::AloneInProcess()) GTEST_SKIP() << "other threads run in this process: no safe fork";
  test::PtyInstrument instrument(folder_, 1);
  const QString device = folder_.File(QStringLiteral("COM1"));
  ASSERT_TRUE(QFile::setPermissions(QFileInfo(device).symLinkTarget(), {}));
  const int answer = test::RunInChild([&] {
    TSettingsRec settings = test::QuietSettings();
    settings.ConnectAtStart = 1;
    TForm1& window = StartWindow(settings);
    if (!QTest::qWaitFor([&] { return messages_.Texts().contains(NotFoundMessage()); },
                         kPatienceMilliseconds * 4)) {
      return 1;
    }
    const auto* line = window.statusBar()->findChild<QLabel*>(QStringLiteral("StatusLineLabel"));
    if (!line || !line->text().contains(device) ||
        !line->text().contains(QStringLiteral("dialout"))) {
      return 2;
    }
    window.Events().InstrumentIdentified(1, 2, 15, 0x12);
    return line->isHidden() ? 0 : 3;
  });
  EXPECT_EQ(answer, 0);
}

// One way of leaving the program; the function performs it on a window that is already shown.
struct ExitCase {
  const char* name;
  std::function<void(TForm1&)> close;
};

class ExitTest : public MainWindowTest, public ::testing::WithParamInterface<ExitCase> {};

// Every way out saves the settings with the window's placement and closes
// the port, after which no tick reaches it.
TEST_P(ExitTest, SavesThePlacementAndClosesThePort) {
  test::PtyInstrument instrument(folder_, 1);
  TForm1& window = StartWindow();
  ASSERT_TRUE(window.engine().connection.OpenPort(1));
  ASSERT_TRUE(instrument.ProgramHasItOpen());
  const QRect placed(40, 50, 600, 420);
  window.setGeometry(placed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.geometry() == placed; }, kPatienceMilliseconds));
  const QRect outer = window.frameGeometry();

  GetParam().close(window);

  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(messages_.Texts().isEmpty());
  const TSettingsRec saved = test::ReadSettingsFile(folder_);
  EXPECT_EQ(saved.Maximized, 0);
  EXPECT_EQ(saved.WindowTop, outer.top());
  EXPECT_EQ(saved.WindowLeft, outer.left());
  EXPECT_EQ(saved.WindowHeight, outer.height());
  EXPECT_EQ(saved.WindowWidth, outer.width());
  EXPECT_FALSE(instrument.ProgramHasItOpen());
  EXPECT_FALSE(station_->DialogueRunning());
  EXPECT_FALSE(QFile::exists(folder_.File(kHeaderLinesFileName)));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ExitTest,
    ::testing::Values(ExitCase{"ExitButton",
                               [](TForm1& w) {
                                 QTest::mouseClick(w.Controls().BitBtn3, Qt::LeftButton);
                               }},
                      ExitCase{"ExitMenuItem", [](TForm1& w) { w.Menu().exitItem->trigger(); }},
                      ExitCase{"CloseBox", [](TForm1& w) { w.close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, MaximisedAtExitKeepsTheStoredPlacement) {
  TSettingsRec settings = test::QuietSettings();
  settings.WindowTop = 7;
  settings.WindowLeft = 8;
  settings.WindowHeight = 300;
  settings.WindowWidth = 400;
  TForm1& window = StartWindow(settings);
  window.showMaximized();
  // The window has taken the work area: its moves and resizes have arrived.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window.frameGeometry() == window.screen()->availableGeometry(); },
      kPatienceMilliseconds));
  window.close();
  const TSettingsRec saved = test::ReadSettingsFile(folder_);
  EXPECT_EQ(saved.Maximized, 1);
  EXPECT_EQ(QRect(saved.WindowLeft, saved.WindowTop, saved.WindowWidth, saved.WindowHeight),
            QRect(8, 7, 400, 300));
}

TEST_F(StartupTest, ChangedOrganisationLinesAreSavedAtExit) {
  TForm1& window = StartWindow();
  window.Header().OrgLine1 = QStringLiteral("Станция");
  // The exit saves the lines because of this mark; changing the text alone does not announce it.
  window.Header().OrgLinesChanged = true;
  window.close();
  TReportHeader saved;
  LoadHeaderLines(saved, folder_.File(kHeaderLinesFileName));
  EXPECT_EQ(saved.OrgLine1, QStringLiteral("Станция"));
}

TEST_F(StartupTest, UnwritableSettingsFileIsReportedAndTheExitGoesOn) {
  TForm1& window = StartWindow();
  // A folder in the file's place cannot be created as a file, root or not.
  ASSERT_TRUE(QFile::remove(folder_.File(kSettingsFileName)));
  // The start has left a settings file, which must be removed first: a folder cannot be made under
  // a name in use.
  ASSERT_TRUE(QDir(folder_.Path()).mkdir(kSettingsFileName));
  window.close();
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Диск защищен от записи.")});
  // The failed save costs the settings but must not keep the window open.
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace kestrova
