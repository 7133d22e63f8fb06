// Kestrova.sto: the two organisation lines of the report header, each a
// 65-byte record of a length byte and up to 64 Windows-1251 characters.
#pragma once

#include <QString>

#include "documents/ReportHeader.h"

namespace kestrova {

inline const QString kHeaderLinesFileName = QStringLiteral("Kestrova.sto");

// Sets OrgLine1 and OrgLine2 to their defaults, then to the file's records.
// Only complete records are read: a file holding just the first sets only
// OrgLine1. Never more than 64 characters are taken from a record, whatever
// its length byte says. Failures are silent.
void LoadHeaderLines(TReportHeader& header, const QString& path);

// Writes both lines, each cut to 64 characters. Silent when the file cannot be
// created; a failed write leaves the previous file.
void SaveHeaderLines(const TReportHeader& header, const QString& path);

}  // namespace kestrova
