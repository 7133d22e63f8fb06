// The archive's tables and their migrations: each version is one step from
// the one before, run in its own transaction under a lock, so the lanes that
// start together on one server upgrade it once.
#pragma once

#include <optional>

#include "archive/ArchiveConnection.h"

namespace kestrova {

inline constexpr int kLatestSchemaVersion = 2;

// 0 for an empty database; nothing when the version cannot be read.
std::optional<int> SchemaVersion(const QSqlDatabase& db);

// Brings the database up to `target`. False, with a line in the log, when a
// step fails (that step leaves nothing behind) or when the database was made
// by a newer program: we never write into tables we do not know.
bool MigrateSchema(ArchiveConnection& connection, int target = kLatestSchemaVersion);

}  // namespace kestrova
