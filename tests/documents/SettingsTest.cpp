// The settings record in memory: the flag rules and the window placement check.
#include <gtest/gtest.h>

#include "documents/Settings.h"

namespace kestrova {
namespace {

// The two rules differ on 2 and -1: off for an ordinary flag, maximised for the window.
TEST(SettingsFlags, OnlyOneIsOnWhileAnyNonZeroMaximises) {
  EXPECT_TRUE(IsOn(1));
  for (int32_t off : {0, 2, -1}) EXPECT_FALSE(IsOn(off)) << off;

  TSettingsRec settings = DefaultSettings;
  EXPECT_FALSE(IsMaximized(settings));
  for (int32_t maximised : {1, 2, -1}) {
    settings.Maximized = maximised;
    EXPECT_TRUE(IsMaximized(settings)) << maximised;
  }
}

TEST(SettingsDefaults, RestoreOverwritesEveryWord) {
  TSettingsRec settings{};
  // Index 42 is the last reserved word, at offset 148 + 42 * 4 = 316, so a restore that stops
  // early is noticed.
  settings.Reserved148[42] = 7;
  settings.LineWidth = 9;
  RestoreDefaultSettings(settings);
  EXPECT_EQ(settings.Reserved148[42], 0);
  EXPECT_EQ(settings.LineWidth, 2);
  EXPECT_EQ(settings.WindowHeight, 478);
  EXPECT_EQ(settings.WindowWidth, 638);
}

// Height comes before width, as in the record, while ValidatePlacement takes the width first.
// Swapping them would test the wrong limit.
struct PlacementCase {
  const char* name;
  int32_t height;
  int32_t width;
  bool reset;
};

class ValidatePlacementTest : public ::testing::TestWithParam<PlacementCase> {};

constexpr int kWorkAreaWidth = 1024;
constexpr int kWorkAreaHeight = 738;

TEST_P(ValidatePlacementTest, ResetsOnlyAWindowLargerThanTheWorkArea) {
  TSettingsRec settings = DefaultSettings;
  // Flag and position differ from the defaults, so a reset is visible in each of the five fields
  // and so is an unwanted one.
  settings.Maximized = 1;
  settings.WindowTop = -3000;  // off-screen positions are never checked
  settings.WindowLeft = 5000;
  settings.WindowHeight = GetParam().height;
  settings.WindowWidth = GetParam().width;

  ValidatePlacement(settings, kWorkAreaWidth, kWorkAreaHeight);

  // A reset replaces the whole placement, the maximised flag included, even when only one
  // dimension was too large.
  if (GetParam().reset) {
    EXPECT_EQ(settings.Maximized, 0);
    EXPECT_EQ(settings.WindowTop, 0);
    EXPECT_EQ(settings.WindowLeft, 0);
    EXPECT_EQ(settings.WindowHeight, 478);
    EXPECT_EQ(settings.WindowWidth, 638);
  } else {
    EXPECT_EQ(settings.Maximized, 1);
    EXPECT_EQ(settings.WindowTop, -3000);
    EXPECT_EQ(settings.WindowLeft, 5000);
    EXPECT_EQ(settings.WindowHeight, GetParam().height);
    EXPECT_EQ(settings.WindowWidth, GetParam().width);
  }
}

// The limit itself is allowed: 738 by 1024 stays, 739 high or 1025 wide is reset. One dimension
// over is enough, and nothing is clamped to the work area.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ValidatePlacementTest,
    ::testing::Values(PlacementCase{"Smaller", 400, 500, false},
                      PlacementCase{"EqualToWorkArea", kWorkAreaHeight, kWorkAreaWidth, false},
                      PlacementCase{"OnePixelTooHigh", kWorkAreaHeight + 1, kWorkAreaWidth, true},
                      PlacementCase{"OnePixelTooWide", kWorkAreaHeight, kWorkAreaWidth + 1, true},
                      PlacementCase{"FarTooLarge", 1500, 2000, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
