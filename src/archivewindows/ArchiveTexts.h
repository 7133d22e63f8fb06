// What the windows tell the operator about the test archive: its outage and
// return on the status line, a record it refused, and the outcome of
// "Проверить архив".
#pragma once

#include <QString>
#include <optional>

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
// The archive window's line on the spool files set aside; empty for none.
QString SetAsideText(int count, const QString& spoolFolder);

// Plainly: every record intact, or for each computer the first record that
// does not match and why; nothing when the archive could not be read.
QString VerificationMessage(const std::optional<Verification>& verification);

}  // namespace kestrova
