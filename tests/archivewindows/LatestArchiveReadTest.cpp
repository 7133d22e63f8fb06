// One read of the archive in flight for a window: changes made while an
// answer is awaited fold into exactly one follow-up with the latest fields,
// an answer nobody changed is shown and asks nothing more, another request's
// answer is left alone, and an archive that cannot answer is said to be
// unavailable. The archive is a recorder of what was sent, with its tickets.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "archivewindows/LatestArchiveRead.h"

namespace kestrova::latestarchivereadtest {
namespace {

class LatestArchiveReadTest : public ::testing::Test {
 protected:
  // The answer the archive gives for the fields a request carried.
  static std::optional<QString> AnswerFor(const QString& fields) {
    return QStringLiteral("rows for ") + fields;
  }

  // The window's fields, read when a request goes out.
  QString fields_ = QStringLiteral("first");
  QStringList sent_;
  QVector<quint64> tickets_;
  QStringList shown_;
  QStringList unavailable_;
  // The archive's tickets count on from here; other windows take some too.
  quint64 lastTicket_ = 40;
  LatestArchiveRead<QString> read_{{[this] {
                                      sent_.append(fields_);
                                      tickets_.append(++lastTicket_);
                                      return lastTicket_;
                                    },
                                    [this](const QString& answer) { shown_.append(answer); },
                                    [this](const QString& line) { unavailable_.append(line); }}};
};

TEST_F(LatestArchiveReadTest, ChangesWhileAnAnswerIsAwaitedSendOneFollowUpWithTheLatestFields) {
  read_.Ask();
  for (const char* typed : {"s", "se", "sec", "second"}) {
    fields_ = QLatin1String(typed);
    read_.Ask();
  }
  EXPECT_EQ(sent_, QStringList({"first"}));

  // The answer to the old fields is not shown; the follow-up goes out at once.
  read_.Answered(tickets_[0], AnswerFor(sent_[0]));
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_EQ(sent_, QStringList({"first", "second"}));
  EXPECT_TRUE(read_.Waiting());

  read_.Answered(tickets_[1], AnswerFor(sent_[1]));
  EXPECT_EQ(shown_, QStringList({"rows for second"}));
  EXPECT_EQ(sent_.size(), 2);
  EXPECT_FALSE(read_.Waiting());
}

TEST_F(LatestArchiveReadTest, AnAnswerWithNothingChangedIsShownAndAsksNothingMore) {
  read_.Ask();
  EXPECT_TRUE(read_.Waiting());
  read_.Answered(tickets_[0], AnswerFor(sent_[0]));
  EXPECT_EQ(shown_, QStringList({"rows for first"}));
  EXPECT_EQ(sent_.size(), 1);
  EXPECT_FALSE(read_.Waiting());

  // A change after the answer is a request of its own, sent at once.
  fields_ = QStringLiteral("second");
  read_.Ask();
  EXPECT_EQ(sent_, QStringList({"first", "second"}));
}

TEST_F(LatestArchiveReadTest, AnAnswerToAnotherRequestOrOneAlreadyTakenIsLeftAlone) {
  read_.Ask();
  // The archive answers every window on one signal.
  read_.Answered(tickets_[0] + 1, AnswerFor(QStringLiteral("another window")));
  read_.Answered(0, std::nullopt);
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_TRUE(unavailable_.isEmpty());
  EXPECT_TRUE(read_.Waiting());

  read_.Answered(tickets_[0], AnswerFor(sent_[0]));
  read_.Answered(tickets_[0], AnswerFor(sent_[0]));
  EXPECT_EQ(shown_, QStringList({"rows for first"}));
  EXPECT_EQ(sent_.size(), 1);
}

TEST_F(LatestArchiveReadTest, AnArchiveThatCannotAnswerIsSaidToBeUnavailable) {
  read_.Ask();
  read_.Answered(tickets_[0], std::nullopt);
  EXPECT_EQ(unavailable_, QStringList({"Архив недоступен"}));
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_FALSE(read_.Waiting());
}

TEST_F(LatestArchiveReadTest, AnOvertakenAnswerSaysNothingEvenWhenTheArchiveCouldNotGiveIt) {
  read_.Ask();
  fields_ = QStringLiteral("second");
  read_.Ask();
  read_.Answered(tickets_[0], std::nullopt);
  EXPECT_TRUE(unavailable_.isEmpty());
  EXPECT_EQ(sent_, QStringList({"first", "second"}));

  // The archive is back in time for the follow-up.
  read_.Answered(tickets_[1], AnswerFor(sent_[1]));
  EXPECT_EQ(shown_, QStringList({"rows for second"}));
  EXPECT_TRUE(unavailable_.isEmpty());
}

}  // namespace
}  // namespace kestrova::latestarchivereadtest
