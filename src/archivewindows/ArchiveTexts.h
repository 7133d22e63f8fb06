// What the windows tell the operator about the test archive: its outage and
// return, a record it refused or could not keep, an upgrade it waits for, the
// records set aside sent again, and the outcome of "Проверить архив".
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "archive/Amendment.h"
#include "archive/TestRecord.h"
#include "archive/Verification.h"

namespace kestrova {

inline const QString kArchiveUnavailableText = QStringLiteral(
    "Архив недоступен: результаты сохраняются на этом компьютере и будут "
    "переданы позже");
inline const QString kArchiveBackText = QStringLiteral("Архив снова доступен");

// A record the archive database refused: where it is kept, the folder on the
// status line for every such record, the file in the box that comes only for
// the first of a run.
QString RecordRefusedStatus(const QString& path);
QString RecordRefusedMessage(const QString& path);
// A PostgreSQL archive database in another encoding than UTF-8.
QString EncodingRefusedStatus(const QString& encoding);
// The archive's tables are older than this program's, and this lane may not
// upgrade them.
inline const QString kUpgradeNeededText = QStringLiteral(
    "Архив нужно обновить: это может сделать только владелец базы данных станции; до тех пор "
    "часть данных испытаний ждёт на этом компьютере");

// Records neither the spool nor the database could keep: the notice line
// with how many (short, to be whole on the line), the box once a run with
// the spool's folder, and the question at exit naming each (as
// RecordAtRiskDescription or AmendmentAtRiskDescription describe them).
QString RecordsAtRiskStatus(int count);
QString RecordsAtRiskMessage(const QString& spoolFolder);
QString RecordsAtRiskQuestion(const QStringList& records);
QString RecordAtRiskDescription(const TestRecord& record);
QString AmendmentAtRiskDescription(const Amendment& amendment);
// The archive window's line on the spool files set aside; empty for none.
QString SetAsideText(int count, const QString& spoolFolder);
// "Отправить отложенные снова": the question, and the answer once the
// archive has put the refused records back.
QString ResendQuestion(int count);
QString ResentMessage(int count, const QString& spoolFolder);

// Plainly: every record intact, or for each computer the first record that
// does not match and why; nothing when the archive could not be read.
QString VerificationMessage(const std::optional<Verification>& verification);

}  // namespace kestrova
