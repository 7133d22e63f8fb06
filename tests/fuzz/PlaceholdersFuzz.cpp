// Fuzz target: placeholder substitution on arbitrary template lines and typed
// values. One pass, one line out per line in, every "#" consumed.
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cstdint>

#include "documents/Placeholders.h"
#include "documents/Windows1251.h"
#include "fuzz/FuzzBytes.h"
#include "fuzz/FuzzCheck.h"

using namespace kestrova;
using kestrova::fuzzing::FuzzBytes;

namespace {

constexpr QChar kMark = u'#';
constexpr size_t kMostValueBytes = 80;
const QString kCodes = QStringLiteral("0123456789ABC");

// A typed value: any characters but line breaks, which a one-line field cannot hold.
QString TypedValue(FuzzBytes& input) {
  const std::vector<uint8_t> run = input.Run(input.Byte() % kMostValueBytes);
  QString value = DecodeWindows1251(QByteArrayView(run.data(), static_cast<qsizetype>(run.size())));
  value.remove(QLatin1Char('\r'));
  value.remove(QLatin1Char('\n'));
  return value;
}

TReportInputs Inputs(FuzzBytes& input) {
  TReportInputs inputs;
  TReportHeader& h = inputs.Header;
  for (QString* field : {&h.OrgLine1, &h.OrgLine2, &h.VehicleNumber, &h.Make, &h.Owner, &h.Extra,
                         &h.Vin, &h.Decision, &inputs.NormsFieldText}) {
    *field = TypedValue(input);
  }
  inputs.Results = {input.Int32(), input.Byte() % 4, input.Int32(), input.Byte() % 3};
  inputs.NormsInReport = (input.Byte() & 1) != 0;
  inputs.Moment = QDateTime::fromSecsSinceEpoch(static_cast<uint32_t>(input.Int32()));
  return inputs;
}

// The longest text any code stands for, and the most marks any value holds.
struct ValueBounds {
  qsizetype length = 0;
  qsizetype marks = 0;
};

ValueBounds Bounds(const TReportInputs& inputs) {
  ValueBounds bounds;
  for (QChar code : kCodes) {
    QStringList line = {QString(kMark) + code};
    SubstitutePlaceholders(line, inputs);
    bounds.length = std::max(bounds.length, line[0].size());
    bounds.marks = std::max(bounds.marks, line[0].count(kMark));
  }
  return bounds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes input(data, size);
  const TReportInputs inputs = Inputs(input);
  const std::vector<uint8_t> rest = input.Rest();
  const QStringList lines =
      DecodeWindows1251(QByteArrayView(rest.data(), static_cast<qsizetype>(rest.size())))
          .split(QLatin1Char('\n'));

  QStringList report = lines;
  SubstitutePlaceholders(report, inputs);

  const ValueBounds bounds = Bounds(inputs);
  FUZZ_CHECK(report.size() == lines.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const qsizetype placeholders = lines[i].count(kMark);
    if (placeholders == 0) {
      FUZZ_CHECK(report[i] == lines[i]);
      continue;
    }
    FUZZ_CHECK(!report[i].contains(QLatin1Char('\n')));
    FUZZ_CHECK(report[i].size() <= lines[i].size() - placeholders + placeholders * bounds.length);
    // A mark in the output can only have come in with a value: values are
    // never substituted again.
    FUZZ_CHECK(report[i].count(kMark) <= placeholders * bounds.marks);
  }
  return 0;
}
