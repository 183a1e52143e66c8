#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "q3app/FunctionPanel/KeyRankEntry.h"

namespace kalvero {
class ZTTableView;
}

namespace kalvero::q3 {

// The ranking table's rows and cells: the columns "Rank", "Key", "Fn" and
// "Strokes", the key names as their own tooltips, each cell's font fitted to
// its column. A child of the table it serves.
class HeatmapRankModel : public QAbstractTableModel {
  public:
    enum Column { Rank = 0, Key, Fn, Strokes, ColumnCount };

    HeatmapRankModel(QObject* parent, const ZTTableView& table);

    // Replaces the rows shown.
    void reload(std::vector<KeyRankEntry> rows);
    const std::vector<KeyRankEntry>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The column's identifier ("Rank", "Key", "Fn", "Strokes").
    static const char* identifier(int column);

  private:
    QString text(const KeyRankEntry& row, int column) const;

    const ZTTableView& table_;
    std::vector<KeyRankEntry> rows_;
};

}  // namespace kalvero::q3
