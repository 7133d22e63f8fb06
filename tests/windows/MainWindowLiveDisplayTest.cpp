// The live display on the main window: the six figures with their overflow
// marks, the bar chart, the status line and the gauge, in each view.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "display/BarChart.h"
#include "dialogue/Engine.h"
#include "display/LiveDisplay.h"
#include "windows/MainWindowFixture.h"

namespace kestrova {
namespace {

using test::MainWindowTest;

struct OpacityCase {
  int opacityTenths;
  int32_t chartQuantity;
  const char* k;
  const char* n;
  double bar;
  const char* barFoot;
};

class OpacityFiguresTest : public MainWindowTest,
                           public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(OpacityFiguresTest, FiguresBarAndFootFollowTheOpacity) {
  const OpacityCase& opacity = GetParam();
  TSettingsRec settings = test::QuietSettings();
  settings.ChartQuantity = opacity.chartQuantity;
  TForm1& window = StartWindow(settings);
  window.engine().dialogue.OpacityTenths = opacity.opacityTenths;

  window.UpdateLiveDisplay();

  const MainWindowControls& c = window.Controls();
  EXPECT_EQ(c.kRow.figure->text(), QString::fromUtf8(opacity.k));
  EXPECT_EQ(c.nRow.figure->text(), QString::fromUtf8(opacity.n));
  EXPECT_NEAR(c.Chart4->BarValue(), opacity.bar, 0.005);
  EXPECT_EQ(c.Chart4->FootText(), QString::fromUtf8(opacity.barFoot));
}

INSTANTIATE_TEST_SUITE_P(
    Opacities, OpacityFiguresTest,
    ::testing::Values(OpacityCase{0, 0, "0,00", "0,0", 0, "0,00"},
                      OpacityCase{985, 0, "9,77", "98,5", 9.77, "9,77"},
                      OpacityCase{986, 0, "   >>   ", "98,6", 9.9, " >> "},
                      OpacityCase{986, 1, "   >>   ", "98,6", 98.6, "98,6"},
                      // N of 100 % or more has no finite K: beyond the scale, not 0.
                      OpacityCase{1000, 0, "   >>   ", "100,0", 9.9, " >> "},
                      OpacityCase{1200, 0, "   >>   ", "120,0", 9.9, " >> "},
                      OpacityCase{1000, 1, "   >>   ", "100,0", 100.0, "100,0"}));

struct TemperatureCase {
  int oilTenths;
  int ambientTenths;
  const char* oil;
  const char* ambient;
};

class TemperatureFiguresTest : public MainWindowTest,
                               public ::testing::WithParamInterface<TemperatureCase> {};

TEST_P(TemperatureFiguresTest, OilAndAmbientTemperatures) {
  const TemperatureCase& temperature = GetParam();
  TForm1& window = StartWindow();
  DialogueState& readings = window.engine().dialogue;
  readings.OilTempTenths = temperature.oilTenths;
  readings.AmbientTempTenths = temperature.ambientTenths;
  readings.ChamberTempTenths = 245;
  readings.EngineSpeed = 12345;

  window.UpdateLiveDisplay();

  const MainWindowControls& c = window.Controls();
  EXPECT_EQ(c.oilRow.figure->text(), QString::fromUtf8(temperature.oil));
  EXPECT_EQ(c.ambientRow.figure->text(), QString::fromUtf8(temperature.ambient));
  EXPECT_EQ(c.chamberRow.figure->text(), QStringLiteral("24,5"));
  EXPECT_EQ(c.speedRow.figure->text(), QStringLiteral("12345"));
}

INSTANTIATE_TEST_SUITE_P(Temperatures, TemperatureFiguresTest,
                         ::testing::Values(TemperatureCase{1300, -52, "130,0", "-5,2"},
                                           TemperatureCase{1301, 0, "НЕТ", "0,0"},
                                           // Rounding to zero leaves no minus sign.
                                           TemperatureCase{0, -0, "0,0", "0,0"}));

class LiveDisplayTest : public MainWindowTest {};

TEST_F(LiveDisplayTest, GraphViewKeepsTheFiguresWhileStatusAndGaugeFollow) {
  TForm1& window = StartWindow();
  window.SelectView(kGraphView);
  DialogueState& readings = window.engine().dialogue;
  readings.OpacityTenths = 500;
  readings.EngineSpeed = 900;
  readings.InstrumentMode = 2;
  readings.InstrumentSubMode = 2;
  readings.InstrumentProgress = 0x30;

  window.UpdateLiveDisplay();

  const MainWindowControls& c = window.Controls();
  EXPECT_EQ(c.kRow.figure->text(), QStringLiteral("00,0"));
  EXPECT_EQ(c.speedRow.figure->text(), QStringLiteral("0000"));
  EXPECT_EQ(c.Chart4->FootText(), QStringLiteral("00.0"));
  EXPECT_EQ(c.Label2->text(), QStringLiteral("Измерение на свободных ускорениях"));
  EXPECT_EQ(c.Gauge1->value(), 0x30);
}

TEST_F(LiveDisplayTest, GaugeShowsProgressAbove100AsFull) {
  TForm1& window = StartWindow();
  window.engine().dialogue.InstrumentProgress = 160;
  window.UpdateLiveDisplay();
  EXPECT_EQ(window.Controls().Gauge1->value(), 100);
}

struct StatusCase {
  uint8_t mode;
  uint8_t subMode;
  const char* line;  // nullptr: the line keeps its text
};

class StatusLineTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusLineTest, TextForModeAndSubMode) {
  const StatusCase& status = GetParam();
  const auto text = InstrumentStatusText(status.mode, status.subMode);
  if (status.line == nullptr) {
    EXPECT_FALSE(text.has_value());
  } else {
    EXPECT_EQ(text, QString::fromUtf8(status.line));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, StatusLineTest,
                         ::testing::Values(StatusCase{4, 2, "Настройка прибора"},
                                           StatusCase{1, 0, "Прибор работает нормально"},
                                           StatusCase{4, 1, "Настройка прибора"},
                                           StatusCase{1, 1, "Установка нуля"},
                                           StatusCase{2, 2, "Измерение на свободных ускорениях"},
                                           StatusCase{2, 3, "Измерение на максимальных оборотах"},
                                           StatusCase{1, 7, nullptr}));

TEST_F(LiveDisplayTest, UnknownSubModeLeavesTheStatusLine) {
  TForm1& window = StartWindow();
  DialogueState& readings = window.engine().dialogue;
  readings.InstrumentMode = 1;
  readings.InstrumentSubMode = 7;
  window.UpdateLiveDisplay();
  EXPECT_EQ(window.Controls().Label2->text(), QStringLiteral("Связь не установлена"));
}

}  // namespace
}  // namespace kestrova
