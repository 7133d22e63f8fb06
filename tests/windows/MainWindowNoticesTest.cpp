// The main window's notices: each of the archive's conditions raised and
// ended by the archive's signals on the notice line, the most severe shown
// in its colour with the others a hover, a click or a key away, the news
// beside what stands, the box once a run for records at risk, and the
// question at close that names them.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <optional>

#include "archive/ArchiveSettings.h"
#include "archivewindows/ArchiveTexts.h"
#include "dialogue/Engine.h"
#include "support/CapturedQtMessages.h"
#include "support/RunEventLoop.h"
#include "widgets/NoticeLine.h"
#include "windows/SeamedWindowFixture.h"

namespace kestrova::mainwindownoticestest {
namespace {

using namespace std::chrono_literals;
using test::RunEventLoopUntil;

// Only a fault makes a test wait this long.
constexpr auto kPatience = 20s;

const QString kRefusedPath = QStringLiteral("/lane/Kestrova.spool/000000000001-a.json.rejected");
const QString kRecordId = QStringLiteral("4f1c2a9e-0000-4000-8000-000000000001");

class MainWindowNoticesTest : public test::SeamedWindowTest {
 protected:
  template <typename T>
  T* Line(const char* name) {
    auto* child = window_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // What the notice line shows; empty while it shows nothing.
  QString Shown() {
    const auto* line = window_->findChild<QLabel*>(QStringLiteral("StatusLineLabel"));
    return line && !line->isHidden() ? line->text() : QString();
  }
  QStringList Listed() {
    QStringList texts;
    for (const QAction* action : Line<NoticeLine>("NoticeLine")->List().actions()) {
      texts << action->text();
    }
    return texts;
  }
  int MessagesContaining(const QString& text) const {
    return int(seams_.log.filter(QStringLiteral("message: ") + text).size());
  }
};

struct ConditionCase {
  const char* name;
  std::function<void(Archive&)> raise;
  QString shown;
  NoticeSeverity severity;
  std::function<void(Archive&)> end;
  // What the line shows once the condition has ended: the news it brings, if any.
  QString afterwards;
};
void PrintTo(const ConditionCase& c, std::ostream* out) { *out << c.name; }

class ArchiveConditionTest : public MainWindowNoticesTest,
                             public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ArchiveConditionTest, StandsOnTheNoticeLineInItsColourUntilWhatEndsItAndLeavesTheRest) {
  TForm1& window = StartSeamedWindow();
  PretendConnected();
  window.Events().ReadingsUpdated();
  const QString instrumentLine = window.Controls().Label2->text();
  Archive& archive = window.TestArchive();

  GetParam().raise(archive);
  EXPECT_EQ(Shown(), GetParam().shown);
  const QLabel* line = Line<QLabel>("StatusLineLabel");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->palette().color(QPalette::WindowText), ColorsOf(GetParam().severity).text);
  EXPECT_EQ(window.Controls().Label2->text(), instrumentLine);

  // A condition of its own kind stands beside it, and stays when it ends.
  emit archive.UpgradeNeeded(true);
  EXPECT_EQ(Shown(), GetParam().shown) << "the upgrade is the least severe";
  GetParam().end(archive);
  EXPECT_EQ(Listed(), (QStringList{kUpgradeNeededText} +
                       (GetParam().afterwards.isEmpty() ? QStringList()
                                                        : QStringList{GetParam().afterwards})));
  emit archive.UpgradeNeeded(false);
  EXPECT_EQ(Shown(), GetParam().afterwards);
  EXPECT_EQ(window.Controls().Label2->text(), instrumentLine);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, ArchiveConditionTest,
    ::testing::Values(
        ConditionCase{"archive unavailable", [](Archive& a) { emit a.AvailabilityChanged(false); },
                      kArchiveUnavailableText, NoticeSeverity::Fault,
                      [](Archive& a) { emit a.AvailabilityChanged(true); }, kArchiveBackText},
        ConditionCase{"record refused, put back",
                      [](Archive& a) { emit a.RecordRefused(kRefusedPath); },
                      RecordRefusedStatus(kRefusedPath), NoticeSeverity::Fault,
                      [](Archive& a) { emit a.SetAsideResent(1); }, QString()},
        ConditionCase{"record refused, none left set aside",
                      [](Archive& a) { emit a.RecordRefused(kRefusedPath); },
                      RecordRefusedStatus(kRefusedPath), NoticeSeverity::Fault,
                      [](Archive& a) { emit a.SetAsideCountChanged(0); }, QString()},
        ConditionCase{"database in another encoding",
                      [](Archive& a) {
                        emit a.AvailabilityChanged(false);
                        emit a.EncodingRefused(QStringLiteral("WIN1251"));
                      },
                      kArchiveUnavailableText, NoticeSeverity::Fault,
                      [](Archive& a) { emit a.AvailabilityChanged(true); }, kArchiveBackText},
        ConditionCase{"records at risk",
                      [](Archive& a) { emit a.RecordsAtRiskChanged({kRecordId}); },
                      RecordsAtRiskStatus(1), NoticeSeverity::DataAtRisk,
                      [](Archive& a) { emit a.RecordsAtRiskChanged({}); }, QString()}));

// The encoding stands beside the outage it explains, and goes with it.
TEST_F(MainWindowNoticesTest, TheWrongEncodingIsListedWithTheOutage) {
  TForm1& window = StartSeamedWindow();
  emit window.TestArchive().AvailabilityChanged(false);
  emit window.TestArchive().EncodingRefused(QStringLiteral("WIN1251"));
  EXPECT_EQ(Listed(), (QStringList{kArchiveUnavailableText,
                                   EncodingRefusedStatus(QStringLiteral("WIN1251"))}));
}

// Two conditions standing: the most severe on the line, both in the tooltip
// and in the list, which a click on the line or a key on its button opens;
// the news comes beside them and never over them.
TEST_F(MainWindowNoticesTest, TheOthersAreAHoverAClickOrAKeyAway) {
  TForm1& window = StartSeamedWindow();
  Archive& archive = window.TestArchive();
  emit archive.UpgradeNeeded(true);
  emit archive.RecordsAtRiskChanged({kRecordId});
  EXPECT_EQ(Shown(), RecordsAtRiskStatus(1));
  const QLabel* line = Line<QLabel>("StatusLineLabel");
  ASSERT_NE(line, nullptr);
  const NoticeColors risk = ColorsOf(NoticeSeverity::DataAtRisk);
  EXPECT_EQ(line->palette().color(QPalette::WindowText), risk.text);
  EXPECT_TRUE(line->autoFillBackground());
  EXPECT_EQ(line->palette().color(QPalette::Window), risk.background);
  const QStringList both{RecordsAtRiskStatus(1), kUpgradeNeededText};
  EXPECT_EQ(Line<NoticeLine>("NoticeLine")->toolTip(), both.join(QLatin1Char('\n')));
  EXPECT_EQ(Listed(), both);

  auto* notices = Line<NoticeLine>("NoticeLine");
  QMenu& list = notices->List();
  QTest::mouseClick(Line<QLabel>("StatusLineLabel"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  QTest::keyClick(&list, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isVisible(); }));

  auto* button = Line<QPushButton>("NoticesButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->accessibleDescription(), both.join(QLatin1Char('\n')));
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  QTest::keyClick(&list, Qt::Key_Escape);

  // The archive's return: its news beside the conditions that stand.
  emit archive.AvailabilityChanged(false);
  emit archive.AvailabilityChanged(true);
  EXPECT_EQ(Shown(), RecordsAtRiskStatus(1));
  EXPECT_FALSE(Line<QLabel>("NoticeNewsLabel")->isHidden());
  EXPECT_EQ(Line<QLabel>("NoticeNewsLabel")->text(), kArchiveBackText);
  EXPECT_EQ(Listed(), both + QStringList{kArchiveBackText});

  emit archive.RecordsAtRiskChanged({});
  emit archive.UpgradeNeeded(false);
  EXPECT_EQ(Shown(), kArchiveBackText) << "the news alone, on the line itself";
  EXPECT_TRUE(Line<QLabel>("NoticeNewsLabel")->isHidden());
}

// The box comes at the first record at risk of a run, with the spool's
// folder; the line counts every one until the archive has kept them all.
TEST_F(MainWindowNoticesTest, RecordsAtRiskStandAtOnceAndTheBoxComesOnce) {
  TForm1& window = StartSeamedWindow();
  Archive& archive = window.TestArchive();
  const QString box = RecordsAtRiskMessage(archive.SpoolFolder());
  emit archive.RecordsAtRiskChanged({kRecordId});
  EXPECT_EQ(MessagesContaining(box), 1);
  emit archive.RecordsAtRiskChanged({kRecordId, QStringLiteral("second")});
  EXPECT_EQ(Shown(), RecordsAtRiskStatus(2));
  emit archive.RecordsAtRiskChanged({});
  EXPECT_EQ(Shown(), QString());
  emit archive.RecordsAtRiskChanged({QStringLiteral("third")});
  EXPECT_EQ(Shown(), RecordsAtRiskStatus(1));
  EXPECT_EQ(MessagesContaining(box), 1);
}

struct CloseCase {
  const char* name;
  QMessageBox::StandardButton answer;
  bool staysOpen;
};
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class CloseWithRecordsAtRiskTest : public MainWindowNoticesTest,
                                   public ::testing::WithParamInterface<CloseCase> {};

// A record handed over while the archive's server cannot be reached stays
// undelivered; the archive says only memory holds it. The close asks, naming
// it; "Да" keeps the program running, "Нет" closes and logs what is lost.
TEST_P(CloseWithRecordsAtRiskTest, AsksNamingTheRecordsAndWaitsOrClosesAsAnswered) {
  ArchiveSettings unreachable;
  unreachable.engine = ArchiveEngine::PostgreSQL;
  unreachable.host = folder_.Path() + QStringLiteral("no-server");
  unreachable.database = QStringLiteral("kestrova");
  unreachable.user = QStringLiteral("kestrova");
  ASSERT_EQ(SaveArchiveSettings(folder_.Path(), unreachable), WriteOutcome::Written);
  TForm1& window = StartSeamedWindow();
  PretendConnected();
  window.Events().InstrumentIdentified(3, 2, 15, 0x12);
  window.Header().VehicleNumber = QStringLiteral("А123АА77");
  std::optional<TestRecord> record;
  QString id;
  QObject::connect(&window, &TForm1::RecordHandedOver,
                   [&](const TestRecord& handed, const QString& itsId) {
                     record = handed;
                     id = itsId;
                   });
  DialogueState& d = window.engine().dialogue;
  d.FreeAccelResult = 523;
  d.FreeAccelVerdict = 0;
  window.Events().FreeAccelResultArrived();
  ASSERT_TRUE(RunEventLoopUntil([&] { return record.has_value(); }, kPatience));
  emit window.TestArchive().RecordsAtRiskChanged({id});

  test::CapturedQtMessages logged;
  seams_.messageAnswer = GetParam().answer;
  seams_.log.clear();
  window.close();
  ASSERT_EQ(seams_.log.size(), 1);
  const QString question = seams_.log.first();
  EXPECT_TRUE(question.contains(RecordAtRiskDescription(*record))) << question.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("Свободное ускорение"))) << question.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("автомобиль А123АА77"))) << question.toStdString();
  EXPECT_EQ(window.isVisible(), GetParam().staysOpen);
  const QStringList lost = logged.In("kestrova.ui").filter(QStringLiteral("lost:"));
  ASSERT_EQ(lost.size(), GetParam().staysOpen ? 0 : 1)
      << lost.join(QLatin1Char('\n')).toStdString();
  if (!GetParam().staysOpen) {
    EXPECT_TRUE(lost.first().contains(id));
    return;
  }
  // Once the archive has kept them, the window closes without a question.
  emit window.TestArchive().RecordsAtRiskChanged({});
  seams_.log.clear();
  window.close();
  EXPECT_EQ(seams_.log, QStringList());
  EXPECT_FALSE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseWithRecordsAtRiskTest,
                         ::testing::Values(CloseCase{"wait", QMessageBox::Yes, true},
                                           CloseCase{"close anyway", QMessageBox::No, false}));

}  // namespace
}  // namespace kestrova::mainwindownoticestest
