// TForm1, the main window: keeps the station (port, dialogue, timers, archive,
// settings) for the whole run, owns its display side, the report header and
// every control.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>

#include "about/DocumentOpener.h"
#include "archive/Archive.h"
#include "dialogue/DialogueClock.h"
#include "dialogue/DialogueEvents.h"
#include "dialogue/DialogueState.h"
#include "documents/ReportHeader.h"
#include "documents/Settings.h"
#include "notices/Notices.h"
#include "printing/Printing.h"
#include "printing/ReportFiles.h"
#include "station/Station.h"
#include "widgets/OnFirstUse.h"
#include "windows/ArchiveRecording.h"
#include "windows/CommandMap.h"
#include "windows/MainWindowControls.h"
#include "windows/MainWindowHost.h"
#include "windows/MainWindowSeams.h"
#include "windows/ReportAmendments.h"

namespace kestrova {

class ArchiveWindow;
class NoticeLine;
class TAboutBox;
class TForm2;
class TForm3;
class TPagesDlg;
struct Engine;

class TForm1 : public QMainWindow, private HostedWindow {
  Q_OBJECT

 public:
  // Makes the main window on the station, which must outlive it; the window
  // binds the station's dialogue to its display side and opens its archive.
  // The about box, the report header dialog, the norms dialog, the options
  // dialog and the archive window are made at their first use. The first
  // form answers through Qt's dialogs and the desktop, the second through the
  // seams given.
  explicit TForm1(Station& station, QWidget* parent = nullptr);
  TForm1(Station& station, const MainWindowSeams& seams, QWidget* parent = nullptr);
  ~TForm1() override;

  // For tests, which reach past the controls: the dialogue with the clock and
  // the display it runs on, the records the dialogs edit, the program folder.
  const MainWindowControls& Controls() const { return c_; }
  const MenuActions& Menu() const { return menu_; }
  Engine& engine() { return station_.engine(); }
  DialogueClock& Clock() { return station_.Clock(); }
  DialogueEvents& Events() { return host_; }
  TSettingsRec& Settings() { return settings_; }
  TReportHeader& Header() { return header_; }
  const QString& ProgramFolder() const { return programFolder_; }
  Archive& TestArchive() { return station_.TestArchive(); }
  // The program's own notices, which the notice line shows.
  const Notices& ProgramNotices() const { return notices_; }

 signals:
  // A finished test or zero setting has been handed to the archive, which
  // keeps it under the id.
  void RecordHandedOver(const kestrova::TestRecord& record, const QString& id);
  // An amendment of a test the report holds has been handed to the archive.
  void AmendmentHandedOver(const kestrova::Amendment& amendment);

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Without seams, the window answers through its own Qt ones.
  TForm1(Station& station, const MainWindowSeams* seams, QWidget* parent);

  // Commands of the buttons; the menu items click these buttons.
  void BitBtn1Click();   // Связь
  void BitBtn2Click();   // УСТ. 0
  void BitBtn3Click();   // Выход
  void BitBtn4Click();   // СВ.УСК.
  void BitBtn5Click();   // МАХ.ОБ.
  void BitBtn6Click();   // Открыть (a saved report)
  void BitBtn7Click();   // Сохранить (the report)
  void BitBtn8Click();   // Стереть
  void BitBtn9Click();   // Печать (the report)
  void BitBtn10Click();  // Оформить
  void BitBtn11Click();  // Нормы
  void BitBtn12Click();  // Опции

  // Menu commands without a twin button.
  void OpenChart();
  void SaveChart();
  void PrintChart();
  void EditTemplate();
  void EditNorms();
  void OpenHelp();
  void ShowAboutBox();
  void OpenProductDocument();
  void OpenLicence();
  void OpenArchive();

  // Called inside the tick that showed the outcome: the record is made and
  // handed over once that tick has returned, so the tick never waits for it.
  void ArchiveOutcome(const ShownOutcome& outcome) override;
  void HandOverRecord(const ShownOutcome& outcome, const RecordContext& context);
  void TestStarting(TestKind kind) override;
  // The tests given, each amended with the header and norms line as they
  // stand.
  void AmendReportTests(AmendmentCause cause, const std::vector<QString>& recordIds);

  // The archive's conditions among the notices, each raised and ended by
  // what the archive says; the notice line made at the first notice.
  void ConnectNotices();
  void ShowNotices();
  void ShowArchiveAvailability(bool available);
  void ShowRecordRefused(const QString& path);
  void ShowEncodingRefused(const QString& encoding);
  void ShowSetAsideCount(int count);
  void ShowSetAsideResent(int count);
  void ShowRecordsAtRisk(const QStringList& ids);
  void ShowUpgradeNeeded(bool needed);
  // At close, with records only the program's memory holds: true when the
  // operator chose to wait for them; a close anyway leaves in the log what
  // is lost.
  bool WaitForRecordsAtRisk();

  void ResetChart() override;
  void RefreshChartTitle();
  void RebuildReport() override;
  void SelectView(int item) override;
  void ShowSelectedView();
  void ApplyDisplayStyle();
  void LayoutMainWindow();
  // A modal information box with an OK button.
  void ShowMessage(const QString& text) override;

  void FormCreate();
  void ConnectCommands();
  void PlaceAtDefaults();
  void RestorePlacement();
  void TakeFrameOffStoredSize();
  void FormShow();
  // False when the window is to stay open.
  bool FormCloseQuery();
  void StartTest(PendingAction action);
  bool KMode() const;

  Station& station_;
  // Used unless the caller gives seams of its own.
  QtSeams qtSeams_;
  MainWindowSeams seams_;
  const QString& programFolder_;
  DocumentOpener documents_;
  TSettingsRec& settings_;
  TReportHeader header_;
  // The tests the report holds, and what their headers owe the archive.
  ReportAmendments reportTests_;
  // The report as saved and printed. Memo1 only shows it: its plain text
  // would turn a no-break space into a blank and an empty report into one
  // empty line.
  QStringList reportLines_;
  // Made once the settings are loaded: the chart dialogs start with their
  // stored filter indexes.
  std::optional<TReportFiles> files_;
  TPrinting printing_;
  // A box tells of the first record the archive refuses in a run, and of
  // the first it cannot keep; the notice line tells of each while it stands.
  bool refusalTold_ = false;
  bool atRiskTold_ = false;
  // What was handed to the archive and not yet delivered, by id, as the
  // question at close names it.
  QHash<QString, QString> handedOver_;
  // The records the archive last said only memory holds.
  QStringList recordsAtRisk_;
  Notices notices_;
  // In the status bar, made at the first notice: a widget, not a temporary
  // message, which a menu's status tips would clear.
  NoticeLine* noticeLine_ = nullptr;
  MainWindowControls c_;
  // Bound to the station's dialogue while the window lives.
  MainWindowHost host_{station_, c_, notices_, *this};
  MenuActions menu_;
  // Children of this window, made at their first use: none is needed for the
  // first paint, and each shows what the records hold when it opens. Declared
  // after everything they refer to, so that they go before it.
  OnFirstUse<TAboutBox> AboutBox;
  OnFirstUse<TForm2> Form2;
  OnFirstUse<TForm3> Form3;
  OnFirstUse<TPagesDlg> PagesDlg;
  OnFirstUse<ArchiveWindow> archiveWindow_;
  bool shown_ = false;
  // The stored outer size was applied to the window as its inner size; the
  // frame comes off once the window manager has framed it.
  bool frameToTakeOff_ = false;
  bool closing_ = false;
  bool closed_ = false;
};

}  // namespace kestrova
