/*
 * Serves ranking rows to a table view as a read-only Qt model. reload() swaps in a finished
 * ranking, and the view then asks data() for each cell, one role at a time. The rows are shown in
 * the order given, with no sorting here.
 */
#include "q3app/FunctionPanel/HeatmapRankModel.h"

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTTableView.h"
#include "CommonSource/Utility/AppParam.h"
#include "q3app/FunctionPanel/PanelHeatmapController.h"

namespace kalvero::q3 {

namespace {

// Both arrays are indexed by the Column enum, so their order must follow it, and a new column
// needs an entry in each.
constexpr const char* kIdentifiers[] = {"Rank", "Key", "Fn", "Strokes"};
constexpr const char* kTitleKeys[] = {"HeatmapRank", "HeatmapKey", "HeatmapKeyFn",
                                      "HeatmapStrokes"};

}  // namespace

HeatmapRankModel::HeatmapRankModel(QObject* parent, const ZTTableView& table)
    : QAbstractTableModel(parent), table_(table) {}

const char* HeatmapRankModel::identifier(int column) {
    return column >= 0 && column < ColumnCount ? kIdentifiers[column] : "";
}

void HeatmapRankModel::reload(std::vector<KeyRankEntry> rows) {
    // The row count may change, so the swap happens inside a model reset; views then drop the
    // indexes they held into the old rows.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int HeatmapRankModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children, hence 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HeatmapRankModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString HeatmapRankModel::text(const KeyRankEntry& row, int column) const {
    switch (column) {
        case Rank:
            return QString::number(row.Rank);
        case Key:
            return QString::fromStdString(row.KeyName);
        case Fn:
            return QString::fromStdString(row.KeyNameFn);
        case Strokes:
            return QString::fromStdString(row.CountText);
        default:
            return QString();
    }
}

QVariant HeatmapRankModel::data(const QModelIndex& index, int role) const {
    // Guards the row lookup below. An unknown column needs no guard, as text() answers it with an
    // empty string.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const KeyRankEntry& row = rows_[static_cast<std::size_t>(index.row())];
    const QString shown = text(row, index.column());
    switch (role) {
        case Qt::DisplayRole:
            return shown;
        case Qt::ToolTipRole:
            return index.column() == Key || index.column() == Fn ? QVariant(shown) : QVariant();
        case Qt::FontRole:
            // The width is read from the table at each request, so the font is fitted to the
            // column as it is now.
            return PanelHeatmapController::adjustFontSizeForCell(
                shown, table_.columnWidth(index.column()));
        case Qt::ForegroundRole:
            return Theme::color(AppParam::ButtonEnableTitleColorLight,
                                AppParam::ButtonEnableTitleColorDark);
        case Qt::TextAlignmentRole:
            return QVariant(static_cast<int>(Qt::AlignCenter));
        default:
            return {};
    }
}

QVariant HeatmapRankModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount) {
        return {};
    }
    return Theme::localized(kTitleKeys[section]);
}

}  // namespace kalvero::q3
