// Filling the report lines: each "#" and the code character after it are
// replaced by the value that code stands for.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "documents/ReportHeader.h"
#include "documents/ResultText.h"

namespace kestrova {

// Everything a report shows, gathered by the main window at the moment of the
// rebuild. NormsInReport is the settings flag already judged (1 is on).
struct TReportInputs {
  TReportHeader Header;
  TTestResults Results;
  QString NormsFieldText;
  bool NormsInReport = false;
  QDateTime Moment;  // the date and time the report carries
};

// Replaces every placeholder of every line in one pass. Codes are
// case-sensitive and an unknown code stands for empty text; a "#" always takes
// the character after it (so "##" yields nothing and a "#" at the end of a
// line is dropped), and a value that itself holds "#" is inserted as it is.
void SubstitutePlaceholders(QStringList& reportLines, const TReportInputs& inputs);

}  // namespace kestrova
