// TSettingsRec, the 320-byte settings record of 80 little-endian 32-bit words,
// with its built-in defaults, the flag rules and the window placement check.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kestrova {

// A colour word: byte 0 red, byte 1 green, byte 2 blue, byte 3 zero.
using TColorRef = uint32_t;

constexpr TColorRef ColorRef(uint8_t red, uint8_t green, uint8_t blue) {
  return red | (green << 8) | (static_cast<TColorRef>(blue) << 16);
}

inline constexpr TColorRef kBlack = ColorRef(0, 0, 0);
inline constexpr TColorRef kYellow = ColorRef(255, 255, 0);
inline constexpr TColorRef kMoneyGreen = ColorRef(192, 220, 192);

// The record as it lies in Kestrova.dat, word by word. Reserved words are never
// interpreted; whatever a loaded file holds there goes back into the file.
struct TSettingsRec {
  int32_t Reserved0;
  int32_t ConnectAtStart;  // flag
  int32_t Reserved8;
  int32_t ShowNorms;      // flag
  int32_t ShowLegend;     // flag
  int32_t ChartQuantity;  // 0 shows K, any other value N
  int32_t Reserved24;
  int32_t NormsInReport;  // flag
  int32_t LineWidth;      // pixels
  TColorRef ChartBackColor;
  int32_t NormIndex;
  int32_t ChartSaveFilter;  // 0 and 1 both mean the first filter
  int32_t ChartOpenFilter;
  std::array<int32_t, 3> Reserved52;
  TColorRef KFontColor;
  TColorRef KBackColor;
  TColorRef NFontColor;
  TColorRef NBackColor;
  TColorRef SpeedFontColor;
  TColorRef SpeedBackColor;
  TColorRef OilFontColor;
  TColorRef OilBackColor;
  TColorRef CaptionFontColor;
  TColorRef CaptionBackColor;
  std::array<int32_t, 6> Reserved104;
  int32_t Maximized;  // any non-zero value means maximised
  int32_t WindowTop;
  int32_t WindowLeft;
  int32_t WindowHeight;  // outer size, pixels
  int32_t WindowWidth;
  std::array<int32_t, 43> Reserved148;
};

inline constexpr std::size_t kSettingsWords = 80;
inline constexpr std::size_t kSettingsRecSize = kSettingsWords * sizeof(int32_t);

static_assert(sizeof(TSettingsRec) == kSettingsRecSize);
static_assert(std::is_standard_layout_v<TSettingsRec> &&
              std::is_trivially_copyable_v<TSettingsRec>);
static_assert(offsetof(TSettingsRec, ConnectAtStart) == 4);
static_assert(offsetof(TSettingsRec, ShowNorms) == 12);
static_assert(offsetof(TSettingsRec, ShowLegend) == 16);
static_assert(offsetof(TSettingsRec, ChartQuantity) == 20);
static_assert(offsetof(TSettingsRec, NormsInReport) == 28);
static_assert(offsetof(TSettingsRec, LineWidth) == 32);
static_assert(offsetof(TSettingsRec, ChartBackColor) == 36);
static_assert(offsetof(TSettingsRec, NormIndex) == 40);
static_assert(offsetof(TSettingsRec, ChartSaveFilter) == 44);
static_assert(offsetof(TSettingsRec, ChartOpenFilter) == 48);
static_assert(offsetof(TSettingsRec, Reserved52) == 52);
static_assert(offsetof(TSettingsRec, KFontColor) == 64);
static_assert(offsetof(TSettingsRec, CaptionBackColor) == 100);
static_assert(offsetof(TSettingsRec, Reserved104) == 104);
static_assert(offsetof(TSettingsRec, Maximized) == 128);
static_assert(offsetof(TSettingsRec, WindowTop) == 132);
static_assert(offsetof(TSettingsRec, WindowLeft) == 136);
static_assert(offsetof(TSettingsRec, WindowHeight) == 140);
static_assert(offsetof(TSettingsRec, WindowWidth) == 144);
static_assert(offsetof(TSettingsRec, Reserved148) == 148);

inline constexpr int32_t kDefaultWindowHeight = 478;  // pixels
inline constexpr int32_t kDefaultWindowWidth = 638;   // pixels

constexpr TSettingsRec MakeDefaultSettings() {
  TSettingsRec settings{};
  settings.ConnectAtStart = 1;
  settings.ShowNorms = 1;
  settings.ShowLegend = 1;
  settings.ChartQuantity = 0;
  settings.NormsInReport = 1;
  settings.LineWidth = 2;
  settings.ChartBackColor = kBlack;
  settings.KFontColor = kYellow;
  settings.KBackColor = kBlack;
  settings.NFontColor = kYellow;
  settings.NBackColor = kBlack;
  settings.SpeedFontColor = kYellow;
  settings.SpeedBackColor = kBlack;
  settings.OilFontColor = kYellow;
  settings.OilBackColor = kBlack;
  settings.CaptionFontColor = kBlack;
  settings.CaptionBackColor = kMoneyGreen;
  settings.WindowHeight = kDefaultWindowHeight;
  settings.WindowWidth = kDefaultWindowWidth;
  return settings;
}

inline constexpr TSettingsRec DefaultSettings = MakeDefaultSettings();

// A flag word is on only when it holds 1; the options dialog writes 0 and 1,
// and any other value a file may hold counts as off.
constexpr bool IsOn(int32_t flag) { return flag == 1; }
constexpr bool IsMaximized(const TSettingsRec& settings) { return settings.Maximized != 0; }

void RestoreDefaultSettings(TSettingsRec& settings);

// Resets the stored placement to the defaults, not maximised, when the stored
// window is larger than the desktop work area (equal sizes fit). The position
// alone is never checked.
void ValidatePlacement(TSettingsRec& settings, int workAreaWidth, int workAreaHeight);

}  // namespace kestrova
