// What the window tests share: a started main window in its own program folder,
// a watcher that answers message boxes, a pty standing in for the instrument.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

#include "documents/Settings.h"
#include "station/Station.h"
#include "support/TempFolder.h"
#include "windows/MainWindow.h"

// Lets gtest print rectangles readably.
void PrintTo(const QRect& rect, std::ostream* os);

namespace kestrova::test {

// Closes every message box that comes up, with its default button, and keeps
// its text.
class MessageBoxWatcher {
 public:
  MessageBoxWatcher();
  QStringList Texts() const { return texts_; }
  void Clear() { texts_.clear(); }

 private:
  QTimer poll_;
  QStringList texts_;
};

// Writes Kestrova.dat into the folder so the window starts with these settings.
void WriteSettingsFile(const TempFolder& folder, const TSettingsRec& settings);
TSettingsRec ReadSettingsFile(const TempFolder& folder);

// The defaults, but without connecting at start: tests decide when to connect.
TSettingsRec QuietSettings();

// A main window made in its own program folder, the current directory while it
// lives, with Russian regional formats.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest();
  ~MainWindowTest() override;

  // Makes the window with the settings file already in place, then shows it
  // and waits until it is active, so function keys reach it.
  TForm1& StartWindow(const TSettingsRec& settings = QuietSettings());
  // Makes the window without showing it; without settings, no Kestrova.dat
  // is written first.
  TForm1& CreateWindow(const std::optional<TSettingsRec>& settings = QuietSettings());

  // The station as the program makes it, in the test's program folder; a wire
  // log given must outlive it. The window made next is made on it.
  Station& MakeStation(WireLog* wireLog = nullptr);
  // As if the instrument had been identified and reported itself ready.
  void PretendConnected();
  // Picks the view in the view list, as the operator does.
  void ShowView(int item);
  void PressKey(Qt::Key key);
  void Click(QWidget* button);

  TempFolder folder_;
  MessageBoxWatcher messages_;
  // Declared in this order so that the window goes before its station.
  std::unique_ptr<Station> station_;
  std::unique_ptr<TForm1> window_;

 private:
  QString previousFolder_;
};

// A pseudo-terminal pair; the program opens the slave through "COM<n>" in the
// program folder, the test reads and writes the master side.
class PtyInstrument {
 public:
  PtyInstrument(const TempFolder& folder, int comNumber);
  ~PtyInstrument();
  PtyInstrument(const PtyInstrument&) = delete;
  PtyInstrument& operator=(const PtyInstrument&) = delete;

  // Everything the program has written so far.
  QByteArray ReadAll();
  // False once the program has closed its side.
  bool ProgramHasItOpen() const;
  // A reply frame as the instrument sends it, check byte included.
  void Reply(uint8_t b1, uint8_t b2, uint8_t b3 = 0, uint8_t b4 = 0, uint8_t b5 = 0);

 private:
  int master_ = -1;
};

}  // namespace kestrova::test
