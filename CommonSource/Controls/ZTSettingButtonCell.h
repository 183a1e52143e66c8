#pragma once

#include "CommonSource/Controls/ButtonCell.h"

namespace kalvero {

// Title and icon of the main-menu buttons, tinted by state; an "on" button may
// show its title in the selection colour.
class ZTSettingButtonCell : public ButtonCell {
  public:
    // Set by the main window before it closes: hovering changes nothing then.
    bool isRerirez = false;

    QColor titleColor(const QAbstractButton& view) const override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame,
                   const QAbstractButton& view) const override;

    // The icon's opaque pixels in `color`, drawn at the frame's left edge,
    // centred vertically.
    static void tintedImage(QPainter& painter, const QImage& image, const QRectF& frame,
                            const QColor& color);

  private:
    // The title colours without the selection row.
    QColor stateColor(const QAbstractButton& view) const;
};

}  // namespace kalvero
