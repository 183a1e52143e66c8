/*
 * Paints a table cell in layers: the selection fill, the standard delegate's content, then the
 * menu row's lines on top. It runs once per cell, so a row's fill and lines are pieced together
 * from its columns.
 */
#include "CommonSource/Controls/ZTTableRowView.h"

#include <QPainter>

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

ZTTableRowView::ZTTableRowView(QObject* parent)
    : QStyledItemDelegate(parent), isDarkMode(Theme::isDark()) {}

void ZTTableRowView::drawSelection(QPainter& painter, const QRectF& rowRect) {
    painter.fillRect(rowRect, Theme::color(AppParam::TableViewHighlightColorLight,
                                           AppParam::TableViewHighlightColorDark));
}

void ZTTableRowView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    if (option.state.testFlag(QStyle::State_Selected)) {
        drawSelection(*painter, QRectF(option.rect));
    }
    // Works on a copy without the selected and focus flags, so the base class adds no highlight or
    // focus frame over the fill above.
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_Selected;
    plain.state &= ~QStyle::State_HasFocus;
    const QColor text =
        Theme::color(AppParam::ButtonEnableTitleColorLight, AppParam::ButtonEnableTitleColorDark);
    plain.palette.setColor(QPalette::Text, text);
    QStyledItemDelegate::paint(painter, plain, index);
    // Only top and bottom lines are drawn, so none show between columns.
    if (index.row() == menuRow) {
        painter->save();
        painter->setPen(QPen(Theme::color(SystemColor::systemGray), 2.0));
        painter->drawLine(option.rect.topLeft(), option.rect.topRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
}

}  // namespace kalvero
