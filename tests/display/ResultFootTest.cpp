// The result line under the trace chart for every verdict of both tests.
#include <gtest/gtest.h>

#include "display/DisplayColors.h"
#include "display/ResultFoot.h"
#include "documents/Regional.h"

namespace kestrova {
namespace {

struct ResultCase {
  bool maxSpeed;
  int32_t result;
  int32_t verdict;
  const char* foot;  // nullptr: no line; the foot stays empty in its colours
  QColor background;
  QColor text;
};

class ResultFootTest : public ::testing::TestWithParam<ResultCase> {
 protected:
  void SetUp() override { PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia)); }
};

TEST_P(ResultFootTest, LineAndColoursFollowTheVerdict) {
  const ResultCase& c = GetParam();
  const std::optional<ResultFoot> foot = c.maxSpeed ? MaxSpeedResultFoot(c.result, c.verdict)
                                                    : FreeAccelResultFoot(c.result, c.verdict);
  if (c.foot == nullptr) {
    EXPECT_FALSE(foot.has_value()) << foot->text.toStdString();
    return;
  }
  ASSERT_TRUE(foot.has_value());
  EXPECT_EQ(foot->text, QString::fromUtf8(c.foot));
  EXPECT_EQ(foot->background, c.background);
  EXPECT_EQ(foot->textColor, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, ResultFootTest,
    ::testing::Values(
        ResultCase{false, 523, 0, " Ср.коэфф.ослабл. K = 1,721 м-1 , Ср.дымность N = 52,3 % ",
                   colors::kYellow, colors::kNavy},
        ResultCase{false, 523, 1, "  Результат недействителен,убывающая последовательность  ",
                   colors::kRed, colors::kWhite},
        ResultCase{false, 523, 2, "  Результат недействителен,превышение зоны  ", colors::kRed,
                   colors::kWhite},
        ResultCase{true, 456, 0, " Ср.коэфф.ослабл. K = 1,416 м-1   Ср.дымность N = 45,6 % ",
                   colors::kYellow, colors::kNavy},
        ResultCase{true, 0, 0, " Ср.коэфф.ослабл. K = 0,000 м-1   Ср.дымность N = 0,0 % ",
                   colors::kYellow, colors::kNavy},
        // At full opacity K has no value: the live display's mark stands in its place.
        ResultCase{false, 1000, 0, " Ср.коэфф.ослабл. K = >> м-1 , Ср.дымность N = 100,0 % ",
                   colors::kYellow, colors::kNavy},
        ResultCase{true, 1234, 0, " Ср.коэфф.ослабл. K = >> м-1   Ср.дымность N = 123,4 % ",
                   colors::kYellow, colors::kNavy},
        ResultCase{true, 456, 1, "  Результат недействителен,превышение зоны  ", colors::kRed,
                   colors::kWhite},
        // Verdicts the instrument does not define give no line.
        ResultCase{true, 456, 2, nullptr, {}, {}}, ResultCase{false, 456, 3, nullptr, {}, {}}));

}  // namespace
}  // namespace kestrova
