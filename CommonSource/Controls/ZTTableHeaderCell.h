#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace kalvero {

// A column header of the themed table: the table's ground over the whole cell
// and the title in the theme's title colour, indented 8 points or centred,
// 3 points below the cell's top.
class ZTTableHeaderCell {
  public:
    explicit ZTTableHeaderCell(const QString& title);

    QString title;
    bool isDarkMode = false;
    bool isCentering = false;

    void draw(QPainter& painter, const QRectF& frame) const;
    void drawInterior(QPainter& painter, const QRectF& frame) const;
};

}  // namespace kalvero
