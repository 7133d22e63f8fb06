// The report's result texts for every verdict of both tests.
#include <gtest/gtest.h>

#include "documents/Regional.h"
#include "documents/ResultText.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using namespace Qt::StringLiterals;

// Compared character for character, so the double spaces at both ends and the missing space after
// the comma belong to the expected text.
const QString kDecreasing = u"  Результат недействителен,убывающая последовательность  "_s;
const QString kZone = u"  Результат недействителен,превышение зоны  "_s;

// One result and verdict pair goes to both functions. The result counts tenths of a percent, so
// 456 reads as 45,6 %.
struct ResultCase {
  const char* name;
  int32_t result;
  int32_t verdict;
  QString freeAccelText;
  QString maxSpeedText;
};

class ResultTextTest : public ::testing::TestWithParam<ResultCase> {
 protected:
  // The expected texts have a decimal comma, so the locale is pinned before each case instead of
  // being taken from the machine.
  void SetUp() override { PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia)); }
};

TEST_P(ResultTextTest, ShowsKAndNOrTheReasonForRejection) {
  EXPECT_EQ(FreeAccelResultText(GetParam().result, GetParam().verdict), GetParam().freeAccelText);
  EXPECT_EQ(MaxSpeedResultText(GetParam().result, GetParam().verdict), GetParam().maxSpeedText);
}

// The expected pairs fit K = -ln(1 - N / 100) / 0.43. For 45.6 % that is 0.6088 / 0.43 = 1.416.
const QString kValid456 = u"K = 1,416 м-1 ,   Ср.дымность N = 45,6 % "_s;

// Verdict 1 gives a different reason in each test, and verdict 2 has a text for free acceleration
// alone. A verdict without a text gives an empty string, not the K and N line.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, ResultTextTest,
    ::testing::Values(ResultCase{"Valid", 456, 0, kValid456, kValid456},
                      ResultCase{"ValidZero", 0, 0, u"K = 0,000 м-1 ,   Ср.дымность N = 0,0 % "_s,
                                 u"K = 0,000 м-1 ,   Ср.дымность N = 0,0 % "_s},
                      ResultCase{"DensestBelowFullOpacity", 999, 0,
                                 u"K = 16,065 м-1 ,   Ср.дымность N = 99,9 % "_s,
                                 u"K = 16,065 м-1 ,   Ср.дымность N = 99,9 % "_s},
                      // No K from 100 % on: the mark, never a clean 0,000.
                      ResultCase{"FullOpacityMarksK", 1000, 0,
                                 u"K = >> м-1 ,   Ср.дымность N = 100,0 % "_s,
                                 u"K = >> м-1 ,   Ср.дымность N = 100,0 % "_s},
                      ResultCase{"AboveFullOpacityMarksK", 4095, 0,
                                 u"K = >> м-1 ,   Ср.дымность N = 409,5 % "_s,
                                 u"K = >> м-1 ,   Ср.дымность N = 409,5 % "_s},
                      ResultCase{"VerdictOne", 456, 1, kDecreasing, kZone},
                      ResultCase{"VerdictTwo", 456, 2, kZone, QString()},
                      ResultCase{"VerdictThree", 456, 3, QString(), QString()},
                      ResultCase{"NegativeVerdict", 456, -1, QString(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST does not run the fixture's SetUp, so it pins its own locale. Both numbers must then
// change to a point, 1.721 and 52.3.
TEST(ResultTextLocale, UsesTheRegionalDecimalSeparator) {
  PinRegionalLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(FreeAccelResultText(523, 0), u"K = 1.721 м-1 ,   Ср.дымность N = 52.3 % "_s);
}

}  // namespace
}  // namespace kestrova
