// One table of columns for both directions, so a field cannot be written
// under one name and read under another.
#include "archive/StoredRecord.h"

#include <QStringList>
#include <QVariant>
#include <functional>

#include "archive/CanonicalForm.h"
#include "archive/RecordTimes.h"

namespace kestrova {
namespace {

struct Column {
  const char* name;
  std::function<QVariant(const StoredRecord&)> value;
  // Takes the column's value into the record; false when it is not valid.
  std::function<bool(StoredRecord&, const QVariant&)> take;
};

TestResult& ResultOf(StoredRecord& stored) {
  if (!stored.record.result) stored.record.result.emplace();
  return *stored.record.result;
}

// A result column: NULL for a zero setting, which has no result.
Column ResultColumn(const char* name, int TestResult::*field) {
  return {name,
          [field](const StoredRecord& s) {
            return s.record.result ? QVariant((*s.record.result).*field) : QVariant();
          },
          [field](StoredRecord& s, const QVariant& v) {
            if (!v.isNull()) ResultOf(s).*field = v.toInt();
            return true;
          }};
}

// K: NULL for a zero setting, and for a result that showed no K.
Column KColumn() {
  return {"k_thousandths",
          [](const StoredRecord& s) {
            return s.record.result && s.record.result->kThousandths
                       ? QVariant(*s.record.result->kThousandths)
                       : QVariant();
          },
          [](StoredRecord& s, const QVariant& v) {
            if (!v.isNull()) ResultOf(s).kThousandths = v.toInt();
            return true;
          }};
}

Column TextColumn(const char* name, QString TestRecord::*field) {
  return {name, [field](const StoredRecord& s) { return TextValue(s.record.*field); },
          [field](StoredRecord& s, const QVariant& v) {
            s.record.*field = v.toString();
            return true;
          }};
}

Column HeaderColumn(const char* name, QString TReportHeader::*field) {
  return {name, [field](const StoredRecord& s) { return TextValue(s.record.header.*field); },
          [field](StoredRecord& s, const QVariant& v) {
            s.record.header.*field = v.toString();
            return true;
          }};
}

Column InstrumentColumn(const char* name, int InstrumentIdentity::*field) {
  return {name, [field](const StoredRecord& s) { return QVariant(s.record.instrument.*field); },
          [field](StoredRecord& s, const QVariant& v) {
            s.record.instrument.*field = v.toInt();
            return true;
          }};
}

Column HashColumn(const char* name, QByteArray StoredRecord::*field) {
  return {name, [field](const StoredRecord& s) { return TextValue(QString::fromUtf8(s.*field)); },
          [field](StoredRecord& s, const QVariant& v) {
            s.*field = v.toString().toUtf8();
            return true;
          }};
}

// A column computed from columns before it in the list, outside the hash:
// read back, it must still be what they give.
Column DerivedColumn(const char* name, std::function<QVariant(const StoredRecord&)> value) {
  return {name, value, [value](StoredRecord& s, const QVariant& v) {
            if (v.toString() != value(s).toString()) s.derivedColumnsMatch = false;
            return true;
          }};
}

const std::vector<Column>& Columns() {
  static const std::vector<Column> columns = {
      {"id", [](const StoredRecord& s) { return TextValue(s.id); },
       [](StoredRecord& s, const QVariant& v) {
         s.id = v.toString();
         return true;
       }},
      TextColumn("computer", &TestRecord::computer),
      {"sequence", [](const StoredRecord& s) { return QVariant(s.sequence); },
       [](StoredRecord& s, const QVariant& v) {
         s.sequence = v.toInt();
         return true;
       }},
      {"local_time",
       [](const StoredRecord& s) { return QVariant(LocalTimeText(s.record.endedAt)); },
       [](StoredRecord& s, const QVariant& v) {
         s.record.endedAt = MomentFromLocalText(v.toString());
         return s.record.endedAt.isValid();
       }},
      // Kept beside the local time for sorting and date ranges; it follows
      // from the local time, so reading takes nothing from it.
      DerivedColumn("utc_time",
                    [](const StoredRecord& s) { return QVariant(UtcTimeText(s.record.endedAt)); }),
      {"kind", [](const StoredRecord& s) { return QVariant(TestKindKey(s.record.kind)); },
       [](StoredRecord& s, const QVariant& v) {
         const std::optional<TestKind> kind = TestKindFromKey(v.toString());
         if (kind) s.record.kind = *kind;
         return kind.has_value();
       }},
      ResultColumn("opacity_tenths", &TestResult::opacityTenths),
      KColumn(),
      ResultColumn("verdict", &TestResult::verdict),
      {"verdict_text",
       [](const StoredRecord& s) {
         return TextValue(s.record.result ? s.record.result->verdictText : QString());
       },
       // A zero setting has no verdict, so its text is empty.
       [](StoredRecord& s, const QVariant& v) {
         if (s.record.result) {
           s.record.result->verdictText = v.toString();
         } else if (!v.toString().isEmpty()) {
           s.derivedColumnsMatch = false;
         }
         return true;
       }},
      InstrumentColumn("instrument_b3", &InstrumentIdentity::b3),
      InstrumentColumn("instrument_b4", &InstrumentIdentity::b4),
      InstrumentColumn("instrument_b5", &InstrumentIdentity::b5),
      TextColumn("port", &TestRecord::port),
      HeaderColumn("org_line1", &TReportHeader::OrgLine1),
      HeaderColumn("org_line2", &TReportHeader::OrgLine2),
      HeaderColumn("vehicle_number", &TReportHeader::VehicleNumber),
      HeaderColumn("make", &TReportHeader::Make),
      HeaderColumn("owner", &TReportHeader::Owner),
      HeaderColumn("extra", &TReportHeader::Extra),
      HeaderColumn("vin", &TReportHeader::Vin),
      HeaderColumn("decision", &TReportHeader::Decision),
      TextColumn("norms_line", &TestRecord::normsLine),
      TextColumn("program_version", &TestRecord::programVersion),
      // Derived from three fields, outside the hash: only the filter reads it.
      DerivedColumn("search_text",
                    [](const StoredRecord& s) {
                      const TReportHeader& h = s.record.header;
                      return TextValue(SearchText(h.VehicleNumber, h.Make, h.Owner));
                    }),
      HashColumn("previous_hash", &StoredRecord::previousHash),
      HashColumn("hash", &StoredRecord::hash),
  };
  return columns;
}

}  // namespace

QString RecordColumnList() {
  QStringList names;
  for (const Column& column : Columns()) names.append(QLatin1String(column.name));
  return names.join(QStringLiteral(", "));
}

QString RecordSelect() {
  return QStringLiteral(
             "SELECT %1, canonical_forms.canonical FROM records"
             " LEFT JOIN canonical_forms ON canonical_forms.record_id = records.id")
      .arg(RecordColumnList());
}

QString RecordPlaceholders() {
  return QStringList(static_cast<int>(Columns().size()), QStringLiteral("?"))
      .join(QStringLiteral(", "));
}

QVariantList RecordValues(const StoredRecord& stored) {
  QVariantList values;
  for (const Column& column : Columns()) values.append(column.value(stored));
  return values;
}

std::optional<StoredRecord> RecordFromRow(const QSqlQuery& query) {
  StoredRecord stored;
  stored.canonical = query.value(static_cast<int>(Columns().size())).toString().toUtf8();
  // The verdict text comes after the result columns, which decide whether
  // there is a result to hold it.
  for (int i = 0; i < static_cast<int>(Columns().size()); ++i) {
    if (!Columns()[i].take(stored, query.value(i))) return std::nullopt;
  }
  return stored;
}

TestRecord WithLatestHeader(const StoredRecord& stored) {
  TestRecord record = stored.record;
  if (stored.amendments.empty()) return record;
  const Amendment& latest = stored.amendments.back().amendment;
  record.header = latest.header;
  record.normsLine = latest.normsLine;
  record.headerCarriedOver = latest.cause == AmendmentCause::CarriedOver;
  return record;
}

// Qt's PostgreSQL and SQLite drivers would bind a null QString as NULL,
// which no text column takes.
QVariant TextValue(const QString& text) {
  return text.isNull() ? QStringLiteral("") : StorableText(text);
}

QString SearchText(const QString& vehicleNumber, const QString& make, const QString& owner) {
  return (vehicleNumber + QLatin1Char('\n') + make + QLatin1Char('\n') + owner).toLower();
}

QVariantList TracePointValues(const QString& recordId, int index, const TracePoint& point) {
  return {recordId, index, point.measurement, point.x, point.opacityTenths};
}

}  // namespace kestrova
