// TForm1's display side: the dialogue's events put on the main window's lines,
// gauge, figures and trace chart, with the message boxes they call for.
#pragma once

#include <QStringList>
#include <optional>

#include "dialogue/DialogueEvents.h"
#include "display/ResultFoot.h"
#include "windows/ArchiveRecording.h"

namespace kestrova {

class Notices;
class Station;
struct MainWindowControls;

// What the display side asks of the window it shows on, beside its controls.
class HostedWindow {
 public:
  // A modal information box with an OK button.
  virtual void ShowMessage(const QString& text) = 0;
  virtual void ResetChart() = 0;
  virtual void SelectView(int item) = 0;
  virtual void RebuildReport() = 0;
  // Called inside the tick that showed the outcome; the window hands it to
  // the archive once the tick has returned.
  virtual void ArchiveOutcome(const ShownOutcome& outcome) = 0;
  // A test is queued, by the operator or taken up from the instrument.
  virtual void TestStarting(TestKind kind) = 0;

 protected:
  ~HostedWindow() = default;
};

// The main window's display side, kept apart so that the window itself is no
// event receiver: it works on the window's controls and the station's
// dialogue, and asks the rest of the window. Every event arrives inside a tick
// or a delayed open, whose timers hold the next handler back while a message
// box opened here is up.
class MainWindowHost : public DialogueEvents {
 public:
  // The controls may still be empty: they are read only when events arrive.
  // A port refused for lack of rights stands among the notices until a scan
  // finds the instrument or is refused no port.
  MainWindowHost(Station& station, const MainWindowControls& controls, Notices& notices,
                 HostedWindow& window)
      : station_(station), controls_(controls), notices_(notices), window_(window) {}
  MainWindowHost(const MainWindowHost&) = delete;
  MainWindowHost& operator=(const MainWindowHost&) = delete;

  // The instrument the last scan identified, as the archive's records name it.
  const IdentifiedInstrument& Instrument() const { return instrument_; }

  void PortOpened(int32_t portNumber) override;
  void PortNotOpened(int32_t portNumber) override;
  void InstrumentIdentified(int32_t portNumber, uint8_t b3, uint8_t b4, uint8_t b5) override;
  void InstrumentNotFound() override;
  void LinkLost() override;
  void LinkLossCleared() override;
  void ConnectProgress(int32_t percent) override;
  void ReceiveOverflow() override;

  // UpdateLiveDisplay: the status line, the figures, the gauge, the pick-up
  // of a test started at the instrument, and the end of a zero setting.
  void ReadingsUpdated() override;
  // The trace chart's AddMaxSpeedTracePoint, AddFreeAccelTracePoint and
  // BeginMeasurementTrace.
  void MaxSpeedTracePoint() override;
  void FreeAccelTracePoint() override;
  void MeasurementTraceBegins(int32_t previousProgress) override;
  // ShowMaxSpeedResult and ShowFreeAccelResult: the result line on the
  // Graph view, and the report rebuilt; the test goes to the archive.
  void MaxSpeedResultArrived() override;
  void FreeAccelResultArrived() override;

 private:
  void AdoptInstrumentTest();
  void ShowTestResult(const std::optional<ResultFoot>& foot);
  void ArchiveResult(TestKind kind, int32_t result, int32_t verdict);
  bool KMode() const;

  Station& station_;
  const MainWindowControls& controls_;
  Notices& notices_;
  HostedWindow& window_;
  IdentifiedInstrument instrument_;
  ZeroSettingWatch zeroSetting_;
  // The devices the current scan found but was refused for lack of rights.
  QStringList deniedDevices_;
};

}  // namespace kestrova
