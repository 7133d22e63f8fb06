// The kind words and texts, K as shown, and this computer's name.
#include "archive/TestRecord.h"

#include <QSysInfo>

#include "documents/OpacityToK.h"

namespace kestrova {
namespace {

struct KindNames {
  TestKind kind;
  const char* key;
  const char* text;  // UTF-8
};

constexpr KindNames kKindNames[] = {
    {TestKind::ZeroSetting, "zero-setting", "Установка нуля"},
    {TestKind::FreeAcceleration, "free-acceleration", "Свободное ускорение"},
    {TestKind::MaxSpeed, "max-speed", "Максимальные обороты"},
};

const KindNames& NamesOf(TestKind kind) {
  for (const KindNames& names : kKindNames) {
    if (names.kind == kind) return names;
  }
  return kKindNames[0];
}

}  // namespace

QString TestKindKey(TestKind kind) { return QString::fromLatin1(NamesOf(kind).key); }

std::optional<TestKind> TestKindFromKey(const QString& key) {
  for (const KindNames& names : kKindNames) {
    if (key == QLatin1String(names.key)) return names.kind;
  }
  return std::nullopt;
}

QString TestKindText(TestKind kind) { return QString::fromUtf8(NamesOf(kind).text); }

QString VerdictWord(const TestResult& result) {
  if (result.verdict == 0) return QStringLiteral("действителен");
  const QString reason = result.verdictText.trimmed();
  return reason.isEmpty() ? QStringLiteral("код %1").arg(result.verdict) : reason;
}

std::optional<int> ShownKThousandths(int opacityTenths) {
  if (!HasK(opacityTenths / 10.0)) return std::nullopt;
  // The display formats K with three decimals; reading those digits back
  // keeps the archive's figure equal to the shown one even where a product
  // with 1000 would round the other way.
  const double k = OpacityToK(opacityTenths / 10.0);
  return QString::number(k, 'f', 3).remove(QLatin1Char('.')).toInt();
}

QString ThisComputer() { return QSysInfo::machineHostName(); }

}  // namespace kestrova
