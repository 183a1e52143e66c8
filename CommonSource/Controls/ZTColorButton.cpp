/*
 * Fills the body with backgroundColor and, when isDefault is set, draws a white frame and a black
 * one inside it.
 */
#include "CommonSource/Controls/ZTColorButton.h"

#include <QPainter>

#include "CommonSource/Controls/SystemColor.h"
#include "platform/ui/QtColor.h"

namespace kalvero {

ZTColorButton::ZTColorButton(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ButtonCell>()),
      backgroundColor(SystemColor::systemGray),
      highlightColor(SystemColor::white) {
    layer().cornerRadius = 3.0;
}

void ZTColorButton::paintBody(QPainter& painter) {
    const QRectF bounds(rect());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Fill and frames alike are cut to the layer's shape, with its corner radius of 3.
    painter.setClipPath(layer().shape(bounds));
    painter.fillRect(bounds, platform::toQColor(backgroundColor));
    if (isDefault) {
        // Strokes centred half a point inside, so each covers one pixel row.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(platform::toQColor(SystemColor::white), 1.0));
        // On a button 20 by 20 the white frame takes pixel rows 0 and 19 and the black one rows 1
        // and 18, so they touch without overlapping.
        painter.drawRect(bounds.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(platform::toQColor(SystemColor::black), 1.0));
        painter.drawRect(bounds.adjusted(1, 1, -2, -2));
    }
    painter.restore();
}

}  // namespace kalvero
