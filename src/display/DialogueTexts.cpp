// The operator's sentences for what the dialogue reports, in one place.
#include "display/DialogueTexts.h"

namespace kestrova {

namespace {

// b5 carries the version as two hexadecimal digits: major high, minor low.
constexpr int kVersionDigitBase = 16;

}  // namespace

QString PortLine(int32_t portNumber, bool opened) {
  if (!opened) return QStringLiteral("Не подключен");
  return QStringLiteral("Порт:  COM") + QString::number(portNumber);
}

QString IdentificationLine(int32_t portNumber, uint8_t b3, uint8_t b4, uint8_t b5) {
  return PortLine(portNumber, true) + QStringLiteral("  Ветрокс Д ") + QString::number(b3) +
         QStringLiteral(" - ") + QString::number(b4) + QStringLiteral(" верс: ") +
         QString::number(b5 / kVersionDigitBase) + QLatin1Char('.') +
         QString::number(b5 % kVersionDigitBase);
}

QString NotFoundMessage() {
  return QStringLiteral(
      "Устройство не обнаружено! Присоедините кабель,включите устройство и нажмите кнопку "
      "\"Связь\"");
}

QString PortsDeniedText(const QStringList& devices) {
  return QStringLiteral(
             "Нет прав на порт %1: пользователь должен входить в группу dialout "
             "(команда — в README)")
      .arg(devices.join(QStringLiteral(", ")));
}

QString LinkLostText() { return QStringLiteral("СВЯЗЬ ПРЕРВАНА."); }

QString OverflowMessage() { return QStringLiteral("Буфер переполнен"); }

}  // namespace kestrova
