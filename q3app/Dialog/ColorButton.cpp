/*
 * Paints a flat swatch button by hand. The enter and leave handlers record whether the pointer is
 * inside and ask for a repaint; paintEvent then picks the colours from that flag, the button's own
 * settings and the app theme.
 */
#include "q3app/Dialog/ColorButton.h"

#include <QPainter>

#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtColor.h"

namespace kalvero::q3 {
namespace {

constexpr double kFrameWidth = 3.0;
const QColor kHighlight(0, 178, 230);

}  // namespace

ColorButton::ColorButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
}

void ColorButton::enterEvent(QEnterEvent* event) {
    mouseInView = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ColorButton::leaveEvent(QEvent* event) {
    mouseInView = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ColorButton::paintEvent(QPaintEvent*) {
    QColor fill = platform::toQColor(buttonColor);
    QColor frame = AppParam::appTheme == AppTheme::Dark ? QColor(Qt::white) : QColor(Qt::black);
    if (mouseOverHilight && mouseInView) {
        frame = kHighlight;
        fill = kHighlight;
        // Comes after both colours are assigned, so only the fill turns translucent and the frame
        // stays opaque.
        fill.setAlphaF(0.3);
    }
    QPainter painter(this);
    const QRectF bounds(rect());
    painter.fillRect(bounds, fill);
    // The pen is centred on its path: inset by half its width to stay inside.
    painter.setPen(QPen(frame, kFrameWidth));
    painter.setBrush(Qt::NoBrush);
    // 3.0 / 2 = 1.5: with each edge moved in by 1.5, the stroke covers 0 to 3 from the border.
    const double inset = kFrameWidth / 2;
    painter.drawRect(bounds.adjusted(inset, inset, -inset, -inset));
}

}  // namespace kalvero::q3
