// One line per field, so an auditor can read the form and rebuild it with a
// few lines of script; the escaping keeps every value on its own line.
#include "archive/CanonicalForm.h"

#include <QCryptographicHash>

#include "archive/RecordTimes.h"

namespace kestrova {
namespace {

// The value of the form's first line. It is hashed with the rest, so another word here would
// change the hash computed for any record.
constexpr char kFormat[] = "kestrova-archive-1";

QByteArray Escaped(const QString& value) {
  QByteArray text = StorableText(value).toUtf8();
  // Backslashes go first: done last, this step would double the ones that the line-break escapes
  // bring in. A backslash followed by a line break becomes three backslashes and an "n", which
  // reads back in one way only.
  text.replace('\\', "\\\\");
  text.replace('\n', "\\n");
  text.replace('\r', "\\r");
  return text;
}

// Gathers the lines in the order of the Add calls. Text given as QString is escaped; a QByteArray
// is written as it is, so it must not hold a line break.
class Lines {
 public:
  void Add(const char* key, const QByteArray& value) {
    text_ += key;
    text_ += '=';
    text_ += value;
    text_ += '\n';
  }
  void Add(const char* key, const QString& value) { Add(key, Escaped(value)); }
  void Add(const char* key, int value) { Add(key, QByteArray::number(value)); }
  // A zero setting has no result: its result lines are there, empty.
  void Add(const char* key, const std::optional<int>& value) {
    Add(key, value ? QByteArray::number(*value) : QByteArray());
  }
  QByteArray Text() const { return text_; }

 private:
  QByteArray text_;
};

// Reads one member of the result through a member pointer, or gives nothing when the record has no
// result, so the caller need not test for a zero setting at each field.
template <typename Field>
std::optional<Field> ResultField(const TestRecord& record, Field TestResult::*field) {
  if (!record.result) return std::nullopt;
  return (*record.result).*field;
}

}  // namespace

QString StorableText(const QString& text) {
  QString storable = text;
  return storable.replace(QChar(u'\0'), QChar::ReplacementCharacter);
}

// The order, the keys and the empty lines are all part of what is hashed: moving, renaming or
// dropping one changes the hash of a record whose data is the same.
QByteArray CanonicalForm(const QString& id, int sequence, const TestRecord& record) {
  const TReportHeader& header = record.header;
  Lines lines;
  lines.Add("format", QByteArray(kFormat));
  lines.Add("id", id);
  lines.Add("computer", record.computer);
  lines.Add("sequence", sequence);
  lines.Add("local_time", LocalTimeText(record.endedAt));
  lines.Add("utc_time", UtcTimeText(record.endedAt));
  lines.Add("kind", TestKindKey(record.kind));
  lines.Add("opacity_tenths", ResultField(record, &TestResult::opacityTenths));
  // This field is itself optional, so ResultField gives an optional inside an optional. Flattened
  // here, a result without K and a record without a result both leave the value empty.
  lines.Add("k_thousandths", ResultField(record, &TestResult::kThousandths).value_or(std::nullopt));
  lines.Add("verdict", ResultField(record, &TestResult::verdict));
  lines.Add("verdict_text", ResultField(record, &TestResult::verdictText).value_or(QString()));
  lines.Add("instrument_b3", record.instrument.b3);
  lines.Add("instrument_b4", record.instrument.b4);
  lines.Add("instrument_b5", record.instrument.b5);
  lines.Add("port", record.port);
  lines.Add("org_line1", header.OrgLine1);
  lines.Add("org_line2", header.OrgLine2);
  lines.Add("vehicle_number", header.VehicleNumber);
  lines.Add("make", header.Make);
  lines.Add("owner", header.Owner);
  lines.Add("extra", header.Extra);
  lines.Add("vin", header.Vin);
  lines.Add("decision", header.Decision);
  lines.Add("norms_line", record.normsLine);
  lines.Add("program_version", record.programVersion);
  // One line per point, in the order of the trace: measurement 1, x 20 and 153 tenths give
  // "point=1,20,153". A record without points adds no line.
  for (const TracePoint& point : record.tracePoints) {
    lines.Add("point", QByteArray::number(point.measurement) + ',' + QByteArray::number(point.x) +
                           ',' + QByteArray::number(point.opacityTenths));
  }
  return lines.Text();
}

// Because the previous hash goes in first, a change to one record changes its own hash and,
// through it, the hashes computed for the records after it.
QByteArray ChainHash(const QByteArray& previousHash, const QByteArray& canonical) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(previousHash);
  hash.addData(QByteArrayView("\n"));
  hash.addData(canonical);
  return hash.result().toHex();
}

}  // namespace kestrova
