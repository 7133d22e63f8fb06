// The placeholder table and the single-pass substitution. The template language
// has no escape: a "#" always takes the character after it.
#include "documents/Placeholders.h"

#include "documents/Regional.h"

namespace kestrova {
namespace {

// Fills report lines in place: SubstitutePlaceholders rewrites each list entry through
// SubstituteLine, which copies plain characters and asks PlaceholderValue for the text behind a
// code. Inserted text goes into a separate output string that the scan never reads, so one value
// cannot trigger another.
constexpr QChar kPlaceholderMark = u'#';
const QString kNormsPrefix = QStringLiteral("Нормы:   ");

// Codes are compared as exact UTF-16 units, so a Cyrillic letter that looks like A, B or C falls
// to the default and yields nothing.
QString PlaceholderValue(QChar code, const TReportInputs& inputs) {
  const TReportHeader& header = inputs.Header;
  const TTestResults& results = inputs.Results;
  switch (code.unicode()) {
    case u'0':
      return FreeAccelResultText(results.FreeAccelResult, results.FreeAccelVerdict);
    case u'1':
      return header.OrgLine1;
    case u'2':
      return header.OrgLine2;
    case u'3':
      return header.VehicleNumber;
    case u'4':
      return header.Make;
    case u'5':
      return header.Owner;
    case u'6':
      return header.Extra;
    case u'7':
      return FormatShortDate(inputs.Moment.date());
    case u'8':
      return FormatLongTime(inputs.Moment.time());
    case u'9':
      return header.Decision;
    case u'A':
      return MaxSpeedResultText(results.MaxSpeedResult, results.MaxSpeedVerdict);
    case u'B':
      return header.Vin;
    case u'C':
      // The label is part of the value, so it disappears together with the norms when the flag is
      // off.
      return inputs.NormsInReport ? kNormsPrefix + inputs.NormsFieldText : QString();
    default:
      return QString();
  }
}

QString SubstituteLine(const QString& line, const TReportInputs& inputs) {
  QString output;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i] != kPlaceholderMark) {
      output.append(line[i]);
      continue;
    }
    // A "#" at the very end has no code and yields nothing.
    if (i + 1 < line.size()) output.append(PlaceholderValue(line[i + 1], inputs));
    // Steps over the code as well: in "##1" the second "#" is used up as an unknown code and the 1
    // is copied as plain text.
    ++i;
  }
  return output;
}

}  // namespace

void SubstitutePlaceholders(QStringList& reportLines, const TReportInputs& inputs) {
  for (QString& line : reportLines) line = SubstituteLine(line, inputs);
}

}  // namespace kestrova
