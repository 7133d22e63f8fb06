// TForm1, the main window: owns the instrument dialogue, the settings, the
// report header and every control, and is the host the dialogue displays through.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "CommandMap.h"
#include "Host.h"
#include "MainWindowControls.h"
#include "ReportHeader.h"
#include "Settings.h"

namespace kestrova {

class DialogueTimers;
class TSerial;
struct Engine;

class TForm1 : public QMainWindow, public Host {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Host: timers, messages, the port and status lines, the gauge.
  void StartPollTimer() override;
  void StopPollTimer() override;
  void StartDelayTimer() override;
  void StopDelayTimer() override;
  void ShowMessage(const std::string& text) override;
  void ShowPortLine(const std::string& text) override;
  void ShowLinkLost(const std::string& text) override;
  void ClearLinkLost() override;
  void ShowGauge(int value) override;

  // Host: live figures, traces and results.
  void UpdateLiveDisplay() override;
  void AddMaxSpeedTracePoint() override;
  void AddFreeAccelTracePoint() override;
  void BeginMeasurementTrace() override;
  void ShowMaxSpeedResult() override;
  void ShowFreeAccelResult() override;

  // Commands of the buttons; the menu items click these buttons.
  void BitBtn1Click();  // Связь
  void BitBtn2Click();  // УСТ. 0
  void BitBtn3Click();  // Выход
  void BitBtn4Click();  // СВ.УСК.
  void BitBtn5Click();  // МАХ.ОБ.
  void BitBtn8Click();  // Стереть

  void AdoptInstrumentTest();
  void ResetChart();
  void RefreshChartTitle();
  void RebuildReport();
  void SelectView(int item);
  void ShowSelectedView();
  void ApplyDisplayStyle();
  void LayoutMainWindow();

  const MainWindowControls& Controls() const { return c_; }
  const MenuActions& Menu() const { return menu_; }
  Engine& engine() { return *engine_; }
  TSettingsRec& Settings() { return settings_; }
  TReportHeader& Header() { return header_; }
  const QString& ProgramFolder() const { return programFolder_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void RestorePlacement();
  void TakeFrameOffStoredSize();
  void FormShow();
  void FormCloseQuery();
  void StartTest(int32_t action);
  void ShowTestResult(bool maxSpeed);
  bool KMode() const;

  QString programFolder_;
  TSettingsRec settings_;
  TReportHeader header_;
  // The norms list as last loaded from "norma.txt".
  QStringList normsList_;
  // Declared in this order so that the timers go first and the port last.
  std::unique_ptr<TSerial> serial_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<DialogueTimers> timers_;
  MainWindowControls c_;
  MenuActions menu_;
  bool shown_ = false;
  bool frameTakenOff_ = false;
  bool closing_ = false;
  bool closed_ = false;
};

}  // namespace kestrova
