// Numbers, dates and times under a pinned Russian and a pinned English locale.
#include <gtest/gtest.h>

#include "documents/Regional.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using namespace Qt::StringLiterals;

const QLocale kRussian(QLocale::Russian, QLocale::Russia);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

struct NumberCase {
  const char* name;
  QLocale locale;
  double value;
  int decimals;
  QString text;
};

class FormatFixedTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatFixedTest, WritesFixedDecimalsWithTheRegionalSeparator) {
  // The formatting functions take no locale argument and use the pinned one, which stays in force
  // for later calls. Each test therefore pins its own before formatting.
  PinRegionalLocale(GetParam().locale);
  EXPECT_EQ(FormatFixed(GetParam().value, GetParam().decimals), GetParam().text);
}

// The sign has to be settled after rounding: -0.04 with one decimal rounds to zero and loses its
// minus, while -5.2 keeps it. Thousands are not grouped, although QLocale groups them by default,
// so 1234.5 stays in one piece in both locales.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatFixedTest,
    ::testing::Values(NumberCase{"RussianComma", kRussian, 45.6, 1, u"45,6"_s},
                      NumberCase{"RoundedToNearest", kRussian, 1.41583, 3, u"1,416"_s},
                      NumberCase{"PaddedWithZeros", kRussian, 9.7, 2, u"9,70"_s},
                      NumberCase{"Zero", kRussian, 0.0, 3, u"0,000"_s},
                      NumberCase{"NegativeZero", kRussian, -0.0, 1, u"0,0"_s},
                      NumberCase{"RoundsToZeroFromBelow", kRussian, -0.04, 1, u"0,0"_s},
                      NumberCase{"Negative", kRussian, -5.2, 1, u"-5,2"_s},
                      NumberCase{"NoDigitGrouping", kRussian, 1234.5, 1, u"1234,5"_s},
                      NumberCase{"EnglishPoint", kEnglish, 1234.5, 1, u"1234.5"_s},
                      NumberCase{"EnglishRoundsToZero", kEnglish, -0.0004, 3, u"0.000"_s}),
    [](const auto& info) { return std::string(info.param.name); });

struct MomentCase {
  const char* name;
  QLocale locale;
  QString date;
  QString time;
};

class RegionalMomentTest : public ::testing::TestWithParam<MomentCase> {};

TEST_P(RegionalMomentTest, ShortDateAndLongTimeWithoutTimeZone) {
  PinRegionalLocale(GetParam().locale);
  // Day 15 cannot be a month, so a swapped day and month would be seen at once.
  EXPECT_EQ(FormatShortDate(QDate(2024, 3, 15)), GetParam().date);
  // An hour after noon tells the 24-hour form from the 12-hour one: 14 in the Russian text, 2 with
  // PM in the English.
  EXPECT_EQ(FormatLongTime(QTime(14, 5, 9)), GetParam().time);
}

// The number of year digits comes from the locale as well, four in the Russian short date and two
// in the English.
INSTANTIATE_TEST_SUITE_P(
    Locales, RegionalMomentTest,
    ::testing::Values(MomentCase{"Russian", kRussian, u"15.03.2024"_s, u"14:05:09"_s},
                      MomentCase{"English", kEnglish, u"3/15/24"_s, u"2:05:09 PM"_s}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
