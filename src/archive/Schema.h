// The archive's tables and their migrations: each version is one step from
// the one before, run in its own transaction under a lock, so the lanes that
// start together on one server upgrade it once.
#pragma once

#include <QStringList>
#include <optional>

#include "archive/ArchiveConnection.h"

namespace kestrova {

inline constexpr int kLatestSchemaVersion = 2;
// The additive level this program writes, recorded beside the version: the
// tables added since version 2, which lanes of earlier releases never see.
inline constexpr int kLatestAdditionLevel = 1;
// The level that added the amendments table.
inline constexpr int kAmendmentsLevel = 1;
// Every table the additive levels made, the level's own record among them.
inline const QStringList kAdditiveTables = {QStringLiteral("amendments"),
                                            QStringLiteral("schema_additions")};

// The lock that an upgrade of the tables runs under.
inline const QString kSchemaLockName = QStringLiteral("kestrova-archive-schema");

// 0 for an empty database; nothing when the version cannot be read. The
// tables are looked for where the connection's search path finds them (a
// station may give the archive a schema of its own on PostgreSQL).
std::optional<int> SchemaVersion(const QSqlDatabase& db);

// 0 for a database no additive level has reached; nothing when it cannot be
// read.
std::optional<int> AdditionLevel(const QSqlDatabase& db);

// Brings the database up to `target`, and at the latest version up to this
// program's additive level. False, with a line in the log, when a
// step fails (that step leaves nothing behind) or when the database was made
// by a newer program: we never write into tables we do not know. The upgrade
// lock is taken only when there is an upgrade to make.
bool MigrateSchema(ArchiveConnection& connection, int target = kLatestSchemaVersion);

// What a lane may do with the tables it found, once it has upgraded what its
// role lets it.
struct SchemaReadiness {
  // The tables are the version this program writes: records go in.
  bool writable = false;
  // They are older than this program's, and this lane's role may not upgrade
  // them: the station's owner must. Records still go in when the version is
  // current and only an additive level is missing.
  bool upgradeNeeded = false;
};
// MigrateSchema where the role may create tables; where it may not, what
// the lane can do with the tables as they are. A lane of commit 872d34a
// needs none of this: it writes version 2 and nothing else.
SchemaReadiness PrepareSchema(ArchiveConnection& connection);

// Inside a write transaction: whether the tables are still the version this
// program writes. On PostgreSQL an upgrade's lock is held shared until the
// transaction ends, so an upgrade, which takes it alone, waits for it; a
// role that may only read and append can take it. False, with a line in the
// log, otherwise.
bool SchemaIsCurrent(ArchiveConnection& connection);

}  // namespace kestrova
