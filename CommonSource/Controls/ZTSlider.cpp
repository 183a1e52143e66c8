/*
 * Handles left-button dragging itself, so that the pointer agrees with the knob the cell draws.
 * The press sets grip_, moves go through valueAt, and the release clears it; while grip_ is empty,
 * moves and releases go to QSlider.
 */
#include "CommonSource/Controls/ZTSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kalvero {
namespace {

constexpr double kKnobHeight = 18.0;
constexpr double kKnobWidth = 6.0;
constexpr double kTrackHeight = 3.0;

}  // namespace

ZTSlider::ZTSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(static_cast<int>(kKnobHeight));
}

// Repeats the arithmetic of the cell's drawKnob; the knob sizes in both must agree, or presses
// miss the drawn knob.
QRectF ZTSlider::knobRect() const {
    const QRectF track(0, (height() - kKnobHeight) / 2.0, width(), kKnobHeight);
    const double x = ZTSliderCell::fraction(*this) * (track.width() - kKnobWidth) + track.x();
    return QRectF(x, track.y(), kKnobWidth, kKnobHeight);
}

// The knob's centre travels from 3 to width - 3. At width 106 and range 0 to 100, x = 53 gives 50
// / 100 and so 50.
int ZTSlider::valueAt(double x) const {
    const double travel = width() - kKnobWidth;
    const double fraction = travel > 0 ? std::clamp((x - kKnobWidth / 2) / travel, 0.0, 1.0) : 0.0;
    return minimum() + static_cast<int>(std::lround(fraction * (maximum() - minimum())));
}

void ZTSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bar(0, (height() - kTrackHeight) / 2.0, width(), kTrackHeight);
    const QRectF knob(0, (height() - kKnobHeight) / 2.0, width(), kKnobHeight);
    cell_.drawBarInside(painter, bar, *this);
    cell_.drawKnob(painter, knob, *this);
}

void ZTSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QSlider::mousePressEvent(event);
        return;
    }
    event->accept();
    const double x = event->position().x();
    const QRectF knob = knobRect();
    const bool onKnob = x >= knob.left() && x <= knob.right();
    grip_ = onKnob ? x - knob.left() : kKnobWidth / 2;
    // Set before the position changes, so that the jump is also reported as sliderMoved.
    setSliderDown(true);
    if (!onKnob) {
        setSliderPosition(valueAt(x));
    }
}

void ZTSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!grip_) {
        QSlider::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // Less the grip is the knob's left edge, plus half a knob its centre: taken 2 in and moved to
    // 62, the centre is 63.
    setSliderPosition(valueAt(event->position().x() - *grip_ + kKnobWidth / 2));
}

void ZTSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!grip_) {
        QSlider::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    grip_.reset();
    setSliderDown(false);
}

}  // namespace kalvero
