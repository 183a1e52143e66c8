#pragma once

#include <QAbstractTableModel>

namespace kalvero::q3 {

class RemapTableView;

// The one-column model of a remap list: each row asks the list's data source,
// so a list without one is empty.
class RemapListModel : public QAbstractTableModel {
  public:
    explicit RemapListModel(RemapTableView* table);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Everything may have changed.
    void reload();

  private:
    RemapTableView& table_;
};

}  // namespace kalvero::q3
