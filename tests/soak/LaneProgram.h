// One lane of the archive soak as a program of its own (`archive_lane
// --soak`), and what its log says afterwards: its figures, its outages, the
// records it held in memory, refused, and the database errors it met.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "archive/ArchiveSettings.h"

namespace kestrova::test {

struct LaneLog {
  // The program's last line, key by key ("delivered", "longest_outage_ms", ...).
  std::map<std::string, int64_t> figures;
  // Each outage as the program saw it, on the shared monotonic clock; an
  // outage still open at the end lasts until the last line.
  std::vector<std::pair<int64_t, int64_t>> outages;
  // When the program held records that its spool could not take.
  std::vector<int64_t> atRisk;
  QStringList refusals;
  // The archive's log lines of failed statements and connections, by the
  // server's message with its SQLSTATE, counted.
  std::map<QString, int> errors;

  int64_t Figure(const std::string& key) const;
};

class LaneProgram {
 public:
  LaneProgram(QString computer, QString vehiclePrefix, QString programFolder, QString logPath);
  ~LaneProgram();
  LaneProgram(const LaneProgram&) = delete;
  LaneProgram& operator=(const LaneProgram&) = delete;

  void Start(const ArchiveSettings& settings, int count, std::chrono::milliseconds pace,
             std::chrono::seconds bound);
  bool Running() const { return process_.state() != QProcess::NotRunning; }
  // The exit code; -1 while it runs, or when it crashed or never started.
  int ExitCode() const;
  // Ends a program that outlived the soak's own bound.
  void Stop();

  LaneLog ReadLog() const;

  const QString& Computer() const { return computer_; }
  const QString& VehiclePrefix() const { return vehiclePrefix_; }
  const QString& ProgramFolder() const { return programFolder_; }
  const QString& LogPath() const { return logPath_; }

 private:
  QString computer_;
  QString vehiclePrefix_;
  QString programFolder_;
  QString logPath_;
  QProcess process_;
};

}  // namespace kestrova::test
