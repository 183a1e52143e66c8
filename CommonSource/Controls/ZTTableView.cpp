/*
 * Joins a header view, a row delegate and an outside listener into one table. setModel builds the
 * header cells that the header view looks up while painting. Opening the context menu marks a row
 * in the row delegate, and closing it clears the mark. Keys reach customDelegate last, including
 * the navigation keys that QTableView does not get.
 */
#include "CommonSource/Controls/ZTTableView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTTableHeaderView.h"
#include "CommonSource/Controls/ZTTableRowView.h"
#include "CommonSource/Controls/ZTTableViewDelegate.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/TransientParent.h"

namespace kalvero {

ZTTableView::ZTTableView(QWidget* parent)
    : QTableView(parent),
      isDarkMode(Theme::isDark()),
      rowView_(platform::makeChild<ZTTableRowView>(this)) {  // owned by the table
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    setItemDelegate(rowView_);
    setHorizontalHeader(
        std::make_unique<ZTTableHeaderView>(*this).release());  // owned by the table
    verticalHeader()->hide();
}

ZTTableView::~ZTTableView() = default;

bool ZTTableView::isNavigationKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

void ZTTableView::setModel(QAbstractItemModel* model) {
    // The base class goes first, because makeHeaderCells reads the titles through model().
    QTableView::setModel(model);
    makeHeaderCells();
}

// Takes a snapshot of the titles. Only setModel runs this, so later changes in the model do not
// reach the cells, and pointers from headerCell are dead after the next setModel.
void ZTTableView::makeHeaderCells() {
    headerCells_.clear();
    if (model() == nullptr) {
        return;
    }
    for (int column = 0; column < model()->columnCount(); ++column) {
        headerCells_.push_back(std::make_unique<ZTTableHeaderCell>(
            model()->headerData(column, Qt::Horizontal).toString()));
    }
}

ZTTableHeaderCell* ZTTableView::headerCell(int column) {
    return column >= 0 && column < static_cast<int>(headerCells_.size())
               ? headerCells_[static_cast<std::size_t>(column)].get()
               : nullptr;
}

const ZTTableHeaderCell* ZTTableView::headerCell(int column) const {
    // The cast only shares the lookup, which changes nothing in the table.
    return const_cast<ZTTableView*>(this)->headerCell(column);
}

void ZTTableView::keyPressEvent(QKeyEvent* event) {
    if (!isNavigationKey(event->key())) {
        QTableView::keyPressEvent(event);
    } else {
        // Accepted, so the key does not travel on to the parent widget.
        event->accept();
    }
    if (customDelegate != nullptr) {
        customDelegate->keyDownTableView(*event);
    }
}

void ZTTableView::mousePressEvent(QMouseEvent* event) {
    // The press ends here, so the selection stays as it was. On macOS Qt reports the Command key
    // as this modifier.
    if (!enableSelectCommandClick && event->modifiers().testFlag(Qt::ControlModifier)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void ZTTableView::contextMenuEvent(QContextMenuEvent* event) {
    // A QPointer also turns null when the menu is destroyed.
    if (menu == nullptr) {
        return;
    }
    if (isDrawShowMenuBorder) {
        // Below the last row rowAt gives -1, which outlines nothing.
        rowView_->menuRow = rowAt(event->pos().y());
        // Connected anew at each opening; the single shot drops the connection after one closing,
        // so they do not pile up.
        QObject::connect(
            menu, &QMenu::aboutToHide, this,
            [this] {
                rowView_->menuRow = -1;
                viewport()->update();
            },
            Qt::SingleShotConnection);
        viewport()->update();
    }
    platform::TransientParent::set(*menu, this);
    menu->popup(event->globalPos());
}

void ZTTableView::paintEvent(QPaintEvent* event) {
    // The ground chosen when the table was built.
    QPainter ground(viewport());
    ground.fillRect(viewport()->rect(),
                    Theme::color(isDarkMode ? AppParam::TableViewBackColorDark
                                            : AppParam::TableViewBackColorLight));
    // The base class opens its own painter on the viewport, so this one must end first.
    ground.end();
    QTableView::paintEvent(event);
}

}  // namespace kalvero
