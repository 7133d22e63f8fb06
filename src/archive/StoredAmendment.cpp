// The amendments table's columns in one list for both directions, as the
// records table's are.
#include "archive/StoredAmendment.h"

#include <QStringList>

#include "archive/CanonicalForm.h"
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
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// An empty text goes in as an empty text, never as NULL.
QVariant Text(const QString& text) {
  return text.isNull() ? QStringLiteral("") : StorableText(text);
}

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
  return {Text(stored.id),
          Text(a.recordId),
          Text(QString::fromUtf8(stored.recordHash)),
          Text(a.computer),
          stored.sequence,
          LocalTimeText(a.madeAt),
          UtcTimeText(a.madeAt),
          AmendmentCauseKey(a.cause),
          Text(h.OrgLine1),
          Text(h.OrgLine2),
          Text(h.VehicleNumber),
          Text(h.Make),
          Text(h.Owner),
          Text(h.Extra),
          Text(h.Vin),
          Text(h.Decision),
          Text(a.normsLine),
          Text(a.programVersion),
          Text(AmendmentSearchText(a)),
          Text(QString::fromUtf8(stored.previousHash)),
          Text(QString::fromUtf8(stored.hash)),
          Text(QString::fromUtf8(stored.canonical))};
}

std::optional<StoredAmendment> AmendmentFromRow(const QSqlQuery& query) {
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
  const QString utcTime = next();
  const std::optional<AmendmentCause> cause = AmendmentCauseFromKey(next());
  if (!a.madeAt.isValid() || !cause) return std::nullopt;
  a.cause = *cause;
  for (QString* field : {&h.OrgLine1, &h.OrgLine2, &h.VehicleNumber, &h.Make, &h.Owner, &h.Extra,
                         &h.Vin, &h.Decision, &a.normsLine, &a.programVersion}) {
    *field = next();
  }
  const QString searchText = next();
  stored.previousHash = next().toUtf8();
  stored.hash = next().toUtf8();
  stored.canonical = next().toUtf8();
  stored.derivedColumnsMatch =
      utcTime == UtcTimeText(a.madeAt) && searchText == AmendmentSearchText(a);
  return stored;
}

}  // namespace kestrova
