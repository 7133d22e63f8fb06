// What the archive tests share: a sample record, a connection to an archive
// database of either engine, and a look straight into its tables.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "archive/ArchiveConnection.h"
#include "archive/PrivatePostgres.h"
#include "archive/StoredRecord.h"
#include "archive/TestRecord.h"
#include "support/TempFolder.h"

namespace kestrova::test {

// A free-acceleration result with two measurements of `pointsPerMeasurement`
// points each; every field holds a value of its own.
TestRecord SampleRecord(const QString& computer, const QString& vehicleNumber,
                        int pointsPerMeasurement = 4);

// The whole content of two records, compared through the canonical form,
// which holds every field.
QByteArray Content(const TestRecord& record);

// An archive database of one engine for one test: SQLite in a temporary
// program folder, or a private PostgreSQL server.
class ArchiveDatabase {
 public:
  explicit ArchiveDatabase(ArchiveEngine engine);
  // Empty when the database is there; else why the test must be skipped or fail.
  QString Problem() const { return problem_; }
  bool Skipped() const { return skipped_; }

  const TempFolder& Folder() const { return folder_; }
  const ArchiveSettings& Settings() const { return settings_; }
  PrivatePostgres* Server() const { return server_.get(); }

  // A new open connection, the way the archive makes them.
  std::unique_ptr<ArchiveConnection> Connect() const;
  // Runs SQL on a connection of the test's own; the rows as lists of texts.
  QList<QStringList> Rows(const QString& sql) const;
  bool Execute(const QString& sql) const;
  // PostgreSQL: a role of its own for a lane, logging in with a password
  // that only libpq's password file holds, granted `grants` ("SELECT,
  // INSERT ON records", ...). The settings a lane of that role connects with;
  // the test's own role stays the tables' owner. Nothing when the role or a
  // grant could not be made.
  std::optional<ArchiveSettings> LaneRole(const QString& role, const QStringList& grants) const;

 private:
  TempFolder folder_;
  std::unique_ptr<PrivatePostgres> server_;
  ArchiveSettings settings_;
  QString problem_;
  bool skipped_ = false;
};

QString EngineName(ArchiveEngine engine);

}  // namespace kestrova::test
