#pragma once

#include "CommonSource/Controls/ZTButtonCell.h"

namespace kalvero {

// A radio button's whole drawing: a 12-point white circle with a theme outline
// (blue under the pointer), a black dot when on, the title 18 points right in
// the enabled or disabled title colour.
class ZTRadioButtonCell : public ZTButtonCell {
  public:
    ZTRadioButtonCell() { titleAlignment = Qt::AlignLeft; }

    void draw(QPainter& painter, const QRectF& frame, const QAbstractButton& view) override;
};

}  // namespace kalvero
