// A later statement of a test's header, kept beside the test's own record,
// which is never rewritten: the header and norms line a report was confirmed,
// saved or printed with after its result was shown, or, written with the
// test itself, that the header it was shown with was carried over from the
// test before and is not known to be its own.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "documents/ReportHeader.h"

namespace kestrova {

enum class AmendmentCause {
  // Written with the test: nobody confirmed a header for it, so it counts
  // as unknown until an amendment of one of the causes below.
  CarriedOver,
  // "Оформление данных" was confirmed.
  HeaderConfirmed,
  // The report holding the test was saved or printed.
  ReportSaved,
  ReportPrinted,
};

// The cause as the archive stores it: fixed words, whatever the language.
QString AmendmentCauseKey(AmendmentCause cause);
std::optional<AmendmentCause> AmendmentCauseFromKey(const QString& key);
// The cause as the archived record window names it.
QString AmendmentCauseText(AmendmentCause cause);

struct Amendment {
  // The id Archive::Append gave the test's record.
  QString recordId;
  // With the computer's offset from UTC, to the second.
  QDateTime madeAt;
  AmendmentCause cause = AmendmentCause::HeaderConfirmed;
  // As it now stands; the vehicle's fields are empty for a carried-over
  // header, which says nothing of the vehicle.
  TReportHeader header;
  QString normsLine;
  QString programVersion;
  // The lane that made it; its amendments form a chain of their own.
  QString computer;
};

}  // namespace kestrova
