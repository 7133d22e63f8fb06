// Trimming of the typed header fields. The extra text, the VIN and the
// organisation lines may carry meaningful spaces and are left alone.
#include "documents/ReportHeader.h"

namespace kestrova {

QString TrimBlanksAndControls(const QString& typed) {
  // QString::trimmed() would also take a no-break space and U+0085, which the
  // operator may mean, and leave most control characters in place.
  const auto blankOrControl = [](QChar c) { return c.unicode() <= 32; };
  qsizetype begin = 0;
  qsizetype end = typed.size();
  while (begin < end && blankOrControl(typed[begin])) ++begin;
  while (end > begin && blankOrControl(typed[end - 1])) --end;
  return typed.mid(begin, end - begin);
}

void TrimHeaderFields(TReportHeader& header) {
  header.VehicleNumber = TrimBlanksAndControls(header.VehicleNumber);
  header.Owner = TrimBlanksAndControls(header.Owner);
  header.Make = TrimBlanksAndControls(header.Make);
}

}  // namespace kestrova
