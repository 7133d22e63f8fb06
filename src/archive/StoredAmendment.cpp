// The amendments table's columns in one list for both directions, as the
// records table's are.
#include "archive/StoredAmendment.h"

#include <QStringList>
#include <iterator>

#include "archive/RecordTimes.h"
#include "archive/StoredRecord.h"

namespace kestrova {
namespace {

// In this order in AmendmentColumnList, AmendmentValues and AmendmentFromRow.
const char* const kColumns[] = {
    "id",          "record_id",     "record_hash", "computer",  "sequence",       "local_time",
    "utc_time",    "cause",         "org_line1",   "org_line2", "vehicle_number", "make",
    "owner",       "extra",         "vin",         "decision",  "norms_line",     "program_version",
    "search_text", "previous_hash", "hash",        "canonical",
};
// Taken from the array, so a name added to kColumns also adds its placeholder; AmendmentValues and
// AmendmentFromRow are positional and must be extended by hand at the same place.
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// Used both to write the column and to check it on reading: vehicle "A1", make "Van" and owner
// "Lee" give "a1", "van" and "lee" on three lines. If this form changes, rows stored earlier read
// back with derivedColumnsMatch false, and verification reports them as changed.
QString AmendmentSearchText(const Amendment& amendment) {
  const TReportHeader& h = amendment.header;
  return SearchText(h.VehicleNumber, h.Make, h.Owner);
}

}  // namespace

QString AmendmentColumnList() {
  QStringList names;
  for (const char* name : kColumns) names.append(QLatin1String(name));
  return names.join(QStringLiteral(", "));
}

QString AmendmentPlaceholders() {
  return QStringList(kColumnCount, QStringLiteral("?")).join(QStringLiteral(", "));
}

QVariantList AmendmentValues(const StoredAmendment& stored) {
  const Amendment& a = stored.amendment;
  const TReportHeader& h = a.header;
  return {TextValue(stored.id),
          TextValue(a.recordId),
          TextValue(QString::fromUtf8(stored.recordHash)),
          TextValue(a.computer),
          stored.sequence,
          LocalTimeText(a.madeAt),
          UtcTimeText(a.madeAt),
          AmendmentCauseKey(a.cause),
          TextValue(h.OrgLine1),
          TextValue(h.OrgLine2),
          TextValue(h.VehicleNumber),
          TextValue(h.Make),
          TextValue(h.Owner),
          TextValue(h.Extra),
          TextValue(h.Vin),
          TextValue(h.Decision),
          TextValue(a.normsLine),
          TextValue(a.programVersion),
          TextValue(AmendmentSearchText(a)),
          TextValue(QString::fromUtf8(stored.previousHash)),
          TextValue(QString::fromUtf8(stored.hash)),
          TextValue(QString::fromUtf8(stored.canonical))};
}

std::optional<StoredAmendment> AmendmentFromRow(const QSqlQuery& query) {
  // Each read moves this one counter on, so a read left out or moved shifts every later field.
  // Columns selected after the list are not touched.
  int column = 0;
  const auto next = [&] { return query.value(column++).toString(); };
  StoredAmendment stored;
  Amendment& a = stored.amendment;
  TReportHeader& h = a.header;
  stored.id = next();
  a.recordId = next();
  stored.recordHash = next().toUtf8();
  a.computer = next();
  stored.sequence = query.value(column++).toInt();
  a.madeAt = MomentFromLocalText(next());
  // Read here to keep the count, but compared only at the end; the moment itself comes from the
  // local time.
  const QString utcTime = next();
  const std::optional<AmendmentCause> cause = AmendmentCauseFromKey(next());
  // Must come before the cause is dereferenced. Verification counts a row refused here as changed
  // content.
  if (!a.madeAt.isValid() || !cause) return std::nullopt;
  a.cause = *cause;
  // Ten adjacent text columns, org_line1 to program_version; the pointers must keep the column
  // order.
  for (QString* field : {&h.OrgLine1, &h.OrgLine2, &h.VehicleNumber, &h.Make, &h.Owner, &h.Extra,
                         &h.Vin, &h.Decision, &a.normsLine, &a.programVersion}) {
    *field = next();
  }
  const QString searchText = next();
  stored.previousHash = next().toUtf8();
  stored.hash = next().toUtf8();
  stored.canonical = next().toUtf8();
  // Needs the moment and the header fields already filled. A mismatch only clears the flag; the
  // row is still returned.
  stored.derivedColumnsMatch =
      utcTime == UtcTimeText(a.madeAt) && searchText == AmendmentSearchText(a);
  return stored;
}

}  // namespace kestrova
