// The instrument's verdict numbers of both tests, decoded.
#include <gtest/gtest.h>

#include "documents/Verdict.h"

namespace kestrova {
namespace {

// One number with its meaning in each test; a code cannot be read without knowing which test it
// came from.
struct VerdictCase {
  int32_t code;
  Verdict freeAccel;
  Verdict maxSpeed;
};

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, EachTestDecodesItsOwnNumbers) {
  EXPECT_EQ(DecodeVerdict(TestCycle::FreeAccel, GetParam().code), GetParam().freeAccel);
  EXPECT_EQ(DecodeVerdict(TestCycle::MaxSpeed, GetParam().code), GetParam().maxSpeed);
}

// Code 1 is a decreasing sequence in free acceleration but an exceeded zone at maximum speed,
// where 2 has no meaning. Numbers outside a test's own list, negative ones included, become
// Unknown and never Valid.
INSTANTIATE_TEST_SUITE_P(Codes, VerdictTest,
                         ::testing::Values(VerdictCase{0, Verdict::Valid, Verdict::Valid},
                                           VerdictCase{1, Verdict::DecreasingSequence,
                                                       Verdict::ZoneExceeded},
                                           VerdictCase{2, Verdict::ZoneExceeded, Verdict::Unknown},
                                           VerdictCase{3, Verdict::Unknown, Verdict::Unknown},
                                           VerdictCase{-1, Verdict::Unknown, Verdict::Unknown}));

}  // namespace
}  // namespace kestrova
