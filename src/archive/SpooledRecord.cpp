// The spool is ours alone and short-lived, so JSON's convenience wins over a
// hand-made form; what an auditor reads is the canonical form in the database.
#include "archive/SpooledRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "archive/RecordTimes.h"

namespace kestrova {
namespace {

// Both the writer and the reader of amendments use this word, and files already waiting on disk
// carry it: after a change here neither reader would accept them.
const QString kAmendmentType = QStringLiteral("amendment");

// The object of a whole file, and whether it parsed.
std::optional<QJsonObject> ObjectOf(const QByteArray& bytes) {
  // An empty or cut-off file ends in a parse error, while a file holding just an array parses and
  // is turned away by isObject().
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  return document.object();
}

// A result without a K still gets its kThousandths key, as null. The key must not be left out: a
// missing one reads as Undefined, which isNull() does not match, and would come back as a K of 0.
QJsonObject ResultJson(const TestResult& result) {
  return {{"opacityTenths", result.opacityTenths},
          {"kThousandths", result.kThousandths ? QJsonValue(*result.kThousandths) : QJsonValue()},
          {"verdict", result.verdict},
          {"verdictText", result.verdictText}};
}

TestResult ResultFromJson(const QJsonObject& json) {
  const QJsonValue k = json["kThousandths"];
  return {json["opacityTenths"].toInt(), k.isNull() ? std::nullopt : std::optional<int>(k.toInt()),
          json["verdict"].toInt(), json["verdictText"].toString()};
}

// Records and amendments share this form. A field added here needs its line in HeaderFromJson
// under the same key, since a key missing there raises no error and just leaves the text empty.
QJsonObject HeaderJson(const TReportHeader& header) {
  return {{"orgLine1", header.OrgLine1},
          {"orgLine2", header.OrgLine2},
          {"vehicleNumber", header.VehicleNumber},
          {"make", header.Make},
          {"owner", header.Owner},
          {"extra", header.Extra},
          {"vin", header.Vin},
          {"decision", header.Decision}};
}

TReportHeader HeaderFromJson(const QJsonObject& json) {
  TReportHeader header;
  header.OrgLine1 = json["orgLine1"].toString();
  header.OrgLine2 = json["orgLine2"].toString();
  header.VehicleNumber = json["vehicleNumber"].toString();
  header.Make = json["make"].toString();
  header.Owner = json["owner"].toString();
  header.Extra = json["extra"].toString();
  header.Vin = json["vin"].toString();
  header.Decision = json["decision"].toString();
  return header;
}

QJsonArray PointsJson(const std::vector<TracePoint>& points) {
  QJsonArray json;
  for (const TracePoint& point : points) {
    // The place in the inner array is the only name a number has: measurement 2, x 40 and 125
    // tenths become [2,40,125], and PointsFromJson reads them back by the same places.
    json.append(QJsonArray{point.measurement, point.x, point.opacityTenths});
  }
  return json;
}

std::vector<TracePoint> PointsFromJson(const QJsonArray& json) {
  std::vector<TracePoint> points;
  points.reserve(json.size());
  for (const QJsonValue& value : json) {
    const QJsonArray point = value.toArray();
    // An entry that is too short or not an array does not fail the file: at() gives Undefined past
    // the end and toInt() makes it 0, so [2,40] reads as 2, 40, 0.
    points.push_back({point.at(0).toInt(), point.at(1).toInt(), point.at(2).toInt()});
  }
  return points;
}

}  // namespace

QByteArray SpoolFileBytes(const SpooledRecord& spooled) {
  const TestRecord& record = spooled.record;
  QJsonObject json{
      {"id", spooled.id},
      {"kind", TestKindKey(record.kind)},
      {"endedAt", LocalTimeText(record.endedAt)},
      {"instrument", QJsonArray{record.instrument.b3, record.instrument.b4, record.instrument.b5}},
      {"port", record.port},
      {"header", HeaderJson(record.header)},
      {"headerCarriedOver", record.headerCarriedOver},
      {"normsLine", record.normsLine},
      {"tracePoints", PointsJson(record.tracePoints)},
      {"programVersion", record.programVersion},
      {"computer", record.computer},
  };
  // A missing key stands for a record without a result, which differs from a result whose K is
  // null.
  if (record.result) json["result"] = ResultJson(*record.result);
  return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<SpooledRecord> SpooledRecordFromBytes(const QByteArray& bytes) {
  const std::optional<QJsonObject> object = ObjectOf(bytes);
  // The mere presence of a type is enough to refuse, whatever its value, so an amendment is never
  // taken for a record with most of its fields empty.
  if (!object || object->contains("type")) return std::nullopt;
  const QJsonObject& json = *object;
  const std::optional<TestKind> kind = TestKindFromKey(json["kind"].toString());
  const QDateTime endedAt = MomentFromLocalText(json["endedAt"].toString());
  const QString id = json["id"].toString();
  // Kind, end time and id are the required fields. The others fall back to empty text, 0 or false
  // when their key is missing or of another JSON type.
  if (!kind || !endedAt.isValid() || id.isEmpty()) return std::nullopt;
  SpooledRecord spooled{id, {}};
  TestRecord& record = spooled.record;
  record.kind = *kind;
  record.endedAt = endedAt;
  // Without the contains() check a record that has no result would gain one made of zeros, because
  // toObject() turns a missing value into an empty object.
  if (json.contains("result")) record.result = ResultFromJson(json["result"].toObject());
  const QJsonArray instrument = json["instrument"].toArray();
  record.instrument = {instrument.at(0).toInt(), instrument.at(1).toInt(),
                       instrument.at(2).toInt()};
  record.port = json["port"].toString();
  record.header = HeaderFromJson(json["header"].toObject());
  record.headerCarriedOver = json["headerCarriedOver"].toBool();
  record.normsLine = json["normsLine"].toString();
  record.tracePoints = PointsFromJson(json["tracePoints"].toArray());
  record.programVersion = json["programVersion"].toString();
  record.computer = json["computer"].toString();
  return spooled;
}

// Two ids go in: the amendment's own, which the spool and the archive know it by, and recordId,
// the record it amends. The cause is stored as its text key, which AmendmentCauseFromKey must keep
// recognising while files wait.
QByteArray SpoolFileBytes(const SpooledAmendment& spooled) {
  const Amendment& amendment = spooled.amendment;
  const QJsonObject json{
      {"type", kAmendmentType},
      {"id", spooled.id},
      {"recordId", amendment.recordId},
      {"madeAt", LocalTimeText(amendment.madeAt)},
      {"cause", AmendmentCauseKey(amendment.cause)},
      {"header", HeaderJson(amendment.header)},
      {"normsLine", amendment.normsLine},
      {"programVersion", amendment.programVersion},
      {"computer", amendment.computer},
  };
  return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<SpooledAmendment> SpooledAmendmentFromBytes(const QByteArray& bytes) {
  const std::optional<QJsonObject> object = ObjectOf(bytes);
  // A record has no type, so its text here is empty and differs from the word: no file is accepted
  // by both readers.
  if (!object || (*object)["type"].toString() != kAmendmentType) return std::nullopt;
  const QJsonObject& json = *object;
  const std::optional<AmendmentCause> cause = AmendmentCauseFromKey(json["cause"].toString());
  SpooledAmendment spooled{json["id"].toString(), {}};
  Amendment& amendment = spooled.amendment;
  amendment.recordId = json["recordId"].toString();
  amendment.madeAt = MomentFromLocalText(json["madeAt"].toString());
  // The half-filled amendment is dropped unless cause, time and both ids are there; only past this
  // check may cause be dereferenced.
  if (!cause || !amendment.madeAt.isValid() || spooled.id.isEmpty() ||
      amendment.recordId.isEmpty()) {
    return std::nullopt;
  }
  amendment.cause = *cause;
  amendment.header = HeaderFromJson(json["header"].toObject());
  amendment.normsLine = json["normsLine"].toString();
  amendment.programVersion = json["programVersion"].toString();
  amendment.computer = json["computer"].toString();
  return spooled;
}

}  // namespace kestrova
