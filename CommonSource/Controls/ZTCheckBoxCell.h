#pragma once

#include "CommonSource/Controls/ButtonCell.h"

namespace kalvero {

// A check box's whole drawing: a 12-point square in theme and hover colours,
// a check mark when on, the title 18 points right and 2 down.
class ZTCheckBoxCell : public ButtonCell {
  public:
    ZTCheckBoxCell() { titleAlignment = Qt::AlignLeft; }

    // A disabled box shows its title in the disabled title colour.
    bool changeTextColorGrayout = false;

    void draw(QPainter& painter, const QRectF& frame, const QAbstractButton& view) override;
    QColor titleColor(const QAbstractButton& view) const override;

  private:
    void drawEnabledBox(QPainter& painter, const QRectF& box, bool on) const;
};

}  // namespace kalvero
