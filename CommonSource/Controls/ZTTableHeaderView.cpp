/*
 * Asks the table for the column's cell at each painting and keeps no pointer to it, so cells
 * rebuilt for a new model are picked up here without notice.
 */
#include "CommonSource/Controls/ZTTableHeaderView.h"

#include <QPainter>

#include "CommonSource/Controls/ZTTableHeaderCell.h"
#include "CommonSource/Controls/ZTTableView.h"

namespace kalvero {

ZTTableHeaderView::ZTTableHeaderView(ZTTableView& table)
    : QHeaderView(Qt::Horizontal, &table), table_(table) {}

void ZTTableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // A column without a cell is left unpainted.
    if (const ZTTableHeaderCell* cell = table_.headerCell(logicalIndex)) {
        painter->save();
        painter->setFont(font());
        cell->draw(*painter, QRectF(rect));
        painter->restore();
    }
}

}  // namespace kalvero
