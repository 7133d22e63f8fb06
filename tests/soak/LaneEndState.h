// What the archive soak finds of one lane at its end: its rows in the
// database, its chain as "Проверить архив" verifies it, and what its spool
// still holds.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "archive/ArchiveConnection.h"
#include "archive/Verification.h"

namespace kestrova::test {

struct LaneEndState {
  QString computer;
  int expected = 0;
  // Nothing when the rows could not be read.
  std::optional<int> rows;
  int duplicateIds = 0;
  // Of the vehicle numbers the lane handed over, one per record: those not
  // found, those found more than once, and rows with a number it never gave.
  int missing = 0;
  int duplicated = 0;
  int unexpected = 0;
  // The sequences are exactly 1..rows; else the first place that is not.
  bool sequencesWhole = false;
  int firstWrongSequence = 0;
  // The lane as VerifyArchive found it; nothing when the lane is not there.
  std::optional<LaneVerification> verification;
  // The spool: records still waiting, files set aside, anything else.
  int spooled = 0;
  QStringList setAside;
  QStringList otherFiles;

  bool Whole() const;
};

// The lane's records carry the vehicle numbers prefix + 1 .. prefix + expected.
LaneEndState CheckLane(ArchiveConnection& connection, const Verification* verification,
                       const QString& computer, const QString& vehiclePrefix, int expected,
                       const QString& programFolder);

}  // namespace kestrova::test
