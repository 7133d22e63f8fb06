// What the windows tell the operator about the test archive: its outage and
// return on the status line, and the outcome of "Проверить архив".
#pragma once

#include <QString>
#include <optional>

#include "archive/Verification.h"

namespace kestrova {

inline const QString kArchiveUnavailableText = QStringLiteral(
    "Архив недоступен: результаты сохраняются на этом компьютере и будут "
    "переданы позже");
inline const QString kArchiveBackText = QStringLiteral("Архив снова доступен");

// Plainly: every record intact, or for each computer the first record that
// does not match and why; nothing when the archive could not be read.
QString VerificationMessage(const std::optional<Verification>& verification);

}  // namespace kestrova
