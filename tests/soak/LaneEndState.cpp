// Read straight from the tables with a connection of the soak's own, not
// through the archive's reads: a fault of those must not hide one of the
// delivery.
#include "soak/LaneEndState.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include "archive/Spool.h"

namespace kestrova::test {

// An empty rows equals no number, so a lane whose table could not be read is never whole. The
// verification is tested before it is dereferenced, and a lane without one fails there. Names in
// otherFiles do not count against the lane.
bool LaneEndState::Whole() const {
  return rows == expected && duplicateIds == 0 && missing == 0 && duplicated == 0 &&
         unexpected == 0 && sequencesWhole && verification && !verification->firstFault &&
         verification->records == expected && spooled == 0 && setAside.isEmpty();
}

LaneEndState CheckLane(ArchiveConnection& connection, const Verification* verification,
                       const QString& computer, const QString& vehiclePrefix, int expected,
                       const QString& programFolder) {
  LaneEndState state;
  state.computer = computer;
  state.expected = expected;

  QSqlQuery query(connection.Database());
  query.prepare(QStringLiteral(
      "SELECT id, sequence, vehicle_number FROM records WHERE computer = ? ORDER BY sequence"));
  query.addBindValue(computer);
  if (query.exec()) {
    QSet<QString> ids;
    QHash<QString, int> vehicles;
    int rows = 0;
    state.sequencesWhole = true;
    while (query.next()) {
      ++rows;
      const QString id = query.value(0).toString();
      if (ids.contains(id)) ++state.duplicateIds;
      ids.insert(id);
      // Rows come in order of sequence, so row n must carry n. With 1, 2, 4 the third row reads 4
      // against 3 and firstWrongSequence becomes 3; later rows are not compared.
      if (state.sequencesWhole && query.value(1).toInt() != rows) {
        state.sequencesWhole = false;
        state.firstWrongSequence = rows;
      }
      ++vehicles[query.value(2).toString()];
    }
    state.rows = rows;
    for (int i = 1; i <= expected; ++i) {
      // take gives 0 for an absent number and removes a found one, so what stays in the hash was
      // never handed over. With prefix A, expected 3 and rows A1, A1, A3, B7, A1 is duplicated, A2
      // missing and B7 unexpected.
      const int found = vehicles.take(vehiclePrefix + QString::number(i));
      if (found == 0) ++state.missing;
      if (found > 1) ++state.duplicated;
    }
    for (const int count : vehicles) state.unexpected += count;
  }

  if (verification) {
    for (const LaneVerification& lane : verification->lanes) {
      if (lane.computer == computer) state.verification = lane;
    }
  }

  const QDir spool(programFolder + kSpoolFolderName);
  for (const QString& name : spool.entryList(QDir::Files | QDir::Hidden)) {
    // The ending alone decides: a name ending in .json.bad is set aside, not waiting.
    if (name.endsWith(QLatin1String(".json"))) {
      ++state.spooled;
    } else if (name.endsWith(QLatin1String(".rejected")) || name.endsWith(QLatin1String(".bad"))) {
      state.setAside.append(name);
    } else {
      state.otherFiles.append(name);
    }
  }
  return state;
}

}  // namespace kestrova::test
