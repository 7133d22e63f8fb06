// One connection to the archive database for the thread that made it (Qt SQL
// connections belong to one thread): opened with our timeouts, closed and
// removed with the object.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include "archive/ArchiveSettings.h"

namespace kestrova {

// Whether this computer has Qt's database driver for the engine: a Windows
// desk carries SQLite's alone.
bool ArchiveEngineAvailable(ArchiveEngine engine);

class ArchiveConnection {
 public:
  // The SQLite file is looked for in the program folder (ending with a separator).
  ArchiveConnection(const ArchiveSettings& settings, const QString& programFolder);
  ~ArchiveConnection();
  ArchiveConnection(const ArchiveConnection&) = delete;
  ArchiveConnection& operator=(const ArchiveConnection&) = delete;

  // Opens the database and sets it up for safe writing; false, with a line in
  // the log, when the database cannot be reached.
  bool Open();
  QSqlDatabase Database() const;
  ArchiveEngine Engine() const { return engine_; }

 private:
  QString name_;
  ArchiveEngine engine_;
};

}  // namespace kestrova
