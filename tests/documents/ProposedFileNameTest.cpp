// The suggested file name: fixed date and time patterns, trimmed fields, and
// whatever the operator typed made safe for a file name.
#include <gtest/gtest.h>

#include "documents/ProposedFileName.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using namespace Qt::StringLiterals;

struct NameCase {
  const char* name;
  QString vehicleNumber;
  QString owner;
  QDateTime now;
  QString expected;
};

class ProposedFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProposedFileNameTest, BuildsNumberOwnerDateAndTime) {
  TReportHeader header;
  header.VehicleNumber = GetParam().vehicleNumber;
  header.Owner = GetParam().owner;
  // The moment is passed in and not read from the clock, so the whole name can be compared
  // exactly.
  EXPECT_EQ(ProposedFileName(header, GetParam().now), GetParam().expected);
}

// The 30 seconds and the year do not appear in any expected name; the time stops at minutes.
const QDateTime kMarch15 = QDateTime(QDate(2024, 3, 15), QTime(14, 5, 30));
// Single digits in month, day, hour and minute show the padding: 01-02_09-07.
const QDateTime kJanuary2 = QDateTime(QDate(2025, 1, 2), QTime(9, 7));

// A field that is empty after trimming is left out together with its underscore, so two empty
// fields give just the date and time. Each refused character becomes one underscore. Dots are
// replaced only in a field made of nothing else: ".." gives two, "." gives one, and the two
// joining underscores bring the total to five before the date.
INSTANTIATE_TEST_SUITE_P(
    Names, ProposedFileNameTest,
    ::testing::Values(
        NameCase{"NumberAndOwner", u"А123АА"_s, u"Иванов"_s, kMarch15,
                 u"А123АА_Иванов_03-15_14-05"_s},
        NameCase{"BothEmpty", QString(), QString(), kMarch15, u"03-15_14-05"_s},
        NameCase{"TrimmedNumberNoOwner", u"  А123АА "_s, u"   "_s, kJanuary2,
                 u"А123АА_01-02_09-07"_s},
        NameCase{"FolderSeparators", u"../А1"_s, u"a\\b"_s, kMarch15, u".._А1_a_b_03-15_14-05"_s},
        NameCase{"RefusedCharacters", u"a:b*c?"_s, u"\"<x>|"_s, kMarch15,
                 u"a_b_c__"_s + u"__x___03-15_14-05"_s},
        NameCase{"ControlCharacters", u"a\tb"_s, u"c\u0001d"_s, kMarch15, u"a_b_c_d_03-15_14-05"_s},
        // Trimmed like the header fields: control codes go, a no-break space stays.
        NameCase{"TrimsControlsKeepsNoBreakSpace", u"\x01А1\u00A0"_s, u"\x1F"_s, kMarch15,
                 u"А1\u00A0_03-15_14-05"_s},
        NameCase{"OnlyDots", u".."_s, u"."_s, kMarch15, u"_____03-15_14-05"_s},
        NameCase{"DotsAmongLettersStay", u"A.1"_s, u"И.И."_s, kMarch15, u"A.1_И.И._03-15_14-05"_s}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
