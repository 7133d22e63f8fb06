// One line per field, so an auditor can read the form and rebuild it with a
// few lines of script; the escaping keeps every value on its own line.
#include "archive/CanonicalForm.h"

#include <QCryptographicHash>

#include "archive/RecordTimes.h"

namespace kestrova {
namespace {

// These words are hashed with everything else: changing one gives every form built afterwards a
// different hash, and they keep a record's form distinct from an amendment's.
constexpr char kFormat[] = "kestrova-archive-1";
constexpr char kAmendmentFormat[] = "kestrova-amendment-1";

// Empty when the test has no result. For a field that is itself optional, the return value is an
// optional inside an optional, which the caller flattens with value_or.
template <typename Field>
std::optional<Field> ResultField(const TestRecord& record, Field TestResult::*field) {
  if (!record.result) return std::nullopt;
  return (*record.result).*field;
}

// Both forms share these lines, so adding, renaming or reordering one changes the hashes of
// records and amendments alike.
void AddHeader(CanonicalLines& lines, const TReportHeader& header) {
  lines.Add("org_line1", header.OrgLine1);
  lines.Add("org_line2", header.OrgLine2);
  lines.Add("vehicle_number", header.VehicleNumber);
  lines.Add("make", header.Make);
  lines.Add("owner", header.Owner);
  lines.Add("extra", header.Extra);
  lines.Add("vin", header.Vin);
  lines.Add("decision", header.Decision);
}

// The backslash is doubled first; done last, it would also double those the line breaks have just
// brought in. A real line break becomes \n, while a typed backslash and n become \\n, so the two
// stay distinguishable.
QByteArray Escaped(const QString& value) {
  QByteArray text = value.toUtf8();
  text.replace('\\', "\\\\");
  text.replace('\n', "\\n");
  text.replace('\r', "\\r");
  return text;
}

}  // namespace

// The bytes go in unescaped, so a line break in them would start a false line; text belongs in the
// QString overload, which escapes it and then calls this one.
void CanonicalLines::Add(const char* key, const QByteArray& value) {
  text_ += key;
  text_ += '=';
  text_ += value;
  text_ += '\n';
}

void CanonicalLines::Add(const char* key, const QString& value) {
  Add(key, Escaped(StorableText(value)));
}

void CanonicalLines::Add(const char* key, int value) { Add(key, QByteArray::number(value)); }

// Zero and absence stay apart: 0 gives "key=0", no number gives "key=".
void CanonicalLines::Add(const char* key, const std::optional<int>& value) {
  Add(key, value ? QByteArray::number(*value) : QByteArray());
}

QString StorableText(const QString& text) {
  QString storable = text;
  for (qsizetype i = 0; i < storable.size(); ++i) {
    const QChar c = storable.at(i);
    // Of two high surrogates followed by a low one, the first fails this test and is replaced, and
    // the other two are kept as a pair. Each replacement is one unit for one, so the length and
    // the index stay valid.
    if (c.isHighSurrogate() && i + 1 < storable.size() && storable.at(i + 1).isLowSurrogate()) {
      ++i;  // a whole pair: a character beyond the first 65536, kept
      continue;
    }
    if (c.isNull() || c.isSurrogate()) storable[i] = QChar::ReplacementCharacter;
  }
  return storable;
}

namespace {

void MakeStorable(TReportHeader& header) {
  for (QString* text : {&header.OrgLine1, &header.OrgLine2, &header.VehicleNumber, &header.Make,
                        &header.Owner, &header.Extra, &header.Vin, &header.Decision}) {
    *text = StorableText(*text);
  }
}

}  // namespace

TestRecord StorableRecord(const TestRecord& record) {
  TestRecord storable = record;
  MakeStorable(storable.header);
  for (QString* text :
       {&storable.port, &storable.normsLine, &storable.programVersion, &storable.computer}) {
    *text = StorableText(*text);
  }
  // Without a result there is no verdict text to clean, and the result stays absent.
  if (storable.result) storable.result->verdictText = StorableText(storable.result->verdictText);
  return storable;
}

Amendment StorableAmendment(const Amendment& amendment) {
  Amendment storable = amendment;
  MakeStorable(storable.header);
  for (QString* text : {&storable.normsLine, &storable.programVersion, &storable.computer}) {
    *text = StorableText(*text);
  }
  return storable;
}

// A test without a result still gets its four result lines, with empty values. The id and sequence
// are passed in because they are not taken from the record.
QByteArray CanonicalForm(const QString& id, int sequence, const TestRecord& record) {
  CanonicalLines lines;
  lines.Add("format", QByteArray(kFormat));
  lines.Add("id", id);
  lines.Add("computer", record.computer);
  lines.Add("sequence", sequence);
  lines.Add("local_time", LocalTimeText(record.endedAt));
  lines.Add("utc_time", UtcTimeText(record.endedAt));
  lines.Add("kind", TestKindKey(record.kind));
  lines.Add("opacity_tenths", ResultField(record, &TestResult::opacityTenths));
  lines.Add("k_thousandths", ResultField(record, &TestResult::kThousandths).value_or(std::nullopt));
  lines.Add("verdict", ResultField(record, &TestResult::verdict));
  lines.Add("verdict_text", ResultField(record, &TestResult::verdictText).value_or(QString()));
  lines.Add("instrument_b3", record.instrument.b3);
  lines.Add("instrument_b4", record.instrument.b4);
  lines.Add("instrument_b5", record.instrument.b5);
  lines.Add("port", record.port);
  AddHeader(lines, record.header);
  lines.Add("norms_line", record.normsLine);
  lines.Add("program_version", record.programVersion);
  // Points keep the record's order and repeat one key: measurement 1, x 20 and 305 tenths give
  // "point=1,20,305". A record without points ends at program_version.
  for (const TracePoint& point : record.tracePoints) {
    lines.Add("point", QByteArray::number(point.measurement) + ',' + QByteArray::number(point.x) +
                           ',' + QByteArray::number(point.opacityTenths));
  }
  return lines.Text();
}

// Since recordHash is part of the hashed text, the amendment is bound to the record's content as
// well as to its id.
QByteArray AmendmentCanonicalForm(const QString& id, int sequence, const QByteArray& recordHash,
                                  const Amendment& amendment) {
  CanonicalLines lines;
  lines.Add("format", QByteArray(kAmendmentFormat));
  lines.Add("id", id);
  lines.Add("record_id", amendment.recordId);
  lines.Add("record_hash", recordHash);
  lines.Add("computer", amendment.computer);
  lines.Add("sequence", sequence);
  lines.Add("local_time", LocalTimeText(amendment.madeAt));
  lines.Add("utc_time", UtcTimeText(amendment.madeAt));
  lines.Add("cause", AmendmentCauseKey(amendment.cause));
  AddHeader(lines, amendment.header);
  lines.Add("norms_line", amendment.normsLine);
  lines.Add("program_version", amendment.programVersion);
  return lines.Text();
}

// The previous hash goes in as its hex text, not as raw bytes. A first record thus hashes 64
// zeros, a line feed and its form; changing an early record changes its hash and, through it, each
// later one in the chain.
QByteArray ChainHash(const QByteArray& previousHash, const QByteArray& canonical) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(previousHash);
  hash.addData(QByteArrayView("\n"));
  hash.addData(canonical);
  return hash.result().toHex();
}

}  // namespace kestrova
