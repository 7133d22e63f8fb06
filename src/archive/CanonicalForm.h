// The canonical form of an archived record and the hash that chains it to the
// previous record of its computer. README.md documents the form byte by byte.
#pragma once

#include <QByteArray>
#include <QString>

#include "archive/TestRecord.h"

namespace kestrova {

// The previous hash of a computer's first record: 64 zeros.
inline const QByteArray kFirstPreviousHash(64, '0');

// A text as the archive keeps it, in its columns and its canonical form
// alike: U+0000, which PostgreSQL cannot store (a pasted control code could
// bring one), becomes U+FFFD, so one record can never hold up the spool.
QString StorableText(const QString& text);

// UTF-8 lines "key=value\n" in a fixed order, every number a decimal integer.
QByteArray CanonicalForm(const QString& id, int sequence, const TestRecord& record);

// SHA-256 of previousHash + "\n" + canonical, as 64 lower-case hex digits.
QByteArray ChainHash(const QByteArray& previousHash, const QByteArray& canonical);

}  // namespace kestrova
