// The live display on the main window: a readings update puts the composed
// figures and bar in the Table view, and in the Graph view only the status
// line and the gauge.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "dialogue/Engine.h"
#include "display/BarChart.h"
#include "display/LiveDisplay.h"
#include "windows/MainWindowFixture.h"

namespace kestrova {
namespace {

using test::MainWindowTest;

class LiveDisplayTest : public MainWindowTest {};

// Every reading differs from the others, and in N mode the bar shows N where
// K would show its overflow mark, so a box or a quantity mixed up shows.
TEST_F(LiveDisplayTest, TableViewShowsTheFiguresComposedInTheChosenQuantity) {
  TSettingsRec settings = test::QuietSettings();
  settings.ChartQuantity = 1;
  TForm1& window = StartWindow(settings);
  DialogueState& readings = window.engine().dialogue;
  readings.OpacityTenths = 986;
  readings.EngineSpeed = 12345;
  readings.OilTempTenths = 1301;
  readings.ChamberTempTenths = 245;
  readings.AmbientTempTenths = -52;

  window.Events().ReadingsUpdated();

  const LiveFigures expected = ComposeLiveFigures(readings, false);
  const MainWindowControls& c = window.Controls();
  EXPECT_EQ(c.kRow.figure->text(), expected.k);
  EXPECT_EQ(c.nRow.figure->text(), expected.n);
  EXPECT_EQ(c.speedRow.figure->text(), expected.speed);
  EXPECT_EQ(c.oilRow.figure->text(), expected.oil);
  EXPECT_EQ(c.chamberRow.figure->text(), expected.chamber);
  EXPECT_EQ(c.ambientRow.figure->text(), expected.ambient);
  EXPECT_DOUBLE_EQ(c.Chart4->BarValue(), expected.barValue);
  EXPECT_EQ(c.Chart4->FootText(), expected.barFoot);
}

TEST_F(LiveDisplayTest, GraphViewKeepsTheFiguresWhileStatusAndGaugeFollow) {
  TForm1& window = StartWindow();
  ShowView(kGraphView);
  DialogueState& readings = window.engine().dialogue;
  readings.OpacityTenths = 500;
  readings.EngineSpeed = 900;
  readings.InstrumentMode = 2;
  readings.InstrumentSubMode = 2;
  readings.InstrumentProgress = 0x30;

  window.Events().ReadingsUpdated();

  const MainWindowControls& c = window.Controls();
  EXPECT_EQ(c.kRow.figure->text(), QStringLiteral("00,0"));
  EXPECT_EQ(c.speedRow.figure->text(), QStringLiteral("0000"));
  EXPECT_EQ(c.Chart4->FootText(), QStringLiteral("00.0"));
  EXPECT_EQ(c.Label2->text(), QStringLiteral("Измерение на свободных ускорениях"));
  EXPECT_EQ(c.Gauge1->value(), 0x30);
}

}  // namespace
}  // namespace kestrova
