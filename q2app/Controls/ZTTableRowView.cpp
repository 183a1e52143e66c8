/*
 * Lets the standard delegate draw each row, except a selected one in a table without focus, which
 * gets its own fill first.
 */
#include "q2app/Controls/ZTTableRowView.h"

#include <QAbstractItemView>
#include <QPainter>

#include "platform/ui/QtColor.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

void ZTTableRowView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const auto* table = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (!selected || table == nullptr || table->hasFocus()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (table->selectionMode() != QAbstractItemView::NoSelection) {
        painter->fillRect(option.rect, platform::toQColor(AppParam::TableViewHighlightColor));
    }
    // The base would draw its own selection over the fill, so it gets a copy of the option without
    // the selected flag. The text and the rest of the row are still its work.
    QStyleOptionViewItem unselected(option);
    unselected.state.setFlag(QStyle::State_Selected, false);
    QStyledItemDelegate::paint(painter, unselected, index);
}

}  // namespace kalvero::q2
