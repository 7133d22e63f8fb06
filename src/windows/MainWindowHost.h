// TForm1's display side: the dialogue's events put on the main window's lines,
// gauge, figures and trace chart, with the message boxes they call for.
#pragma once

#include <QStringList>
#include <optional>

#include "dialogue/DialogueEvents.h"
#include "display/ResultFoot.h"
#include "windows/ArchiveRecording.h"

namespace kestrova {

class TForm1;

// Part of the window, kept apart so that the window itself is no event
// receiver: it reaches the window's controls and state as its friend. Every
// event arrives inside a tick or a delayed open, whose timers hold the next
// handler back while a message box opened here is up.
class MainWindowHost : public DialogueEvents {
 public:
  explicit MainWindowHost(TForm1& window) : window_(window) {}
  MainWindowHost(const MainWindowHost&) = delete;
  MainWindowHost& operator=(const MainWindowHost&) = delete;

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

  TForm1& window_;
  ZeroSettingWatch zeroSetting_;
  // The devices the current scan found but was refused for lack of rights.
  QStringList deniedDevices_;
};

}  // namespace kestrova
