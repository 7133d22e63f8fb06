// The archive window's table: the rows the archive returned, one column per
// RowColumn, in the texts and formats the rest of the program shows.
#pragma once

#include <QAbstractTableModel>
#include <QVector>

#include "archive/RecordQuery.h"

namespace kestrova {

// The columns in the order of RowColumn.
inline constexpr int kArchiveColumnCount = 9;

QString ArchiveColumnTitle(RowColumn column);
QString ArchiveCellText(const ArchiveRow& row, RowColumn column);

class ArchiveRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetRows(QVector<ArchiveRow> rows);
  const QVector<ArchiveRow>& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QVector<ArchiveRow> rows_;
};

}  // namespace kestrova
