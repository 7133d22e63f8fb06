// The operator's sentences about the test archive.
#include "archivewindows/ArchiveTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "documents/Regional.h"

namespace kestrova {
namespace {

// Makes the sentences about the archive that the windows show: refused records, records at risk,
// files set aside and the outcome of a check. The functions only format what they are given and
// keep no state, so they can be called in any order. For a check, VerificationMessage picks the
// outcome, Checked gives the totals over all computers, using Count to add up whichever int field
// it is pointed at, and FaultText writes one line for each fault.
int Count(const Verification& verification, int LaneVerification::*count) {
  int total = 0;
  for (const LaneVerification& lane : verification.lanes) total += lane.*count;
  return total;
}

// Begins with a small letter, to stand in the middle of a sentence. Two computers with 120 and 80
// records and 3 amendments in all give "проверено записей: 200, поправок к ним: 3"; with no
// amendments the second part is left out.
QString Checked(const Verification& verification) {
  const int amendments = Count(verification, &LaneVerification::amendments);
  const QString records =
      QStringLiteral("проверено записей: %1").arg(Count(verification, &LaneVerification::records));
  return amendments == 0 ? records
                         : records + QStringLiteral(", поправок к ним: %1").arg(amendments);
}

QString FaultText(const LaneVerification& lane, const FaultyRecord& fault, const char* what) {
  // Each arg call fills the lowest places still open: computer and what take %1 and %2, the
  // sequence %3, then date, time and vehicle %4 to %6. The order of the calls must follow the
  // order of the places.
  const QString which = QStringLiteral("Компьютер %1, %2 № %3 от %4 %5, автомобиль «%6»")
                            .arg(lane.computer, QString::fromUtf8(what))
                            .arg(fault.sequence)
                            .arg(FormatShortDate(fault.endedAt.date()),
                                 FormatLongTime(fault.endedAt.time()), fault.vehicleNumber);
  // Every fault other than ContentChanged gets the chain text, so a new RecordFault value needs
  // its own branch.
  const QString why =
      fault.fault == RecordFault::ContentChanged
          ? QStringLiteral("содержимое изменено после записи.")
          : QStringLiteral("нарушена цепочка: запись перед ней удалена, вставлена или изменена.");
  return which + QStringLiteral(": ") + why;
}

}  // namespace

// Takes the path of the file but shows only its folder: on Windows "D:/spool/7.json" is shown as
// "D:\spool". RecordRefusedMessage shows the whole path.
QString RecordRefusedStatus(const QString& path) {
  return QStringLiteral("Архив не принял запись испытания; она сохранена в папке %1")
      .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

QString RecordRefusedMessage(const QString& path) {
  return QStringLiteral(
             "База данных архива отказалась принять запись испытания. Запись не потеряна: "
             "она сохранена в файле\n%1\nСообщите об этом администратору архива. "
             "Следующие записи передаются в архив как обычно.")
      .arg(QDir::toNativeSeparators(path));
}

QString EncodingRefusedStatus(const QString& encoding) {
  return QStringLiteral("Архив не ведётся: база данных архива в кодировке %1, нужна UTF-8")
      .arg(encoding);
}

// Zero gives no empty text here, unlike in SetAsideText, so the caller must ask for this line only
// while there are such records.
QString RecordsAtRiskStatus(int count) {
  return QStringLiteral("Не сохранено записей испытаний: %1 — не закрывайте программу").arg(count);
}

QString RecordsAtRiskMessage(const QString& spoolFolder) {
  return QStringLiteral(
             "Запись испытания не удаётся сохранить ни на диске, ни в архиве: пока она есть "
             "только в памяти программы, и если закрыть программу, запись будет потеряна.\n"
             "Программа повторяет попытки сама. Проверьте, есть ли место на диске и можно ли "
             "писать в папку\n%1\nСообщение внизу окна пропадёт, когда запись будет сохранена.")
      .arg(QDir::toNativeSeparators(spoolFolder));
}

// The text fixes what the answers mean, "Да" to wait and "Нет" to close and lose the records, so
// the code that asks must act on them the same way.
QString RecordsAtRiskQuestion(const QStringList& records) {
  // The first bullet is put in front and the separator brings the others; an empty list would
  // still show one bullet.
  return QStringLiteral(
             "Записи, не сохранённые ни на диске, ни в архиве:\n%1\n\nПрограмма повторяет "
             "попытки их сохранить. Подождать, не закрывая программу?\n«Да» — подождать; "
             "«Нет» — закрыть программу, и эти записи будут потеряны.")
      .arg(QStringLiteral("• ") + records.join(QStringLiteral("\n• ")));
}

QString RecordAtRiskDescription(const TestRecord& record) {
  const QString kindAndTime =
      TestKindText(record.kind) + QStringLiteral(", ") + FormatLongTime(record.endedAt.time());
  // A zero setting has no vehicle: the header it was made under is no one's.
  if (record.kind == TestKind::ZeroSetting) return kindAndTime;
  // Trimmed, so that a number made only of spaces counts as missing.
  const QString vehicle = record.header.VehicleNumber.trimmed();
  return kindAndTime + (vehicle.isEmpty() ? QStringLiteral(", автомобиль без номера")
                                          : QStringLiteral(", автомобиль %1").arg(vehicle));
}

// The time is when the amendment was made, not when the test ended. Without a vehicle number that
// part is simply left out, where RecordAtRiskDescription says the number is missing.
QString AmendmentAtRiskDescription(const Amendment& amendment) {
  const QString vehicle = amendment.header.VehicleNumber.trimmed();
  const QString made =
      QStringLiteral("поправка данных испытания, %1").arg(FormatLongTime(amendment.madeAt.time()));
  return vehicle.isEmpty() ? made : made + QStringLiteral(", автомобиль %1").arg(vehicle);
}

QString SetAsideText(int count, const QString& spoolFolder) {
  if (count <= 0) return QString();
  return QStringLiteral("Отложено записей, не принятых архивом или повреждённых: %1 (папка %2)")
      .arg(count)
      .arg(QDir::toNativeSeparators(spoolFolder));
}

QString ResendQuestion(int count) {
  return QStringLiteral("Отправить в архив снова отложенные записи: %1?").arg(count);
}

QString ResentMessage(int count, const QString& spoolFolder) {
  // Zero has a sentence of its own, and only that one names the folder, where the damaged files
  // stay.
  if (count > 0) {
    return QStringLiteral(
               "Отправлено в архив снова записей: %1. Они будут переданы в том порядке, в "
               "каком были сделаны.")
        .arg(count);
  }
  return QStringLiteral(
             "Ни одна запись не отправлена снова: среди отложенных нет записей, не принятых "
             "архивом (повреждённые файлы остаются в папке %1).")
      .arg(QDir::toNativeSeparators(spoolFolder));
}

// Three outcomes, tested in this order: no answer from the archive, everything intact, faults
// found. The first test must stay first, as the later ones read the value inside the optional.
QString VerificationMessage(const std::optional<Verification>& verification) {
  if (!verification) return QStringLiteral("Архив недоступен, проверка не выполнена.");
  if (verification->Intact()) {
    return QStringLiteral("Архив в порядке: %1, изменений не найдено.").arg(Checked(*verification));
  }
  QStringList lines{QStringLiteral("В архиве найдены изменения. Первая несовпадающая запись:")};
  for (const LaneVerification& lane : verification->lanes) {
    // A computer can add two lines, one for each of its chains, and adds none when both are
    // intact.
    if (lane.firstFault) lines << FaultText(lane, *lane.firstFault, "запись");
    if (lane.firstAmendmentFault) {
      lines << FaultText(lane, *lane.firstAmendmentFault, "поправка");
    }
  }
  QString checked = Checked(*verification);
  // Here the totals open a sentence, so the first letter is raised. Checked always begins with
  // fixed words, so there is a character at 0.
  checked[0] = checked[0].toUpper();
  // The totals cover every computer, including those without a fault.
  lines << checked + QLatin1Char('.');
  return lines.join(QLatin1Char('\n'));
}

}  // namespace kestrova
