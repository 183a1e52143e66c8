/*
 * Keeps no rows of its own: counts and texts are fetched from the table's data source on each
 * call, so reload must follow a change in the owner's rows.
 */
#include "q3app/FunctionPanel/RemapListModel.h"

#include "q3app/FunctionPanel/RemapTableDataSource.h"
#include "q3app/FunctionPanel/RemapTableView.h"

namespace kalvero::q3 {

RemapListModel::RemapListModel(RemapTableView* table)
    : QAbstractTableModel(table), table_(*table) {}

int RemapListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for children of a row, and a flat list has none.
    if (parent.isValid() || table_.dataSource == nullptr) {
        return 0;
    }
    return table_.dataSource->numberOfRows(table_);
}

int RemapListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant RemapListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || table_.dataSource == nullptr) {
        return {};
    }
    return table_.dataSource->objectValue(table_, index.row());
}

Qt::ItemFlags RemapListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void RemapListModel::reload() {
    // The reset makes attached views ask for everything again and clears their selection.
    beginResetModel();
    endResetModel();
}

}  // namespace kalvero::q3
