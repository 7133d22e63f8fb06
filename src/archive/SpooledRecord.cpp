// The spool is ours alone and short-lived, so JSON's convenience wins over a
// hand-made form; what an auditor reads is the canonical form in the database.
#include "archive/SpooledRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "archive/RecordTimes.h"

namespace kestrova {
namespace {

// A result without K gets an explicit null, so reading it back cannot confuse it with a K of 0.
QJsonObject ResultJson(const TestResult& result) {
  return {{"opacityTenths", result.opacityTenths},
          {"kThousandths", result.kThousandths ? QJsonValue(*result.kThousandths) : QJsonValue()},
          {"verdict", result.verdict},
          {"verdictText", result.verdictText}};
}

TestResult ResultFromJson(const QJsonObject& json) {
  // The key has to be present: a missing one gives an undefined value, for which isNull() is
  // false, and K would read as 0 instead of absent.
  const QJsonValue k = json["kThousandths"];
  return {json["opacityTenths"].toInt(), k.isNull() ? std::nullopt : std::optional<int>(k.toInt()),
          json["verdict"].toInt(), json["verdictText"].toString()};
}

// The keys must match those in HeaderFromJson letter for letter; a key that differs there reads as
// empty text, with no error.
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

// Each point is an array of three numbers without keys, told apart by place alone: measurement 2,
// x 15 and 304 tenths become [2,15,304]. PointsFromJson relies on this order.
QJsonArray PointsJson(const std::vector<TracePoint>& points) {
  QJsonArray json;
  for (const TracePoint& point : points) {
    json.append(QJsonArray{point.measurement, point.x, point.opacityTenths});
  }
  return json;
}

std::vector<TracePoint> PointsFromJson(const QJsonArray& json) {
  std::vector<TracePoint> points;
  points.reserve(json.size());
  for (const QJsonValue& value : json) {
    const QJsonArray point = value.toArray();
    // A place past the end of the array reads as 0, so [2,15] gives the point 2, 15, 0 and the
    // number of points stays the same.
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
      {"normsLine", record.normsLine},
      {"tracePoints", PointsJson(record.tracePoints)},
      {"programVersion", record.programVersion},
      {"computer", record.computer},
  };
  // Without a result the key is left out altogether, and SpooledRecordFromBytes tells the two
  // cases apart by its presence.
  if (record.result) json["result"] = ResultJson(*record.result);
  return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<SpooledRecord> SpooledRecordFromBytes(const QByteArray& bytes) {
  QJsonParseError error{};
  // Bytes that do not parse give an empty object, so the look-ups below are harmless and one check
  // after them covers every refusal.
  const QJsonObject json = QJsonDocument::fromJson(bytes, &error).object();
  const std::optional<TestKind> kind = TestKindFromKey(json["kind"].toString());
  const QDateTime endedAt = MomentFromLocalText(json["endedAt"].toString());
  const QString id = json["id"].toString();
  // Valid JSON that is not an object, such as [], parses without an error but has no id, so it is
  // refused here too. Spool::Read reports a refusal as Damaged. The fields read after this check
  // are not required: a missing text comes back empty and a missing number as 0.
  if (error.error != QJsonParseError::NoError || !kind || !endedAt.isValid() || id.isEmpty()) {
    return std::nullopt;
  }
  SpooledRecord spooled{id, {}};
  TestRecord& record = spooled.record;
  record.kind = *kind;
  record.endedAt = endedAt;
  if (json.contains("result")) record.result = ResultFromJson(json["result"].toObject());
  const QJsonArray instrument = json["instrument"].toArray();
  record.instrument = {instrument.at(0).toInt(), instrument.at(1).toInt(),
                       instrument.at(2).toInt()};
  record.port = json["port"].toString();
  record.header = HeaderFromJson(json["header"].toObject());
  record.normsLine = json["normsLine"].toString();
  record.tracePoints = PointsFromJson(json["tracePoints"].toArray());
  record.programVersion = json["programVersion"].toString();
  record.computer = json["computer"].toString();
  return spooled;
}

}  // namespace kestrova
