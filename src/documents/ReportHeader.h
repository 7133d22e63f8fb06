// TReportHeader, what the operator types for the report: the organisation
// lines, the vehicle data and the decision, with their start-up values.
#pragma once

#include <QString>

namespace kestrova {

// Our own supplier lines, in force until Kestrova.sto says otherwise.
inline const QString kDefaultOrgLine1 =
    QStringLiteral("ООО \"Поставщик\"    тел./факс +7 (000) 000-00-00");
inline const QString kDefaultOrgLine2 = QStringLiteral("                 www.example.com");

// No decision yet: eight underscores.
inline const QString kNoDecision = QStringLiteral("________");
// The decisions the header dialog offers.
inline const QString kDecisionFit = QStringLiteral("ГОДЕН");
inline const QString kDecisionUnfit = QStringLiteral("НЕ ГОДЕН");
inline const QString kDecisionRework = QStringLiteral("НА ДОРАБОТКУ");

struct TReportHeader {
  QString OrgLine1 = kDefaultOrgLine1;
  QString OrgLine2 = kDefaultOrgLine2;
  QString VehicleNumber;
  QString Make;
  QString Owner;
  QString Extra;
  QString Vin;
  QString Decision = kNoDecision;
  // Set once the operator unlocks the organisation lines; only then are they
  // written back to Kestrova.sto at exit.
  bool OrgLinesChanged = false;
};

// Without the leading and trailing characters of codes 0 to 32: blanks and
// control characters, nothing else.
QString TrimBlanksAndControls(const QString& typed);

// Trims the vehicle number, the make and the owner that way, as done each
// time the header dialog closes. The other fields stay exactly as typed.
void TrimHeaderFields(TReportHeader& header);

}  // namespace kestrova
