// Which records the archive window and the station's summary look at, and
// that choice as one WHERE condition for any query of the tests.
#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace kestrova {

// Which records the window and the station's summary look at.
struct RecordSelection {
  // Found anywhere in the vehicle number, the make or the owner, whatever the
  // letter case; empty matches every record.
  QString text;
  // The lane's own dates (those its local time begins with), both included;
  // an invalid date leaves that end open.
  QDate from;
  QDate to;
  // One lane's records; empty for every lane.
  QString lane;
};

// The selection as a WHERE condition with its values, for any query on the
// records table. The date range reads the time index.
struct SelectionCondition {
  QString sql;
  QVariantList values;
};
SelectionCondition ConditionFor(const RecordSelection& selection);

}  // namespace kestrova
