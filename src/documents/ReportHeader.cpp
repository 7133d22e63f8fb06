// Trimming of the typed header fields. The extra text, the VIN and the
// organisation lines may carry meaningful spaces and are left alone.
#include "documents/ReportHeader.h"

namespace kestrova {

void TrimHeaderFields(TReportHeader& header) {
  header.VehicleNumber = header.VehicleNumber.trimmed();
  header.Owner = header.Owner.trimmed();
  header.Make = header.Make.trimmed();
}

}  // namespace kestrova
