/*
 * Draws the slider from one number: fraction places the value between 0 and 1, and the progress
 * part and the knob each scale it by their own travel. The widget draws the bar first, so the knob
 * lies on top.
 */
#include "CommonSource/Controls/ZTSliderCell.h"

#include <QPainter>
#include <QSlider>

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtColor.h"

namespace kalvero {

// This colour stands only until the first drawKnob replaces it.
ZTSliderCell::ZTSliderCell() : backgroundColor(AppParam::IndicatorButtonColorOff) {}

double ZTSliderCell::fraction(const QSlider& slider) {
    const int span = slider.maximum() - slider.minimum();
    // A slider without a range shows itself at its start.
    return span == 0 ? 0.0 : static_cast<double>(slider.value() - slider.minimum()) / span;
}

void ZTSliderCell::drawBarInside(QPainter& painter, const QRectF& bar,
                                 const QSlider& slider) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 0.5f));
    painter.drawRoundedRect(QRectF(bar.x(), bar.y(), bar.width(), 3), 1, 1);
    // At width 106 and half way, this part ends at 49 and the knob begins at 50. At the minimum
    // nothing is drawn.
    const double progress = fraction(slider) * (slider.width() - 8);
    if (progress > 0) {
        painter.setBrush(Theme::color(SystemColor::black, SystemColor::white));
        painter.drawRoundedRect(QRectF(bar.x(), bar.y(), progress, 3), 1, 1);
    }
    painter.restore();
}

void ZTSliderCell::drawKnob(QPainter& painter, const QRectF& knob, const QSlider& slider) {
    backgroundColor = Theme::isDark() ? SystemColor::white : SystemColor::black;
    // The knob's own 6 points are taken off the travel, so at the maximum its right edge meets the
    // end of the track.
    const double x = fraction(slider) * (knob.width() - 6) + knob.x();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(platform::toQColor(backgroundColor));
    painter.drawRoundedRect(QRectF(x, knob.y(), 6, 18), 3, 3);
    painter.restore();
}

}  // namespace kalvero
