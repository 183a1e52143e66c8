/*
 * Paints a battery gauge in layers, each covering part of the one before: outline, inside,
 * terminal, then the charge bar. The theme is read again at each paint, so a repaint is enough to
 * follow a theme change.
 */
#include "q3app/FunctionPanel/ZTBatteryView.h"

#include <QPainter>
#include <QPainterPath>

#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtColor.h"

namespace kalvero::q3 {

ZTBatteryView::ZTBatteryView(QWidget* parent, const QRect& frame) : QWidget(parent) {
    // The default QRect is invalid, which leaves the placement to the parent or a layout.
    if (frame.isValid()) {
        setGeometry(frame);
    }
}

QRectF ZTBatteryView::barRect(const QRectF& bounds, double value) {
    // The bar keeps 16 free at each side. In bounds 132 wide and 40 high at x 0, inner is 100; a
    // value of 25 gives a bar 25 wide from x 91 to 116 and 28 high, and a value of 0 gives no
    // width.
    const double inner = bounds.width() - 32;
    const double length = inner / 100 * value;
    return QRectF(bounds.x() + 16 + inner - length, bounds.y() + 6, length, bounds.height() - 12);
}

void ZTBatteryView::paintEvent(QPaintEvent*) {
    const bool dark = AppParam::appTheme == AppTheme::Dark;
    frameColor = dark ? AppParam::BackgroundColorLight : AppParam::BackgroundColorDark;
    backgroundColor = dark ? AppParam::BackgroundColorDark : AppParam::BackgroundColorLight;

    // The shape is symmetric about the middle line, so the top-left
    // coordinates draw it as the bottom-left ones describe it.
    const QRectF r(rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(r.x() + 10, r.y(), r.width() - 20, r.height()), 3, 3);
    painter.fillPath(outline, platform::toQColor(frameColor));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(r.x() + 13, r.y() + 3, r.width() - 26, r.height() - 6),
                     platform::toQColor(backgroundColor));
    painter.fillRect(QRectF(r.x() + 4, (r.y() + r.height()) / 2 - 12, 6, 24),
                     platform::toQColor(frameColor));
    painter.fillRect(barRect(r, batteryValue), platform::toQColor(batteryColor));
}

}  // namespace kalvero::q3
