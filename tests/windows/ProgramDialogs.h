// Every window of the program but the main one, made as the program makes
// them over recorders, for the tests that walk all of them: the header,
// norms and options dialogs, the about box, the archive window (with a
// period set, so its dates take part, and files set aside, so their line and
// the command that sends them again take part), the summary and an archived
// record's window.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <memory>
#include <vector>

#include "about/DocumentOpener.h"
#include "archive/Archive.h"
#include "documents/ReportHeader.h"
#include "documents/Settings.h"
#include "printing/Printing.h"
#include "printing/ReportFiles.h"
#include "station/Station.h"
#include "support/RecordingSeams.h"
#include "support/TempFolder.h"

namespace kestrova::test {

// Shows the window with every layout placing its widgets, the pages of tab
// widgets too, so that the places a test looks at are the ones seen.
void ShowLaidOut(QWidget& window);

class ProgramDialogs {
 public:
  // The dialogs' files live in `folder`, which must outlive this object.
  explicit ProgramDialogs(const TempFolder& folder);
  ProgramDialogs(const ProgramDialogs&) = delete;
  ProgramDialogs& operator=(const ProgramDialogs&) = delete;

  // Made at the first call, each once; owned here.
  const std::vector<QWidget*>& Windows();

 private:
  const TempFolder& folder_;
  RecordingSeams seams_;
  DocumentOpener documents_;
  TReportFiles files_;
  TPrinting printing_;
  TReportHeader header_;
  int32_t normIndex_ = 0;
  QLineEdit normsField_;
  std::unique_ptr<Station> station_;
  // The windows' parent, which deletes them before the station goes.
  std::unique_ptr<QWidget> parent_;
  std::vector<QWidget*> windows_;
};

}  // namespace kestrova::test
