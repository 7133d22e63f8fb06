// Placeholder substitution: every code, the "#" edge cases, and values that
// hold a "#" themselves.
#include <gtest/gtest.h>

#include "documents/Placeholders.h"
#include "documents/Regional.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using namespace Qt::StringLiterals;

const QString kNorms = u"    по ГОСТ без наддува:   2,5  м-1"_s;

// The text fields hold different values, so a code wired to the wrong field shows in the output.
// The first result, 456, is in tenths of a percent: it prints as 45,6 % and gives the coefficient
// 1,416.
TReportInputs SampleInputs() {
  TReportInputs inputs;
  inputs.Header.OrgLine1 = u"Org1"_s;
  inputs.Header.OrgLine2 = u"Org2"_s;
  inputs.Header.VehicleNumber = u"А123АА"_s;
  inputs.Header.Make = u"КАМАЗ"_s;
  inputs.Header.Owner = u"#3"_s;  // typed by the operator, never substituted again
  inputs.Header.Extra = u" x "_s;
  inputs.Header.Vin = u"X9F"_s;
  inputs.Header.Decision = u"ГОДЕН"_s;
  inputs.Results = {456, 0, 0, 0};
  inputs.NormsFieldText = kNorms;
  inputs.NormsInReport = true;
  inputs.Moment = QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9));
  return inputs;
}

struct SubstitutionCase {
  const char* name;
  QString line;
  QString expected;
};

class SubstitutePlaceholdersTest : public ::testing::TestWithParam<SubstitutionCase> {
 protected:
  // The result lines, the date and the time follow the pinned locale, so without this call the
  // expected commas and the 15.03.2024 form would depend on the machine.
  void SetUp() override { PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia)); }
};

TEST_P(SubstitutePlaceholdersTest, ReplacesEachHashAndItsCode) {
  QStringList lines = {GetParam().line};
  SubstitutePlaceholders(lines, SampleInputs());
  EXPECT_EQ(lines, QStringList{GetParam().expected});
}

// A hash takes exactly one following character with it. In "a#zb" the z goes and the b stays; in
// "x##y" the second hash is the code of the first, so the y is plain text. A hash with nothing
// after it is dropped alone. Text put in for a code is not scanned again, which is why the owner
// "#3" comes out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lines, SubstitutePlaceholdersTest,
    ::testing::Values(SubstitutionCase{"UnknownCodeIsDropped", u"a#zb"_s, u"ab"_s},
                      SubstitutionCase{"DoubleHashIsDropped", u"x##y"_s, u"xy"_s},
                      SubstitutionCase{"CodesAreCaseSensitive", u"#a"_s, QString()},
                      SubstitutionCase{"HashAtTheEnd", u"Total: #"_s, u"Total: "_s},
                      SubstitutionCase{"ValueHoldingAHashIsNotSubstitutedAgain", u"Владелец: #5"_s,
                                       u"Владелец: #3"_s},
                      SubstitutionCase{"SeveralInOneLine", u"#3/#4/#B/#9"_s,
                                       u"А123АА/КАМАЗ/X9F/ГОДЕН"_s},
                      SubstitutionCase{"OrganisationLines", u"#1 #2"_s, u"Org1 Org2"_s},
                      SubstitutionCase{"ExtraKeepsItsSpaces", u"[#6]"_s, u"[ x ]"_s},
                      SubstitutionCase{"DateAndTime", u"#7 #8"_s, u"15.03.2024 14:05:09"_s},
                      SubstitutionCase{"FreeAccelResult", u"#0"_s,
                                       u"K = 1,416 м-1 ,   Ср.дымность N = 45,6 % "_s},
                      SubstitutionCase{"MaxSpeedResult", u"(#A)"_s,
                                       u"(K = 0,000 м-1 ,   Ср.дымность N = 0,0 % )"_s},
                      SubstitutionCase{"NormsLine", u"  #C"_s, u"  Нормы:   "_s + kNorms},
                      SubstitutionCase{"LineWithoutPlaceholders", u"Подпись:"_s, u"Подпись:"_s}),
    [](const auto& info) { return std::string(info.param.name); });

// The label in front of the norms belongs to the value of #C and disappears with it. The text
// around the code stays: two blanks before and one after leave three ahead of "end". A line that
// held only the code becomes empty but is not removed, so the number of lines stays three.
TEST(SubstitutePlaceholders, NormsPlaceholderIsEmptyWhenNormsAreLeftOutOfTheReport) {
  TReportInputs inputs = SampleInputs();
  inputs.NormsInReport = false;
  QStringList lines = {u"  #C end"_s, u"#C"_s, QString()};
  SubstitutePlaceholders(lines, inputs);
  EXPECT_EQ(lines, (QStringList{u"   end"_s, QString(), QString()}));
}

TEST(SubstitutePlaceholders, RejectedResultsFillTheirLines) {
  TReportInputs inputs = SampleInputs();
  // The number after each reading decides what is printed. The 1 after 456 gives the rejection
  // text in place of 45,6, and the 2 after 523 gives an empty value, so only the bracket typed in
  // the line is left.
  inputs.Results = {456, 1, 523, 2};
  QStringList lines = {u"      #0"_s, u"      #A)"_s};
  SubstitutePlaceholders(lines, inputs);
  // The rejection text brings two blanks of its own at each end, so the six blanks of the line
  // become eight.
  EXPECT_EQ(lines,
            (QStringList{u"        Результат недействителен,убывающая последовательность  "_s,
                         u"      )"_s}));
}

}  // namespace
}  // namespace kestrova
