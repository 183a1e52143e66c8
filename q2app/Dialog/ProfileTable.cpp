/*
 * Wraps a single-column table view and passes its selection changes on to the owner. Rows go in
 * through fill; a selection made by the user or by selectRow reaches onSelectionChanged, which
 * hands the row to the callback. The selecting_ flag mutes that path while the class replaces rows
 * or restores a selection. indexSet outlives a refill, so the owner can select the same row again.
 */
#include "q2app/Dialog/ProfileTable.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q2app/Controls/ZTTableRowView.h"
#include "q2app/Controls/ZTTableView.h"
#include "q2app/Device/UiParts/AppUtilUi.h"
#include "q2app/Dialog/Q2Dialog.h"

namespace kalvero::q2 {
namespace {

constexpr int kFontSize = 13;
constexpr int kRowHeight = 20;
constexpr double kColumnPadding = 5;

}  // namespace

ProfileTable::ProfileTable(QWidget* parent, const QRect& frame,
                           std::function<void(int row)> rowChanged)
    : rowChanged_(std::move(rowChanged)) {
    view = platform::makeChild<ZTTableView>(parent);
    view->setGeometry(frame);
    // The table owns its model.
    model_ = std::make_unique<QStandardItemModel>(0, 1, view).release();
    // setModel creates the selection model that the connection below listens to, so it must come
    // first.
    view->setModel(model_);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    view->setShowGrid(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFont(platform::UiFont::system(kFontSize));
    Q2Dialog::paintAsField(*view);
    if (AppUtilUi::isDarkMode()) {
        view->setItemDelegate(platform::makeChild<ZTTableRowView>(view));
    }
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [this] { onSelectionChanged(); });
}

// Replaces the rows and leaves none selected. The widest name is sought anew each time, so the
// column can also shrink; an empty list keeps the old width.
void ProfileTable::fill(const std::vector<std::string>& names) {
    const QFontMetricsF metrics(platform::UiFont::system(kFontSize));
    // A cell draws its text inside the style's margins; the column takes
    // them besides, so the widest name shows whole.
    const int cellMargins =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    double widest = 0;
    for (const std::string& name : names) {
        const double width = metrics.horizontalAdvance(QString::fromStdString(name));
        if (width > widest) {
            widest = width;
            // With a style margin of 2, a name 80.2 wide gives ceil(85.2) + 2 * (2 + 1) = 92.
            view->setColumnWidth(0,
                                 static_cast<int>(std::ceil(width + kColumnPadding)) + cellMargins);
        }
    }
    // Removing a selected row changes the selection; unmuted, that would call the owner while the
    // list is being replaced.
    selecting_ = true;
    model_->setRowCount(0);
    for (const std::string& name : names) {
        auto item = std::make_unique<QStandardItem>(QString::fromStdString(name));
        item->setForeground(rowColour_);
        model_->appendRow(item.release());
    }
    selecting_ = false;
}

// The colour is kept for rows added later and applied to those already there.
void ProfileTable::setRowColour(const QColor& colour) {
    rowColour_ = colour;
    for (int row = 0; row < model_->rowCount(); ++row) {
        model_->item(row)->setForeground(colour);
    }
}

int ProfileTable::selectedRow() const {
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ProfileTable::selectRow(int row) {
    view->selectRow(row);
}

void ProfileTable::onSelectionChanged() {
    if (selecting_) {
        return;
    }
    const int row = selectedRow();
    // After a shorter refill the remembered row can lie past the end; it is then not restored, and
    // the callback gets -1.
    if (row < 0 && !indexSet.empty() && *indexSet.begin() < model_->rowCount()) {
        // A click that leaves no row selected keeps the previous selection.
        selecting_ = true;
        // Restored without a callback, because the owner was told of this row when it was first
        // accepted.
        selectRow(*indexSet.begin());
        selecting_ = false;
        return;
    }
    if (row >= 0) {
        // Updated before the callback runs, so that the owner finds it current.
        indexSet = {row};
    }
    rowChanged_(row);
}

}  // namespace kalvero::q2
