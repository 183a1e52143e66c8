/*
 * Keeps the labels and the selection, and lets its cell read them back at each painting. A press
 * is turned into a segment index, stored and then reported.
 */
#include "CommonSource/Controls/ZTSegmentedControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "CommonSource/Controls/Theme.h"

namespace kalvero {

ZTSegmentedControl::ZTSegmentedControl(QWidget* parent)
    : QWidget(parent), isDarkMode(Theme::isDark()) {
    setFocusPolicy(Qt::NoFocus);
}

void ZTSegmentedControl::setLabels(const QStringList& labels) {
    labels_ = labels;
    update();
}

// Sends no action, which only a press does; an index without a segment, such as -1, shows none as
// selected.
void ZTSegmentedControl::setSelectedSegment(int segment) {
    selected_ = segment;
    update();
}

void ZTSegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The strip clips to its rounded shape, radius 10 on every corner.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape);
    for (int segment = 0; segment < segmentCount(); ++segment) {
        drawSegment(painter, segment);
    }
}

void ZTSegmentedControl::drawSegment(QPainter& painter, int segment) {
    cell_.drawSegment(painter, segment, *this);
}

void ZTSegmentedControl::mousePressEvent(QMouseEvent* event) {
    if (segmentCount() == 0 || width() <= 0) {
        return;
    }
    // In a strip 300 wide with three segments, x = 150 gives 1.5 and so segment 1; x = 300 gives
    // 3, which the clamp brings back to 2.
    const int segment = std::clamp(
        static_cast<int>(event->position().x() * segmentCount() / width()), 0, segmentCount() - 1);
    setSelectedSegment(segment);
    if (action) {
        action(segment);
    }
}

}  // namespace kalvero
