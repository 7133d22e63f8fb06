// The live display: the six figures with their overflow marks and the bar,
// the status line for each mode, and the gauge and status line it writes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "display/LiveDisplay.h"
#include "documents/Regional.h"

namespace kestrova {
namespace {

// Pins the Russian locale before each test, because the expected figures use a decimal comma: 985
// tenths must read "98,5" whatever the machine's own settings are.
class LiveFiguresTest : public ::testing::Test {
 protected:
  void SetUp() override { PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia)); }
};

// One opacity in tenths of a percent with what it must give: both figures, the bar's value and the
// text under the bar. The flag kMode picks the quantity for the bar and its foot; the k and n
// figures are expected in either mode.
struct OpacityCase {
  int opacityTenths;
  bool kMode;
  const char* k;
  const char* n;
  double bar;
  const char* barFoot;
};

class OpacityFiguresTest : public LiveFiguresTest,
                           public ::testing::WithParamInterface<OpacityCase> {};

// Only the opacity is set, the other readings keep their defaults, so the four checked members
// depend on nothing else in the case.
TEST_P(OpacityFiguresTest, FiguresBarAndFootFollowTheOpacity) {
  const OpacityCase& opacity = GetParam();
  DialogueState readings;
  readings.OpacityTenths = opacity.opacityTenths;

  const LiveFigures figures = ComposeLiveFigures(readings, opacity.kMode);

  EXPECT_EQ(figures.k, QString::fromUtf8(opacity.k));
  EXPECT_EQ(figures.n, QString::fromUtf8(opacity.n));
  // The table gives K to two decimals, hence the tolerance of half a hundredth. With K = -ln(1 -
  // N/100) / 0.43, 98.5 % gives about 9.767, which lies within 0.005 of 9.77.
  EXPECT_NEAR(figures.barValue, opacity.bar, 0.005);
  EXPECT_EQ(figures.barFoot, QString::fromUtf8(opacity.barFoot));
}

// The pair 985 and 986 brackets the end of the K scale: 98.6 % gives K of about 9.93, past 9.9, so
// the figure turns into the mark and the bar stops at 9.9. In N mode the same opacity still marks
// the k figure, while bar and foot carry on with 98.6.
INSTANTIATE_TEST_SUITE_P(
    Opacities, OpacityFiguresTest,
    ::testing::Values(OpacityCase{0, true, "0,00", "0,0", 0, "0,00"},
                      OpacityCase{985, true, "9,77", "98,5", 9.77, "9,77"},
                      OpacityCase{986, true, "   >>   ", "98,6", 9.9, " >> "},
                      OpacityCase{986, false, "   >>   ", "98,6", 98.6, "98,6"},
                      // N of 100 % or more has no finite K: beyond the scale, not 0.
                      OpacityCase{1000, true, "   >>   ", "100,0", 9.9, " >> "},
                      OpacityCase{1200, true, "   >>   ", "120,0", 9.9, " >> "},
                      OpacityCase{1000, false, "   >>   ", "100,0", 100.0, "100,0"}));

// Temperatures in tenths of a degree and the text expected for each.
struct TemperatureCase {
  int oilTenths;
  int ambientTenths;
  const char* oil;
  const char* ambient;
};

class TemperatureFiguresTest : public LiveFiguresTest,
                               public ::testing::WithParamInterface<TemperatureCase> {};

// Chamber temperature and engine speed are the same in every case, so a change in oil or ambient
// must not disturb them. The speed is whole, not tenths, and is written without a group separator
// even under the Russian locale.
TEST_P(TemperatureFiguresTest, OilAndAmbientTemperatures) {
  const TemperatureCase& temperature = GetParam();
  DialogueState readings;
  readings.OilTempTenths = temperature.oilTenths;
  readings.AmbientTempTenths = temperature.ambientTenths;
  readings.ChamberTempTenths = 245;
  readings.EngineSpeed = 12345;

  const LiveFigures figures = ComposeLiveFigures(readings, true);

  EXPECT_EQ(figures.oil, QString::fromUtf8(temperature.oil));
  EXPECT_EQ(figures.ambient, QString::fromUtf8(temperature.ambient));
  EXPECT_EQ(figures.chamber, QStringLiteral("24,5"));
  EXPECT_EQ(figures.speed, QStringLiteral("12345"));
}

// 130.0 is the last oil temperature shown as a number; one tenth more gives "НЕТ". The ambient
// figure beside it is still shown.
INSTANTIATE_TEST_SUITE_P(Temperatures, TemperatureFiguresTest,
                         ::testing::Values(TemperatureCase{1300, -52, "130,0", "-5,2"},
                                           TemperatureCase{1301, 0, "НЕТ", "0,0"},
                                           // Rounding to zero leaves no minus sign.
                                           TemperatureCase{0, -0, "0,0", "0,0"}));

struct StatusCase {
  uint8_t mode;
  uint8_t subMode;
  const char* line;  // nullptr: the line keeps its text
};

class StatusLineTest : public ::testing::TestWithParam<StatusCase> {};

// A pair without a text must give an empty optional, not an empty string, since the caller uses
// the difference to decide whether to touch the label. The other branch compares the optional
// directly, so a missing text fails there without being dereferenced.
TEST_P(StatusLineTest, TextForModeAndSubMode) {
  const StatusCase& status = GetParam();
  const auto text = InstrumentStatusText(status.mode, status.subMode);
  if (status.line == nullptr) {
    EXPECT_FALSE(text.has_value());
  } else {
    EXPECT_EQ(text, QString::fromUtf8(status.line));
  }
}

// Mode 4 gives one line for both sub-modes tried, whereas in modes 1 and 2 the sub-mode chooses
// the line.
INSTANTIATE_TEST_SUITE_P(Modes, StatusLineTest,
                         ::testing::Values(StatusCase{4, 2, "Настройка прибора"},
                                           StatusCase{1, 0, "Прибор работает нормально"},
                                           StatusCase{4, 1, "Настройка прибора"},
                                           StatusCase{1, 1, "Установка нуля"},
                                           StatusCase{2, 2, "Измерение на свободных ускорениях"},
                                           StatusCase{2, 3, "Измерение на максимальных оборотах"},
                                           StatusCase{1, 7, nullptr}));

// The label starts with a text of its own, so that keeping it can be told apart from clearing it.
TEST(LiveDisplayWidgetsTest, UnknownSubModeLeavesTheStatusLine) {
  QLabel statusLine(QStringLiteral("Связь не установлена"));
  DialogueState readings;
  readings.InstrumentMode = 1;
  readings.InstrumentSubMode = 7;
  ShowInstrumentStatus(&statusLine, readings);
  EXPECT_EQ(statusLine.text(), QStringLiteral("Связь не установлена"));
}

// QProgressBar ignores a value outside its range and would stay where it was, so 160 has to be
// brought down to 100 before it is set.
TEST(LiveDisplayWidgetsTest, GaugeShowsProgressAbove100AsFull) {
  QProgressBar gauge;
  gauge.setRange(0, 100);
  ShowProgress(&gauge, 160);
  EXPECT_EQ(gauge.value(), 100);
}

}  // namespace
}  // namespace kestrova
