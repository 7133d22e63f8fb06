// What an archive window opens on in a test: a program folder with its station,
// whose archive opens on the settings the program reads there, the recording
// seams for its file dialogs and messages, and the report files and printing
// it saves and prints through.
#pragma once

#include <gtest/gtest.h>

#include "about/DocumentOpener.h"
#include "archive/ArchiveSettings.h"
#include "archivewindows/ArchiveWindow.h"
#include "printing/Printing.h"
#include "printing/ReportFiles.h"
#include "station/Station.h"
#include "support/RecordingSeams.h"
#include "support/TempFolder.h"

namespace kestrova::test {

struct ArchiveWindowDesk {
  Archive& OpenArchive(const ArchiveSettings& settings = {}) {
    EXPECT_EQ(SaveArchiveSettings(folder.Path(), settings), WriteOutcome::Written);
    station.OpenArchive();
    return station.TestArchive();
  }
  ArchiveWindowServices Services() { return {station, files, printing, seams, seams}; }

  TempFolder folder;
  Station station{folder.Path()};
  RecordingSeams seams;
  DocumentOpener documents{folder.Path(), seams, seams};
  TReportFiles files{documents, seams, seams, 0, 0};
  TPrinting printing{seams};
};

}  // namespace kestrova::test
