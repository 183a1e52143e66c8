#pragma once

#include <QStyledItemDelegate>

namespace kalvero {

// Draws the themed table's rows: a selected row is filled across its whole
// width with the theme's highlight colour, the row under a contextual menu is
// outlined, and the texts take the theme's title colour.
class ZTTableRowView : public QStyledItemDelegate {
  public:
    explicit ZTTableRowView(QObject* parent);

    bool isDarkMode = false;
    // The row whose contextual menu is open (outlined), or -1.
    int menuRow = -1;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The selection fill of a row.
    static void drawSelection(QPainter& painter, const QRectF& rowRect);
};

}  // namespace kalvero
