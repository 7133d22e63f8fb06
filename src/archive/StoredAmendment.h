// An amendment as the archive database holds it: with its place in its
// lane's chain of amendments, and how a row of the amendments table maps to
// it.
#pragma once

#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

#include "archive/Amendment.h"

namespace kestrova {

struct StoredAmendment {
  QString id;
  int sequence = 0;  // 1, 2, ... within the lane's amendments
  // The hash the amended record had: the amendment is bound to that content.
  QByteArray recordHash;
  QByteArray canonical;
  QByteArray previousHash;
  QByteArray hash;
  Amendment amendment;
  // Read back: whether the UTC time and the search text, kept outside the
  // hash for the window's order and filter, still follow from the fields.
  bool derivedColumnsMatch = true;
};

// "INSERT INTO amendments (<list>) VALUES (<placeholders>)" with
// AmendmentValues; the same list, selected, for AmendmentFromRow.
QString AmendmentColumnList();
QString AmendmentPlaceholders();
QVariantList AmendmentValues(const StoredAmendment& stored);

// The amendment of the current row of a query selecting AmendmentColumnList()
// first; nothing when a stored word or time is not one this program writes.
std::optional<StoredAmendment> AmendmentFromRow(const QSqlQuery& query);

}  // namespace kestrova
