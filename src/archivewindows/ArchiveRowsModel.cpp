// The archive window's table model: fixed columns, texts made on demand.
#include "archivewindows/ArchiveRowsModel.h"

#include "documents/OpacityToK.h"
#include "documents/Regional.h"

namespace kestrova {
namespace {

// Turns the archive's rows into the titles, texts and alignment that a Qt table view asks for.
// SetRows replaces the whole list within a model reset; after that the view's calls read rows_ and
// make each text anew, with nothing cached. Column numbers are cast straight to RowColumn, so the
// order of that enum is the order on the screen, and kArchiveColumnCount must change with it.
constexpr int kKDecimals = 3;
constexpr int kNDecimals = 1;

}  // namespace

QString ArchiveColumnTitle(RowColumn column) {
  switch (column) {
    case RowColumn::Date:
      return QStringLiteral("Дата");
    case RowColumn::VehicleNumber:
      return QStringLiteral("№ автомобиля");
    case RowColumn::Make:
      return QStringLiteral("Марка");
    case RowColumn::Owner:
      return QStringLiteral("Владелец");
    case RowColumn::Kind:
      return QStringLiteral("Испытание");
    case RowColumn::K:
      return QStringLiteral("K, м-1");
    case RowColumn::N:
      return QStringLiteral("N, %");
    case RowColumn::Verdict:
      return QStringLiteral("Результат");
    case RowColumn::Decision:
      return QStringLiteral("Решение");
  }
  // Reached only by a value that no case names, such as a section number headerData cast without a
  // range check.
  return QString();
}

QString ArchiveCellText(const ArchiveRow& row, RowColumn column) {
  switch (column) {
    case RowColumn::Date:
      return FormatShortDate(row.endedAt.date()) + QLatin1Char(' ') +
             FormatLongTime(row.endedAt.time());
    case RowColumn::VehicleNumber:
      return row.vehicleNumber;
    case RowColumn::Make:
      return row.make;
    case RowColumn::Owner:
      return row.owner;
    case RowColumn::Kind:
      return TestKindText(row.kind);
    case RowColumn::K:
      // An empty cell means the test has no result; kNoKMark means there is a result but no K
      // value for it.
      if (!row.result) return QString();
      // Dividing by 1000.0 and not 1000 keeps the fraction: 1234 becomes 1.234, shown with three
      // decimals.
      return row.result->kThousandths ? FormatFixed(*row.result->kThousandths / 1000.0, kKDecimals)
                                      : kNoKMark;
    case RowColumn::N:
      // Tenths of a percent: 253 is shown as 25.3.
      return row.result ? FormatFixed(row.result->opacityTenths / 10.0, kNDecimals) : QString();
    case RowColumn::Verdict:
      return row.result ? VerdictWord(*row.result) : QString();
    case RowColumn::Decision:
      return DecisionText(row);
  }
  return QString();
}

void ArchiveRowsModel::SetRows(QVector<ArchiveRow> rows) {
  // The rows may change only between these two calls. The reset tells views to drop the indexes
  // they hold and ask for everything again.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int ArchiveRowsModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so any valid parent has none; columnCount follows the same rule.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ArchiveRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kArchiveColumnCount;
}

QVariant ArchiveRowsModel::data(const QModelIndex& index, int role) const {
  // An index with row 5, used after the list has shrunk to three rows, gets an empty value instead
  // of reading past the end.
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const auto column = static_cast<RowColumn>(index.column());
  if (role == Qt::DisplayRole) return ArchiveCellText(rows_[index.row()], column);
  if (role == Qt::TextAlignmentRole && (column == RowColumn::K || column == RowColumn::N)) {
    // With a fixed number of decimals, right alignment puts the decimal marks of K and N under one
    // another.
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant ArchiveRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return ArchiveColumnTitle(static_cast<RowColumn>(section));
}

}  // namespace kestrova
