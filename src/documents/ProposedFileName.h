// The name the save dialogs suggest for a report or a chart: vehicle number,
// owner, month-day and hour-minute, e.g. "А123АА_Иванов_03-15_14-05".
#pragma once

#include <QDateTime>
#include <QString>

#include "documents/ReportHeader.h"

namespace kestrova {

// The trimmed vehicle number and owner, each followed by "_" when not empty,
// then the date as MM-dd and the time as HH-mm (fixed patterns, 24-hour
// clock). Characters a file name cannot hold, or that would lead into another
// folder, are replaced by "_", as is every dot of a field made only of dots.
QString ProposedFileName(const TReportHeader& header, const QDateTime& now);

}  // namespace kestrova
