// The dialogue's connection events on the main window: the port line, the
// gauge, the link-loss mark on the status line and the two message boxes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "display/DialogueTexts.h"
#include "display/DisplayColors.h"
#include "windows/MainWindowFixture.h"

namespace kestrova {
namespace {

using test::MainWindowTest;

// Each test fires dialogue events straight at the window and reads the controls back, so neither a
// port nor an instrument is needed.
class MainWindowHostTest : public MainWindowTest {
 protected:
  // QLabel draws plain text in the palette's WindowText colour, so the palette tells the colour
  // without grabbing pixels.
  static QColor LineColor(const QLabel* line) {
    return line->palette().color(QPalette::WindowText);
  }
};

TEST_F(MainWindowHostTest, ScanEventsWriteThePortLineAndTheGauge) {
  TForm1& window = StartWindow();
  const MainWindowControls& c = window.Controls();
  DialogueEvents& events = window.Events();

  events.PortNotOpened(2);
  // The expected text comes from the same display function, so this checks the port number and the
  // flag handed on, not the wording.
  EXPECT_EQ(c.Label1->text(), PortLine(2, false));
  events.PortOpened(3);
  EXPECT_EQ(c.Label1->text(), PortLine(3, true));
  events.ConnectProgress(42);
  EXPECT_EQ(c.Gauge1->value(), 42);
  events.InstrumentIdentified(3, 2, 15, 0x12);
  EXPECT_EQ(c.Label1->text(), IdentificationLine(3, 2, 15, 0x12));
}

TEST_F(MainWindowHostTest, LostLinkTurnsTheStatusLineRedAndAClearedOneBlackWithItsText) {
  TForm1& window = StartWindow();
  QLabel* statusLine = window.Controls().Label2;

  window.Events().LinkLost();
  EXPECT_EQ(statusLine->text(), LinkLostText());
  EXPECT_EQ(LineColor(statusLine), colors::kRed);

  window.Events().LinkLossCleared();
  // Clearing the loss changes the colour alone: the old text stays as a trace that the link was
  // lost.
  EXPECT_EQ(statusLine->text(), LinkLostText());
  EXPECT_EQ(LineColor(statusLine), colors::kBlack);
}

TEST_F(MainWindowHostTest, NotFoundAndOverflowEachOpenTheirMessageBox) {
  TForm1& window = StartWindow();
  window.Events().InstrumentNotFound();
  window.Events().ReceiveOverflow();
  // The whole list is compared, so a further box during the start would fail here too.
  EXPECT_EQ(messages_.Texts(), (QStringList{NotFoundMessage(), OverflowMessage()}));
}

}  // namespace
}  // namespace kestrova
