// What an archive window opens on in a test: a program folder, the recording
// seams for its file dialogs and messages, the report files and printing it
// saves and prints through, and the default settings.
#pragma once

#include "about/DocumentOpener.h"
#include "archivewindows/ArchiveWindow.h"
#include "documents/Settings.h"
#include "printing/Printing.h"
#include "printing/ReportFiles.h"
#include "support/RecordingSeams.h"
#include "support/TempFolder.h"

namespace kestrova::test {

struct ArchiveWindowDesk {
  ArchiveWindowServices Services(Archive& archive) {
    return {archive, files, printing, seams, seams, settings, folder.Path()};
  }

  TempFolder folder;
  RecordingSeams seams;
  DocumentOpener documents{folder.Path(), seams, seams};
  TReportFiles files{documents, seams, seams, 0, 0};
  TPrinting printing{seams};
  TSettingsRec settings = DefaultSettings;
};

}  // namespace kestrova::test
