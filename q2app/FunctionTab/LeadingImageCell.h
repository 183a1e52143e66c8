#pragma once

#include "CommonSource/Controls/ButtonCell.h"

namespace kalvero::q2 {

// A switch's content: its image at the left edge, the title after it.
class LeadingImageCell : public ButtonCell {
  public:
    void draw(QPainter& painter, const QRectF& frame, const QAbstractButton& view) override;

    // Between the image and the title.
    static constexpr double kGap = 8;
};

}  // namespace kalvero::q2
