// Opacity to absorption coefficient, including the opacities that have none.
#include <gtest/gtest.h>

#include "documents/OpacityToK.h"

namespace kestrova {
namespace {

struct OpacityCase {
  double opacityPercent;
  double k;
};

TEST(OpacityToK, FollowsTheLogarithmicLawAndGivesZeroWhereItFails) {
  const OpacityCase cases[] = {
      {0.0, 0.0},        {45.6, 1.4158280}, {50.0, 1.6119702}, {98.5, 9.7667560},
      {98.6, 9.9272045}, {99.9, 16.064547}, {100.0, 0.0},      {120.0, 0.0},
  };
  for (const OpacityCase& c : cases) {
    EXPECT_NEAR(OpacityToK(c.opacityPercent), c.k, 1e-6) << c.opacityPercent;
  }
}

}  // namespace
}  // namespace kestrova
