#include "CommonSource/Controls/ZTSlider.h"

#include <QPainter>

namespace kalvero {
namespace {

constexpr double kKnobHeight = 18.0;
constexpr double kTrackHeight = 3.0;

}  // namespace

ZTSlider::ZTSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(static_cast<int>(kKnobHeight));
}

void ZTSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bar(0, (height() - kTrackHeight) / 2.0, width(), kTrackHeight);
    const QRectF knob(0, (height() - kKnobHeight) / 2.0, width(), kKnobHeight);
    cell_.drawBarInside(painter, bar, *this);
    cell_.drawKnob(painter, knob, *this);
}

}  // namespace kalvero
