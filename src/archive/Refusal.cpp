// PostgreSQL says why in its SQLSTATE, whose first two characters are the
// class; SQLite in its result code, whose low byte is the primary code.
#include "archive/Refusal.h"

#include <QStringList>

namespace kestrova {
namespace {

// 22 data exception (a character the database's encoding lacks, a value out
// of range), 23 integrity constraint violation, 44 WITH CHECK OPTION
// violation, 54 program limit exceeded (a row too big), P0 an exception
// raised by a trigger: each says something of the record. Class 42 (a
// revoked right, a table or column gone) says something of who the lane is
// and how the server is set up: every record would meet it, so it is an
// outage, and the records wait until the station puts it right. Lock
// timeouts (55), deadlocks and serialisation failures (40), lost connections
// (08), a server shutting down (57) and full disks (53) pass, and are retried.
const QStringList kRefusingClasses = {
    QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("44"),
    QStringLiteral("54"), QStringLiteral("P0"),
};

// PostgreSQL names the unique key of a lane's chain after its table and
// columns, whatever the language of its messages.
const QString kChainKeyEnding = QStringLiteral("_computer_sequence_key");

// SQLITE_TOOBIG, SQLITE_CONSTRAINT (a trigger's RAISE(ABORT) among them),
// SQLITE_MISMATCH. A busy or locked file, a read-only one, a full disk or an
// I/O error pass.
constexpr int kSqliteTooBig = 18;
constexpr int kSqliteConstraint = 19;
constexpr int kSqliteMismatch = 20;
constexpr int kSqlitePrimaryCodeMask = 0xff;

}  // namespace

bool IsLostSequenceRace(const QSqlError& error, ArchiveEngine engine) {
  return engine == ArchiveEngine::PostgreSQL && error.nativeErrorCode() == QLatin1String("23505") &&
         error.databaseText().contains(kChainKeyEnding);
}

bool IsPermanentRefusal(const QSqlError& error, ArchiveEngine engine) {
  const QString code = error.nativeErrorCode();
  if (engine == ArchiveEngine::PostgreSQL) {
    return code.size() == 5 && kRefusingClasses.contains(code.left(2));
  }
  bool isNumber = false;
  const int primary = code.toInt(&isNumber) & kSqlitePrimaryCodeMask;
  return isNumber &&
         (primary == kSqliteTooBig || primary == kSqliteConstraint || primary == kSqliteMismatch);
}

}  // namespace kestrova
