// The main window and the test archive: a shown result or a finished zero
// setting handed over once, after the tick that showed it, with what the
// window showed; the end of a zero setting seen in the status; the archive's
// outage and return, and a record it refused, on the notice line.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <chrono>
#include <vector>

#include "archive/ArchiveSettings.h"
#include "archivewindows/ArchiveTexts.h"
#include "dialogue/Engine.h"
#include "support/RunEventLoop.h"
#include "windows/ArchiveRecording.h"
#include "windows/MainWindowFixture.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using test::MainWindowTest;
using test::RunEventLoopUntil;

// Only a fault makes a test wait this long.
constexpr auto kPatience = 20s;
// The record the tests hand over after the window's.
const QString kNextVehicle = QStringLiteral("NEXT");

struct Reading {
  uint8_t mode;
  uint8_t subMode;
};

struct ZeroSettingCase {
  const char* name;
  std::vector<Reading> readings;
  bool forgetAfterFirst;
  int ends;
};
void PrintTo(const ZeroSettingCase& c, std::ostream* out) { *out << c.name; }

class ZeroSettingWatchTest : public ::testing::TestWithParam<ZeroSettingCase> {};

TEST_P(ZeroSettingWatchTest, EndsOnceOnTheFirstReadyReadingAfterTheZeroSetting) {
  ZeroSettingWatch watch;
  DialogueState readings;
  int ends = 0;
  for (size_t i = 0; i < GetParam().readings.size(); ++i) {
    readings.InstrumentMode = GetParam().readings[i].mode;
    readings.InstrumentSubMode = GetParam().readings[i].subMode;
    if (watch.Ended(readings)) ++ends;
    if (i == 0 && GetParam().forgetAfterFirst) watch.Forget();
  }
  EXPECT_EQ(ends, GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ZeroSettingWatchTest,
    ::testing::Values(
        ZeroSettingCase{"adjusting", {{1, 0}, {4, 1}, {4, 1}, {1, 0}, {1, 0}}, false, 1},
        ZeroSettingCase{"test mode", {{2, 1}, {1, 0}}, false, 1},
        ZeroSettingCase{"self adjustment after it", {{4, 1}, {4, 0}, {1, 0}}, false, 1},
        ZeroSettingCase{"two in a row", {{4, 1}, {1, 0}, {4, 1}, {1, 0}}, false, 2},
        ZeroSettingCase{"none", {{1, 0}, {4, 0}, {1, 0}}, false, 0},
        ZeroSettingCase{"link lost meanwhile", {{4, 1}, {1, 0}}, true, 0}));

class ArchiveHandOverTest : public MainWindowTest {
 protected:
  static QString ArchiveStatus(const TForm1& window) {
    const auto* line = window.statusBar()->findChild<QLabel*>(QStringLiteral("StatusLineLabel"));
    return line ? line->text() : QString();
  }

  TForm1& StartIdentified() {
    TForm1& window = StartWindow();
    PretendConnected();
    QObject::connect(&window, &TForm1::RecordHandedOver,
                     [this](const TestRecord& record) { handedOver_.push_back(record); });
    window.Events().InstrumentIdentified(3, 2, 15, 0x12);
    TReportHeader& header = window.Header();
    header.VehicleNumber = QStringLiteral("А123АА77");
    header.Make = QStringLiteral("КАМАЗ");
    header.Owner = QStringLiteral("Иванов");
    header.Decision = QStringLiteral("ГОДЕН");
    window.Controls().NormsField->setText(QStringLiteral("K не более 1,5"));
    return window;
  }

  // Two points of the first measurement, one between measurements (not drawn)
  // and one of the second.
  void DrawFreeAccelerationTrace(TForm1& window) {
    DialogueState& d = window.engine().dialogue;
    d.TraceArmed = true;
    const std::pair<uint8_t, int> points[] = {{0x10, 250}, {0x10, 260}, {0x15, 270}, {0x20, 280}};
    for (const auto& [progress, opacity] : points) {
      d.InstrumentProgress = progress;
      d.OpacityTenths = opacity;
      window.Events().FreeAccelTracePoint();
    }
  }

  // Runs the event loop until the archive has the records, then hands it one
  // record more and waits for that too: the archive delivers in the order
  // handed over, so a second hand-over of the window's would have come first.
  // The vehicles of the window's records, without the one added.
  QStringList ArchivedVehicles(TForm1& window, int expected) {
    QSignalSpy delivered(&window.TestArchive(), &Archive::RecordDelivered);
    EXPECT_TRUE(RunEventLoopUntil([&] { return delivered.count() >= expected; }, kPatience));
    TestRecord next;
    next.endedAt = QDateTime::currentDateTime();
    next.computer = ThisComputer();
    next.header.VehicleNumber = kNextVehicle;
    window.TestArchive().Append(next);
    EXPECT_TRUE(RunEventLoopUntil([&] { return delivered.count() > expected; }, kPatience));
    std::optional<ArchiveRows> answer;
    QObject::connect(&window.TestArchive(), &Archive::RowsReady,
                     [&](quint64, const std::optional<ArchiveRows>& rows) { answer = rows; });
    window.TestArchive().RequestRows(RowFilter{});
    EXPECT_TRUE(RunEventLoopUntil([&] { return answer.has_value(); }, kPatience));
    QStringList vehicles;
    if (answer) {
      for (const ArchiveRow& row : answer->rows) {
        if (row.vehicleNumber != kNextVehicle) vehicles << row.vehicleNumber;
      }
    }
    return vehicles;
  }

  std::vector<TestRecord> handedOver_;
};

TEST_F(ArchiveHandOverTest, AShownResultIsHandedOverOnceAfterItsTickWithWhatTheWindowShowed) {
  TForm1& window = StartIdentified();
  DrawFreeAccelerationTrace(window);
  DialogueState& d = window.engine().dialogue;
  d.FreeAccelResult = 523;
  d.FreeAccelVerdict = 0;
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

  // As the tick calls it: nothing may reach the archive before it returns.
  window.Events().FreeAccelResultArrived();
  EXPECT_TRUE(handedOver_.empty());
  // An erase slipped in before the hand-over does not empty the record.
  window.Controls().BitBtn8->click();

  // Typed straight into the header, never confirmed in "Оформление данных":
  // the record keeps what was shown, and the archive counts the vehicle as
  // not known.
  EXPECT_EQ(ArchivedVehicles(window, 1), QStringList{QString()});
  ASSERT_EQ(handedOver_.size(), 1u);
  const TestRecord& record = handedOver_[0];
  EXPECT_TRUE(record.headerCarriedOver);
  EXPECT_EQ(record.kind, TestKind::FreeAcceleration);
  EXPECT_GE(record.endedAt, before);
  EXPECT_LE(record.endedAt, QDateTime::currentDateTime());
  ASSERT_TRUE(record.result.has_value());
  EXPECT_EQ(record.result->opacityTenths, 523);
  EXPECT_EQ(record.result->kThousandths, 1721);
  EXPECT_EQ(record.result->verdict, 0);
  EXPECT_EQ(record.result->verdictText,
            QStringLiteral("K = 1,721 м-1 ,   Ср.дымность N = 52,3 % "));
  EXPECT_EQ(record.instrument.b3, 2);
  EXPECT_EQ(record.instrument.b4, 15);
  EXPECT_EQ(record.instrument.b5, 0x12);
  EXPECT_EQ(record.port, QStringLiteral("COM3"));
  EXPECT_EQ(record.header.Make, QStringLiteral("КАМАЗ"));
  EXPECT_EQ(record.header.Owner, QStringLiteral("Иванов"));
  EXPECT_EQ(record.header.Decision, QStringLiteral("ГОДЕН"));
  EXPECT_EQ(record.header.OrgLine1, kDefaultOrgLine1);
  EXPECT_EQ(record.normsLine, QStringLiteral("K не более 1,5"));
  ASSERT_EQ(record.tracePoints.size(), 3u);
  const int expected[3][3] = {{1, 0, 250}, {1, 1, 260}, {2, 3, 280}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(record.tracePoints[i].measurement, expected[i][0]) << i;
    EXPECT_EQ(record.tracePoints[i].x, expected[i][1]) << i;
    EXPECT_EQ(record.tracePoints[i].opacityTenths, expected[i][2]) << i;
  }
  EXPECT_FALSE(record.programVersion.isEmpty());
  EXPECT_EQ(record.computer, ThisComputer());
  // A working archive says nothing.
  EXPECT_EQ(window.findChild<QStatusBar*>(), nullptr);
}

TEST_F(ArchiveHandOverTest, ARejectedMaximumSpeedSeriesIsKeptWithItsReason) {
  TForm1& window = StartIdentified();
  DialogueState& d = window.engine().dialogue;
  d.MaxSpeedResult = 412;
  d.MaxSpeedVerdict = 1;
  window.Events().MaxSpeedResultArrived();

  EXPECT_EQ(ArchivedVehicles(window, 1).size(), 1);
  ASSERT_EQ(handedOver_.size(), 1u);
  EXPECT_EQ(handedOver_[0].kind, TestKind::MaxSpeed);
  ASSERT_TRUE(handedOver_[0].result.has_value());
  EXPECT_EQ(handedOver_[0].result->opacityTenths, 412);
  EXPECT_EQ(handedOver_[0].result->verdict, 1);
  EXPECT_EQ(handedOver_[0].result->verdictText,
            QStringLiteral("  Результат недействителен,превышение зоны  "));
}

TEST_F(ArchiveHandOverTest, AFinishedZeroSettingIsKeptOnceAsAnEventWithoutResultOrTrace) {
  TForm1& window = StartIdentified();
  DrawFreeAccelerationTrace(window);
  DialogueState& d = window.engine().dialogue;
  const Reading readings[] = {{4, 1}, {4, 1}, {1, 0}, {1, 0}};
  for (const Reading& reading : readings) {
    d.InstrumentMode = reading.mode;
    d.InstrumentSubMode = reading.subMode;
    window.Events().ReadingsUpdated();
    EXPECT_TRUE(handedOver_.empty());
  }

  EXPECT_EQ(ArchivedVehicles(window, 1).size(), 1);
  ASSERT_EQ(handedOver_.size(), 1u);
  EXPECT_EQ(handedOver_[0].kind, TestKind::ZeroSetting);
  EXPECT_FALSE(handedOver_[0].result.has_value());
  EXPECT_TRUE(handedOver_[0].tracePoints.empty());
  EXPECT_EQ(handedOver_[0].port, QStringLiteral("COM3"));
}

TEST_F(ArchiveHandOverTest, TheNoticeLineTellsTheOutageAndTheReturnAndLeavesTheInstrumentLine) {
  // A server that cannot be reached: the archive reports itself unavailable.
  ArchiveSettings unreachable;
  unreachable.engine = ArchiveEngine::PostgreSQL;
  unreachable.host = folder_.Path() + QStringLiteral("no-server");
  unreachable.database = QStringLiteral("kestrova");
  unreachable.user = QStringLiteral("kestrova");
  ASSERT_EQ(SaveArchiveSettings(folder_.Path(), unreachable), WriteOutcome::Written);
  TForm1& window = StartWindow();
  PretendConnected();
  ASSERT_TRUE(RunEventLoopUntil([&] { return ArchiveStatus(window) == kArchiveUnavailableText; },
                                kPatience));

  // The instrument's status line goes on as before, and leaves the message.
  window.Events().ReadingsUpdated();
  EXPECT_EQ(window.Controls().Label2->text(), QStringLiteral("Прибор работает нормально"));
  EXPECT_EQ(ArchiveStatus(window), kArchiveUnavailableText);

  // A menu's status tip passes over the line and leaves it as it was.
  window.statusBar()->showMessage(QStringLiteral("a menu item's tip"));
  window.statusBar()->clearMessage();
  // (Hidden or not within the bar: the bar itself is shown a turn of the
  // event loop after its first message.)
  EXPECT_FALSE(
      window.statusBar()->findChild<QLabel*>(QStringLiteral("StatusLineLabel"))->isHidden());

  // The outage ends, and its end is news that goes after a while.
  emit window.TestArchive().AvailabilityChanged(true);
  EXPECT_EQ(ArchiveStatus(window), kArchiveBackText);
  EXPECT_FALSE(window.ProgramNotices().Standing(Condition::ArchiveUnavailable));
}

// Each record the archive refuses is named on the notice line with the
// folder that keeps it; a box says so once a run, not at every record. The
// wrong encoding that comes later stands beside it, in the line's list.
TEST_F(ArchiveHandOverTest, ARefusedRecordIsToldWithWhereItIsKeptAndTheBoxComesOnce) {
  TForm1& window = StartWindow();
  const QString first =
      folder_.Path() + QStringLiteral("Kestrova.spool/000000000001-a.json.rejected");
  const QString second =
      folder_.Path() + QStringLiteral("Kestrova.spool/000000000002-b.json.rejected");
  emit window.TestArchive().RecordRefused(first);
  EXPECT_EQ(ArchiveStatus(window), RecordRefusedStatus(first));
  emit window.TestArchive().RecordRefused(second);
  EXPECT_EQ(ArchiveStatus(window), RecordRefusedStatus(second));
  EXPECT_EQ(messages_.Texts(), QStringList{RecordRefusedMessage(first)});
  EXPECT_TRUE(RecordRefusedMessage(first).contains(QDir::toNativeSeparators(first)));

  emit window.TestArchive().EncodingRefused(QStringLiteral("WIN1251"));
  EXPECT_EQ(ArchiveStatus(window), RecordRefusedStatus(second));
  EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("NoticeLine"))
                  ->toolTip()
                  .contains(QStringLiteral("WIN1251")));
}

}  // namespace
}  // namespace kestrova
