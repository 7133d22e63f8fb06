// The cause words and texts of an amendment.
#include "archive/Amendment.h"

namespace kestrova {
namespace {

struct CauseNames {
  AmendmentCause cause;
  const char* key;
  const char* text;  // UTF-8
};

// The keys are the stored form: a key changed here would no longer match what is already stored,
// and AmendmentCauseFromKey would return nothing for it.
constexpr CauseNames kCauseNames[] = {
    {AmendmentCause::CarriedOver, "carried-over",
     "данные оформления перенесены с предыдущего испытания"},
    {AmendmentCause::HeaderConfirmed, "header-confirmed", "данные оформления подтверждены"},
    {AmendmentCause::ReportSaved, "report-saved", "протокол сохранён"},
    {AmendmentCause::ReportPrinted, "report-printed", "протокол напечатан"},
};

const CauseNames& NamesOf(AmendmentCause cause) {
  for (const CauseNames& names : kCauseNames) {
    if (names.cause == cause) return names;
  }
  // A cause without a row takes the names of the first one, so a new enumerator needs its own row
  // or it would be stored as "carried-over".
  return kCauseNames[0];
}

}  // namespace

QString AmendmentCauseKey(AmendmentCause cause) { return QString::fromLatin1(NamesOf(cause).key); }

// The match is exact, case included: "report-saved" gives ReportSaved, "Report-Saved" gives
// nullopt.
std::optional<AmendmentCause> AmendmentCauseFromKey(const QString& key) {
  for (const CauseNames& names : kCauseNames) {
    if (key == QLatin1String(names.key)) return names.cause;
  }
  return std::nullopt;
}

QString AmendmentCauseText(AmendmentCause cause) { return QString::fromUtf8(NamesOf(cause).text); }

}  // namespace kestrova
