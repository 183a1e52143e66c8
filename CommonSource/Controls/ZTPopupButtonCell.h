#pragma once

#include <QRectF>
#include <QString>
#include <optional>

class QComboBox;
class QPainter;

namespace kalvero {

// The pop-up button's drawing: a flat ground in the theme's button colour with
// a small chevron at the right edge, and the title (the selected item's, or a
// fixed text the owner chose) in the theme's title colour.
class ZTPopupButtonCell {
  public:
    bool isFixedDrawTitle = false;
    std::optional<QString> fixedTitle;

    // The text drawn as the title.
    QString titleFor(const QComboBox& view) const;
    void drawTitle(QPainter& painter, const QRectF& frame, const QComboBox& view) const;
    void drawBorderAndBackground(QPainter& painter, const QRectF& frame) const;
};

}  // namespace kalvero
