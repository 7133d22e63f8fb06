// The program's notices: the conditions most severe first, raised, given a
// new text and ended, and the news after them until its time has run out.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <vector>

#include "notices/Notices.h"

namespace kestrova {

// GoogleTest finds PrintTo through the argument's namespace, so this overload stands in kestrova
// itself and not in the unnamed namespace below. A failed list comparison then shows each notice
// as its severity number and its text.
void PrintTo(const Notice& notice, std::ostream* out) {
  *out << static_cast<int>(notice.severity) << " " << notice.text.toStdString();
}

namespace {

using namespace std::chrono_literals;

// Far beyond any news time a test uses: only a fault waits this long.
constexpr int kPatienceMilliseconds = 5000;

// One call on Notices. Every row fills all three fields, but End ignores the text and Tell ignores
// the condition, so the condition named in a Tell row has no effect.
struct Step {
  enum Op { Raise, End, Tell } op;
  Condition condition;
  const char* text;
};

// The expected list is in the exact order All() must give. The changes field counts Changed
// signals over all the steps, so it can differ from the number of notices left at the end.
struct NoticesCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<Notice> expected;
  int changes;
};
// Names the case in test output, where GoogleTest would otherwise dump the bytes of the struct.
void PrintTo(const NoticesCase& c, std::ostream* out) { *out << c.name; }

Notice N(NoticeSeverity severity, const char* text) { return {severity, QString::fromUtf8(text)}; }

constexpr auto kRisk = NoticeSeverity::DataAtRisk;
constexpr auto kFault = NoticeSeverity::Fault;
constexpr auto kWarning = NoticeSeverity::Warning;
constexpr auto kNews = NoticeSeverity::News;

class NoticesTest : public ::testing::TestWithParam<NoticesCase> {};

// Plays the steps of one case on a fresh Notices, then checks the final list, the number of
// signals and, where news is expected, News() as well.
TEST_P(NoticesTest, ListsTheStandingConditionsMostSevereFirstThenTheNews) {
  Notices notices;
  // Attached before the first step, so the count covers the whole case.
  QSignalSpy changed(&notices, &Notices::Changed);
  for (const Step& step : GetParam().steps) {
    switch (step.op) {
      case Step::Raise:
        notices.Raise(step.condition, QString::fromUtf8(step.text));
        break;
      case Step::End:
        notices.End(step.condition);
        break;
      case Step::Tell:
        notices.Tell(QString::fromUtf8(step.text));
        break;
    }
  }
  const QVector<Notice> all = notices.All();
  // Copied into a std::vector to match the type of the expected list. The comparison covers order
  // as well as content, so a right set in a wrong order fails.
  EXPECT_EQ(std::vector<Notice>(all.begin(), all.end()), GetParam().expected);
  EXPECT_EQ(changed.count(), GetParam().changes);
  // All() has already been compared. This checks that News() agrees with it, and only in cases
  // that expect a news entry.
  for (const Notice& notice : GetParam().expected) {
    if (notice.severity != kNews) continue;
    EXPECT_EQ(notices.News(), notice.text);
  }
}

// The first two cases raise their conditions in exactly the reverse of the expected order, so a
// list kept in order of arrival fails both. Counts follow effective changes: raising, raising and
// ending gives 3, while raising the same text twice gives 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, NoticesTest,
    ::testing::Values(NoticesCase{"data at risk above all, whatever came first",
                                  {{Step::Raise, Condition::UpgradeNeeded, "upgrade"},
                                   {Step::Raise, Condition::ArchiveUnavailable, "unavailable"},
                                   {Step::Raise, Condition::RecordsAtRisk, "at risk"}},
                                  {N(kRisk, "at risk"), N(kFault, "unavailable"),
                                   N(kWarning, "upgrade")},
                                  3},
                      NoticesCase{"faults in their listed order",
                                  {{Step::Raise, Condition::PortDenied, "port"},
                                   {Step::Raise, Condition::EncodingRefused, "encoding"},
                                   {Step::Raise, Condition::RecordRefused, "refused"},
                                   {Step::Raise, Condition::ArchiveUnavailable, "unavailable"}},
                                  {N(kFault, "unavailable"), N(kFault, "refused"),
                                   N(kFault, "encoding"), N(kFault, "port")},
                                  4},
                      NoticesCase{"an ended condition leaves, the others stand",
                                  {{Step::Raise, Condition::ArchiveUnavailable, "unavailable"},
                                   {Step::Raise, Condition::RecordsAtRisk, "at risk"},
                                   {Step::End, Condition::RecordsAtRisk, ""}},
                                  {N(kFault, "unavailable")},
                                  3},
                      NoticesCase{"raised again, a condition takes its new text in its place",
                                  {{Step::Raise, Condition::RecordRefused, "first"},
                                   {Step::Raise, Condition::PortDenied, "port"},
                                   {Step::Raise, Condition::RecordRefused, "second"}},
                                  {N(kFault, "second"), N(kFault, "port")},
                                  3},
                      NoticesCase{"the same text again is no change",
                                  {{Step::Raise, Condition::UpgradeNeeded, "upgrade"},
                                   {Step::Raise, Condition::UpgradeNeeded, "upgrade"}},
                                  {N(kWarning, "upgrade")},
                                  1},
                      NoticesCase{"ending what does not stand is no change",
                                  {{Step::End, Condition::ArchiveUnavailable, ""}},
                                  {},
                                  0},
                      NoticesCase{"news after every condition, told before them or not",
                                  {{Step::Tell, Condition::ArchiveUnavailable, "back"},
                                   {Step::Raise, Condition::UpgradeNeeded, "upgrade"},
                                   {Step::Raise, Condition::PortDenied, "port"}},
                                  {N(kFault, "port"), N(kWarning, "upgrade"), N(kNews, "back")},
                                  3},
                      NoticesCase{"a newer news takes the place of the older",
                                  {{Step::Tell, Condition::ArchiveUnavailable, "one"},
                                   {Step::Tell, Condition::ArchiveUnavailable, "two"}},
                                  {N(kNews, "two")},
                                  2}));

// The news goes on its own; what stands stays.
TEST(NewsTest, LapsesAfterItsTimeAndLeavesTheConditionsStanding) {
  constexpr auto lasts = 100ms;
  // A short news time of 100 ms is passed in, so that the lapse can be waited for.
  Notices notices(lasts);
  notices.Raise(Condition::UpgradeNeeded, QStringLiteral("upgrade"));
  // Attached after the raise, so the two signals expected below are only those of the telling and
  // the lapse.
  QSignalSpy changed(&notices, &Notices::Changed);
  QElapsedTimer sinceTold;
  // Started before Tell, so the reading is never shorter than the time since the telling. Started
  // after it, a lapse exactly on time could read as too early.
  sinceTold.start();
  notices.Tell(QStringLiteral("back"));
  // Without this check, news that never arrived would satisfy the wait below at once, since News()
  // would already be empty.
  ASSERT_EQ(notices.All().size(), 2);
  // qWaitFor keeps processing events while it polls the condition, and returns false once the
  // patience has run out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return notices.News().isEmpty(); }, kPatienceMilliseconds));
  EXPECT_GE(sinceTold.elapsed(), lasts.count());
  EXPECT_EQ(changed.count(), 2) << "told, then lapsed";
  // Compares the whole list, so the lapse must remove the news and leave the warning with its text
  // intact.
  EXPECT_EQ(notices.All(), (QVector<Notice>{N(kWarning, "upgrade")}));
}

// Told again before it lapsed, the news lasts its whole time from then.
TEST(NewsTest, ToldAgainItsTimeStartsAfresh) {
  // The second telling comes at about 200 ms, which leaves a slow machine some 100 ms before the
  // first telling would lapse.
  constexpr auto lasts = 300ms;
  Notices notices(lasts);
  QElapsedTimer sinceFirst;
  sinceFirst.start();
  notices.Tell(QStringLiteral("back"));
  // Two thirds of its time on, where the first telling would lapse soon.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sinceFirst.elapsed() >= 200; }, kPatienceMilliseconds));
  // Stops the test here if the news has already gone. The second telling would then be a new
  // notice and not a renewal.
  ASSERT_EQ(notices.News(), QStringLiteral("back"));
  QElapsedTimer sinceAgain;
  sinceAgain.start();
  // The text is deliberately the same as before: repeating it must still renew the time, even
  // though nothing visible changes.
  notices.Tell(QStringLiteral("back"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return notices.News().isEmpty(); }, kPatienceMilliseconds));
  // Measured from the second telling. Had the time kept running from the first, the news would go
  // after about 100 ms (300 - 200) and fail this check.
  EXPECT_GE(sinceAgain.elapsed(), lasts.count());
}

}  // namespace
}  // namespace kestrova
