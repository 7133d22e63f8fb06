// The vehicle number and the owner are typed by the operator; before they go
// into a file name, everything that would change the folder or that a file
// system refuses is made harmless.
#include "documents/ProposedFileName.h"

#include <algorithm>

namespace kestrova {
namespace {

constexpr QChar kSafeCharacter = u'_';
constexpr QChar kPartSeparator = u'_';
const QString kRefusedCharacters = QStringLiteral("/\\:*?\"<>|");

bool IsUnsafe(QChar c) {
  return kRefusedCharacters.contains(c) || c.category() == QChar::Other_Control;
}

QString SafeNamePart(const QString& typed) {
  QString part = TrimBlanksAndControls(typed);
  const bool onlyDots =
      !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c == u'.'; });
  for (QChar& c : part) {
    if (onlyDots || IsUnsafe(c)) c = kSafeCharacter;
  }
  if (!part.isEmpty()) part.append(kPartSeparator);
  return part;
}

// Digits as they are, never the locale's own digit shapes.
QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

QString ProposedFileName(const TReportHeader& header, const QDateTime& now) {
  const QDate date = now.date();
  const QTime time = now.time();
  return SafeNamePart(header.VehicleNumber) + SafeNamePart(header.Owner) + TwoDigits(date.month()) +
         u'-' + TwoDigits(date.day()) + kPartSeparator + TwoDigits(time.hour()) + u'-' +
         TwoDigits(time.minute());
}

}  // namespace kestrova
