// The report header's start-up values and which typed fields get trimmed.
#include <gtest/gtest.h>

#include "documents/ReportHeader.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using namespace Qt::StringLiterals;

TEST(ReportHeader, StartsWithTheOrganisationDefaultsAndNoDecision) {
  const TReportHeader header;
  // The header lines file keeps at most 64 characters a line, so a longer default would come back
  // shortened after one save and load.
  EXPECT_LE(header.OrgLine1.size(), 64);
  EXPECT_EQ(header.OrgLine2, QString(17, u' ') + u"www.example.com"_s);
  // Eight underscores stand where no decision has been made, so this field is not empty at the
  // start, unlike the number, owner and VIN.
  EXPECT_EQ(header.Decision, u"________"_s);
  EXPECT_TRUE(header.VehicleNumber.isEmpty() && header.Owner.isEmpty() && header.Vin.isEmpty());
  EXPECT_FALSE(header.OrgLinesChanged);
}

TEST(ReportHeader, TrimsNumberMakeAndOwnerOnly) {
  TReportHeader header;
  header.VehicleNumber = u"  А123АА  "_s;
  header.Make = u" КАМАЗ"_s;
  header.Owner = u"Иванов "_s;
  // These three fields get outer blanks as well, to prove that they are left alone. For the
  // organisation lines leading blanks are layout: the second default begins with 17 of them.
  header.Extra = u" x "_s;
  header.Vin = u" X9F "_s;
  header.OrgLine1 = u" org "_s;

  TrimHeaderFields(header);

  EXPECT_EQ(header.VehicleNumber, u"А123АА"_s);
  EXPECT_EQ(header.Make, u"КАМАЗ"_s);
  EXPECT_EQ(header.Owner, u"Иванов"_s);
  EXPECT_EQ(header.Extra, u" x "_s);
  EXPECT_EQ(header.Vin, u" X9F "_s);
  EXPECT_EQ(header.OrgLine1, u" org "_s);
}

struct TrimCase {
  const char* name;
  QString typed;
  QString trimmed;
};

class TrimBlanksAndControlsTest : public ::testing::TestWithParam<TrimCase> {};

// The rule goes by character code, 32 and below. QString::trimmed would not do: it also takes
// U+00A0 and U+0085, and it stops at controls such as code 1 or 8 that have to go.
TEST_P(TrimBlanksAndControlsTest, TakesCodesUpTo32FromBothEndsAndNothingElse) {
  EXPECT_EQ(TrimBlanksAndControls(GetParam().typed), GetParam().trimmed);
}

// The letter after the \x1F and \x7F escapes is Cyrillic. A Latin A is a hexadecimal digit and
// would be read as part of the escape, changing the character under test. Code 127 is a control
// code too, but it lies above 32 and stays.
INSTANTIATE_TEST_SUITE_P(
    Characters, TrimBlanksAndControlsTest,
    ::testing::Values(TrimCase{"Blanks", u"  А1  "_s, u"А1"_s},
                      TrimCase{"EveryControlCode",
                               QString(u"\x01\x08\x0E\x1F\t\r\nА1\x1F\x0E\x08\x01"_s), u"А1"_s},
                      // A no-break space and U+0085 are typed text, not blanks.
                      TrimCase{"NoBreakSpaceKept", u"\u00A0А1\u00A0"_s, u"\u00A0А1\u00A0"_s},
                      TrimCase{"NextLineKept", u"\u0085А1\u0085"_s, u"\u0085А1\u0085"_s},
                      TrimCase{"DeleteKept", u"\x7FА1"_s, u"\x7FА1"_s},
                      TrimCase{"InsideKept", u" А 1\t2 "_s, u"А 1\t2"_s},
                      TrimCase{"OnlyBlanks", u" \t "_s, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
