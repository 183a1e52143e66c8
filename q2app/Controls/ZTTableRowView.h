#pragma once

#include <QStyledItemDelegate>

namespace kalvero::q2 {

// Draws the rows of the profile dialogs' lists: while the table has the focus
// the selection is the system's; otherwise a selected row is filled, square,
// with the fixed table highlight colour. A table without selection fills
// nothing.
class ZTTableRowView : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace kalvero::q2
