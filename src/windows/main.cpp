// Program entry: the application with its title, the diagnostics log, the
// working folder, the station, the main window, and the message loop until the
// main window has closed; then the end of the process.
#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "about/DocumentOpener.h"
#include "desk/ProcessEnd.h"
#include "desk/RunningMark.h"
#include "desk/WorkingFolder.h"
#include "documents/ProgramFolder.h"
#include "logging/InstrumentLogBridge.h"
#include "station/Station.h"
#include "windows/MainWindow.h"
#include "windows/WireLogOption.h"

namespace {

// Everything of the program lives in this function's scope, so that when it
// returns every window, file, port and thread has been closed and ended.
int RunProgram(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("КЕСТРОВА"));
  // The serial port's and the dialogue's lines go to the kestrova.link and
  // kestrova.dialogue categories, where QT_LOGGING_RULES reaches them.
  kestrova::RouteInstrumentLogToQt();
  const kestrova::RunningMark runningMark;

  // Qt's own file, print and colour dialogs speak Russian like the rest of
  // the program, wherever Qt's translations are installed; else they stay English.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                   QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }

  // Declared before the station, whose port writes into it until it is gone.
  const std::unique_ptr<kestrova::WireLog> wireLog = kestrova::OpenRequestedWireLog(
      QApplication::arguments(), qEnvironmentVariable(kestrova::kWireLogVariable));
  // After the wire log, whose name on the command line is relative to the
  // folder the program was started in; before anything reads or writes a file
  // of the program's own.
  kestrova::EnterWorkingFolder(
      QApplication::applicationDirPath(), QDir::homePath(),
      {kestrova::kHelpDocument, kestrova::kProductDocument, kestrova::kLicenceDocument});

  // The port, the dialogue, the archive and the settings, in the program folder,
  // which is the working folder from here on. The main window keeps it for the
  // whole run, and makes its dialogs and the archive's window as its children at
  // their first use; each lives from then until the message loop ends.
  kestrova::Station station(kestrova::ProgramFolderAtStartUp(), wireLog.get());
  kestrova::TForm1 form1(station);
  form1.show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) { return kestrova::EndProcess(RunProgram(argc, argv)); }
