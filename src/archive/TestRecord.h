// One archived test as plain data, filled by the window side when a test or a
// zero setting has ended: what was shown, the report data, every trace point.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "documents/ReportHeader.h"

namespace kestrova {

enum class TestKind { ZeroSetting, FreeAcceleration, MaxSpeed };

// The kind as the archive stores it ("zero-setting", "free-acceleration",
// "max-speed"): fixed words that never change with the interface language.
QString TestKindKey(TestKind kind);
std::optional<TestKind> TestKindFromKey(const QString& key);

// The kind as the archive window and its CSV export name it.
QString TestKindText(TestKind kind);

// The instrument's averaged result and verdict, as the operator saw them.
struct TestResult {
  int opacityTenths = 0;  // N in tenths of a percent, as the instrument returned it
  // K in thousandths of m-1, the three decimals shown; none from 100 % on,
  // where the result line shows the overflow mark instead of a number.
  std::optional<int> kThousandths;
  int verdict = 0;      // the instrument's verdict code
  QString verdictText;  // the text shown for it
};

// The result's verdict in a word for the archive's table and its CSV file:
// "действителен" for a valid result, else the text shown for the verdict, or
// its number where the program had no text for it.
QString VerdictWord(const TestResult& result);

// K as shown for a result: the thousandths of the value the display rounds to
// three decimals, taken from the same decimal rounding, not recomputed apart;
// none where the display shows the overflow mark.
std::optional<int> ShownKThousandths(int opacityTenths);

// The instrument's identification reply bytes b3, b4 and b5.
struct InstrumentIdentity {
  int b3 = 0;
  int b4 = 0;
  int b5 = 0;
};

// One point of a measurement's trace: the raw opacity, so the chart can be
// drawn again in N or in K.
struct TracePoint {
  int measurement = 1;  // 1 to 6; the maximum-speed test has only 1
  int x = 0;            // the trace tick counter
  int opacityTenths = 0;
};

struct TestRecord {
  TestKind kind = TestKind::ZeroSetting;
  // When the result was shown, with the computer's offset from UTC at that
  // moment; the archive keeps it to the second.
  QDateTime endedAt;
  // None for a zero setting, which the archive keeps as an event.
  std::optional<TestResult> result;
  InstrumentIdentity instrument;
  QString port;
  TReportHeader header;
  // Nobody confirmed "Оформление данных" since the test before ended (or
  // the results were erased): the header is the one left over from it. The
  // archive says so beside the record, and counts the header as unknown
  // until an amendment confirms one. Records of older programs say nothing,
  // and count as their own.
  bool headerCarriedOver = false;
  QString normsLine;
  // In the order they were drawn.
  std::vector<TracePoint> tracePoints;
  QString programVersion;
  // The computer's name; each computer (lane) keeps its own chain of records.
  QString computer;
};

// This computer's name, the lane its records are chained in.
QString ThisComputer();

}  // namespace kestrova
