/*
 * Fills the whole bar with the start colour, then lays a gradient to the end colour over the part
 * below the flat top.
 */
#include "CommonSource/Controls/MainTabBarView.h"

#include <QLinearGradient>
#include <QPainter>

namespace kalvero {
namespace {

constexpr double kFlatTop = 25.0;

}  // namespace

MainTabBarView::MainTabBarView(QWidget* parent, const QRect& frame) : QWidget(parent) {
    if (frame.isValid()) {
        setGeometry(frame);
    }
}

void MainTabBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), startColor);
    // The gradient runs downwards over the area below the flat top.
    const QRectF area(0, kFlatTop, width(), std::max(0.0, height() - kFlatTop));
    // At height 60 it runs from y 25 to 60; at 25 or less nothing is left to shade.
    QLinearGradient shading(area.topLeft(), area.bottomLeft());
    shading.setColorAt(0, startColor);
    shading.setColorAt(1, endColor);
    painter.fillRect(area, shading);
}

}  // namespace kalvero
