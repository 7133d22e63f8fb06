// The SQL is written once for both engines: only types and clauses that
// SQLite and PostgreSQL read alike.
#include "archive/Schema.h"

#include <QSqlQuery>
#include <vector>

#include "archive/ArchiveLog.h"
#include "archive/SqlStatement.h"
#include "archive/StoredRecord.h"

namespace kestrova {
namespace {

const QString kVersionTable = QStringLiteral("schema_version");

struct MigrationStep {
  int version;
  std::vector<const char*> statements;
  // Work that SQL alone cannot do on both engines, run after the statements.
  bool (*fill)(const QSqlDatabase& db) = nullptr;
};

// Version 1: the records with their chain hashes, their canonical forms and
// the trace points of their measurements. The forms and points, which grow
// with the test, have tables of their own, so the records table stays narrow
// and the window's queries read little. (computer, sequence) is unique, so
// even a writer that bypassed the lane lock could not fork a chain.
const MigrationStep kVersion1{1,
                              {
                                  "CREATE TABLE schema_version (version INTEGER NOT NULL)",
                                  "INSERT INTO schema_version (version) VALUES (0)",
                                  "CREATE TABLE records ("
                                  " id TEXT PRIMARY KEY,"
                                  " computer TEXT NOT NULL,"
                                  " sequence INTEGER NOT NULL,"
                                  " local_time TEXT NOT NULL,"
                                  " utc_time TEXT NOT NULL,"
                                  " kind TEXT NOT NULL,"
                                  " opacity_tenths INTEGER,"
                                  " k_thousandths INTEGER,"
                                  " verdict INTEGER,"
                                  " verdict_text TEXT NOT NULL,"
                                  " instrument_b3 INTEGER NOT NULL,"
                                  " instrument_b4 INTEGER NOT NULL,"
                                  " instrument_b5 INTEGER NOT NULL,"
                                  " port TEXT NOT NULL,"
                                  " org_line1 TEXT NOT NULL,"
                                  " org_line2 TEXT NOT NULL,"
                                  " vehicle_number TEXT NOT NULL,"
                                  " make TEXT NOT NULL,"
                                  " owner TEXT NOT NULL,"
                                  " extra TEXT NOT NULL,"
                                  " vin TEXT NOT NULL,"
                                  " decision TEXT NOT NULL,"
                                  " norms_line TEXT NOT NULL,"
                                  " program_version TEXT NOT NULL,"
                                  " previous_hash TEXT NOT NULL,"
                                  " hash TEXT NOT NULL,"
                                  " UNIQUE (computer, sequence))",
                                  "CREATE TABLE canonical_forms ("
                                  " record_id TEXT PRIMARY KEY REFERENCES records (id),"
                                  " canonical TEXT NOT NULL)",
                                  "CREATE TABLE trace_points ("
                                  " record_id TEXT NOT NULL REFERENCES records (id),"
                                  " point_index INTEGER NOT NULL,"
                                  " measurement INTEGER NOT NULL,"
                                  " x INTEGER NOT NULL,"
                                  " opacity_tenths INTEGER NOT NULL,"
                                  " PRIMARY KEY (record_id, point_index))",
                              }};

// Fills the search text of the records written before version 2.
bool FillSearchText(const QSqlDatabase& db) {
  std::vector<std::pair<QString, QString>> texts;
  {
    std::optional<QSqlQuery> query =
        RunStatement(db, QStringLiteral("SELECT id, vehicle_number, make, owner FROM records"));
    if (!query) return false;
    while (query->next()) {
      texts.emplace_back(query->value(0).toString(),
                         SearchText(query->value(1).toString(), query->value(2).toString(),
                                    query->value(3).toString()));
    }
  }
  for (const auto& [id, text] : texts) {
    if (!RunStatement(db, QStringLiteral("UPDATE records SET search_text = ? WHERE id = ?"),
                      {text, id})) {
      return false;
    }
  }
  return true;
}

// Version 2: the window's text filter must find "иванов" in "Иванов", and
// neither engine folds the case of Cyrillic letters by itself (SQLite's
// LIKE knows only ASCII, PostgreSQL's none); the program folds it once,
// into a column of its own. The index on UTC time serves the window's
// default order, newest first, and its date range; holding the search text
// too, it lets a text filter read the index alone until a row matches.
const MigrationStep kVersion2{
    2,
    {
        "ALTER TABLE records ADD COLUMN search_text TEXT NOT NULL DEFAULT ''",
        "CREATE INDEX records_by_time ON records (utc_time, search_text)",
    },
    FillSearchText};

const std::vector<MigrationStep> kSteps = {kVersion1, kVersion2};

bool SetVersion(const QSqlDatabase& db, int version) {
  return RunStatement(db, QStringLiteral("UPDATE schema_version SET version = ?"), {version})
      .has_value();
}

// The version row is claimed before the tables change, where there is one
// already: a delivery that holds it share-locked ends first, and every later
// one sees the new version (SchemaIsCurrent).
bool RunStep(const QSqlDatabase& db, const MigrationStep& step, bool versionRowExists) {
  if (versionRowExists && !SetVersion(db, step.version)) return false;
  for (const char* statement : step.statements) {
    if (!RunStatement(db, QLatin1String(statement))) return false;
  }
  if (step.fill && !step.fill(db)) return false;
  return versionRowExists || SetVersion(db, step.version);
}

// QSqlDatabase::tables() names a PostgreSQL table outside "public" with its
// schema, so it cannot say whether the search path finds one; this asks in
// the schemas of the connection's search path. Not to_regclass(): it reads
// the session's catalog cache, which a lane that waited for the upgrade lock
// has not yet refreshed, and would miss the tables another lane just made.
std::optional<bool> TableExists(const QSqlDatabase& db, const QString& table) {
  const bool postgres = db.driverName() == QLatin1String("QPSQL");
  std::optional<QSqlQuery> query = RunStatement(
      db,
      postgres ? QStringLiteral("SELECT count(*) > 0 FROM pg_catalog.pg_tables WHERE tablename = ?"
                                " AND schemaname = ANY (current_schemas(false))")
               : QStringLiteral("SELECT count(*) > 0 FROM sqlite_master WHERE type = 'table'"
                                " AND name = ?"),
      {table});
  if (!query || !query->next()) return std::nullopt;
  return query->value(0).toBool();
}

bool NewerThanOurs(int version) {
  if (version <= kLatestSchemaVersion) return false;
  qCWarning(archiveLog) << "archive schema version" << version << "is newer than this program's"
                        << kLatestSchemaVersion;
  return true;
}

// The additive levels. Lanes of earlier releases accept no schema version but
// 2, rebuild every record in its first canonical form and find a gap in a
// lane's sequence of records: so what is added never touches the records
// table or schema_version. Each level adds tables of its own, whose rows are
// chained per lane and tied to their test by its id, and says so by a row of
// schema_additions; lanes that do not know them never look at them.
const QString kAdditionsTable = QStringLiteral("schema_additions");

struct AdditionStep {
  int level;
  const char* name;
  std::vector<const char*> statements;
};

// Level 1: the amendments, later statements of a test's header, chained per
// lane as its records are. The index finds a test's latest one.
const AdditionStep kAddition1{kAmendmentsLevel,
                              "amendments",
                              {
                                  "CREATE TABLE amendments ("
                                  " id TEXT PRIMARY KEY,"
                                  " record_id TEXT NOT NULL REFERENCES records (id),"
                                  " record_hash TEXT NOT NULL,"
                                  " computer TEXT NOT NULL,"
                                  " sequence INTEGER NOT NULL,"
                                  " local_time TEXT NOT NULL,"
                                  " utc_time TEXT NOT NULL,"
                                  " cause TEXT NOT NULL,"
                                  " org_line1 TEXT NOT NULL,"
                                  " org_line2 TEXT NOT NULL,"
                                  " vehicle_number TEXT NOT NULL,"
                                  " make TEXT NOT NULL,"
                                  " owner TEXT NOT NULL,"
                                  " extra TEXT NOT NULL,"
                                  " vin TEXT NOT NULL,"
                                  " decision TEXT NOT NULL,"
                                  " norms_line TEXT NOT NULL,"
                                  " program_version TEXT NOT NULL,"
                                  " search_text TEXT NOT NULL,"
                                  " previous_hash TEXT NOT NULL,"
                                  " hash TEXT NOT NULL,"
                                  " canonical TEXT NOT NULL,"
                                  " UNIQUE (computer, sequence))",
                                  "CREATE INDEX amendments_by_record ON amendments (record_id, "
                                  "sequence)",
                              }};

const std::vector<AdditionStep> kAdditions = {kAddition1};

std::optional<int> ReadAdditionLevel(const QSqlDatabase& db) {
  const std::optional<bool> exists = TableExists(db, kAdditionsTable);
  if (!exists) return std::nullopt;
  if (!*exists) return 0;
  std::optional<QSqlQuery> query =
      RunStatement(db, QStringLiteral("SELECT COALESCE(MAX(level), 0) FROM schema_additions"));
  if (!query || !query->next()) return std::nullopt;
  return query->value(0).toInt();
}

// A level's row goes in last, under its primary key: two lanes that both
// ran the step could not both commit it.
bool RunAddition(const QSqlDatabase& db, const AdditionStep& step) {
  // The version row is claimed, unchanged, as a version step claims it:
  // lanes of the release before, which share-lock that row for each
  // delivery, wait for every upgrade as they always did.
  if (!RunStatement(db, QStringLiteral("UPDATE schema_version SET version = version"))) {
    return false;
  }
  for (const char* statement : step.statements) {
    if (!RunStatement(db, QLatin1String(statement))) return false;
  }
  return RunStatement(db,
                      QStringLiteral("INSERT INTO schema_additions (level, name) VALUES (?, ?)"),
                      {step.level, QLatin1String(step.name)})
      .has_value();
}

// Like the version's steps: read without a lock first, so that connecting
// never queues while the tables are current, then each step under the lock
// after reading the level again. A level above ours is fine: it only added
// tables this program leaves alone.
bool MigrateAdditions(ArchiveConnection& connection) {
  const QSqlDatabase db = connection.Database();
  const std::optional<int> found = ReadAdditionLevel(db);
  if (!found) return false;
  if (*found >= kLatestAdditionLevel) return true;
  for (;;) {
    WriteTransaction transaction(connection, kSchemaLockName);
    if (!transaction.Began() ||
        !RunStatement(db, QStringLiteral("CREATE TABLE IF NOT EXISTS schema_additions"
                                         " (level INTEGER PRIMARY KEY, name TEXT NOT NULL)"))) {
      return false;
    }
    const std::optional<int> level = ReadAdditionLevel(db);
    if (!level) return false;
    if (*level >= kLatestAdditionLevel) return transaction.Commit();
    if (!RunAddition(db, kAdditions.at(*level)) || !transaction.Commit()) return false;
    // The step ran under the lock: the level is now one higher.
    if (*level + 1 >= kLatestAdditionLevel) return true;
  }
}

}  // namespace

std::optional<int> SchemaVersion(const QSqlDatabase& db) {
  const std::optional<bool> exists = TableExists(db, kVersionTable);
  if (!exists) return std::nullopt;
  if (!*exists) return 0;
  std::optional<QSqlQuery> query =
      RunStatement(db, QStringLiteral("SELECT version FROM schema_version"));
  if (!query || !query->next()) return std::nullopt;
  return query->value(0).toInt();
}

bool MigrateSchema(ArchiveConnection& connection, int target) {
  const QSqlDatabase db = connection.Database();
  // Every connection of every lane comes here: while the tables are current
  // it must not queue behind another lane's lock.
  const std::optional<int> found = SchemaVersion(db);
  if (!found || NewerThanOurs(*found)) return false;
  for (int version = *found; version < target;) {
    // The version is read again under the lock: another lane may have just
    // migrated, and its step must not run twice.
    WriteTransaction transaction(connection, kSchemaLockName);
    if (!transaction.Began()) return false;
    const std::optional<int> current = SchemaVersion(db);
    if (!current || NewerThanOurs(*current)) return false;
    version = *current;
    if (version >= target) break;
    if (!RunStep(db, kSteps.at(version), version > 0) || !transaction.Commit()) return false;
  }
  // The additions build on the latest version only.
  return target < kLatestSchemaVersion || MigrateAdditions(connection);
}

std::optional<int> AdditionLevel(const QSqlDatabase& db) { return ReadAdditionLevel(db); }

namespace {

// Whether this connection's role may create the tables an upgrade makes, in
// the schema they are looked for in.
std::optional<bool> MayCreateTables(const QSqlDatabase& db) {
  if (db.driverName() != QLatin1String("QPSQL")) return true;
  std::optional<QSqlQuery> query = RunStatement(
      db,
      QStringLiteral("SELECT COALESCE(has_schema_privilege(current_schema(), 'CREATE'), false)"));
  if (!query || !query->next()) return std::nullopt;
  return query->value(0).toBool();
}

}  // namespace

SchemaReadiness PrepareSchema(ArchiveConnection& connection) {
  const QSqlDatabase db = connection.Database();
  const std::optional<int> version = SchemaVersion(db);
  const std::optional<int> level = AdditionLevel(db);
  if (!version || !level || NewerThanOurs(*version)) return {};
  const bool current = *version == kLatestSchemaVersion;
  if (current && *level >= kLatestAdditionLevel) return {true, false};
  const std::optional<bool> mayCreate = MayCreateTables(db);
  if (!mayCreate) return {};
  if (*mayCreate) return {MigrateSchema(connection), false};
  qCWarning(archiveLog) << "archive tables at version" << *version << "level" << *level
                        << "; this lane's role may not upgrade them to" << kLatestSchemaVersion
                        << "level" << kLatestAdditionLevel;
  return {current, true};
}

bool SchemaIsCurrent(ArchiveConnection& connection) {
  if (!HoldShared(connection, kSchemaLockName)) return false;
  std::optional<QSqlQuery> query =
      RunStatement(connection.Database(), QStringLiteral("SELECT version FROM schema_version"));
  if (!query || !query->next()) return false;
  const int version = query->value(0).toInt();
  if (version == kLatestSchemaVersion) return true;
  qCWarning(archiveLog) << "archive schema is at version" << version << "since this connection"
                        << "was made; this program writes version" << kLatestSchemaVersion;
  return false;
}

}  // namespace kestrova
