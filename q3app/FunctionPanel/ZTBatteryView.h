#pragma once

#include <QWidget>

#include "platform/core/Color.h"

namespace kalvero::q3 {

// A battery-shaped gauge: a rounded outline with its terminal on the left and
// a bar anchored at the right end whose length follows batteryValue (0 to
// 100). Outline and inside take the theme's colours at every drawing.
class ZTBatteryView : public QWidget {
  public:
    explicit ZTBatteryView(QWidget* parent = nullptr, const QRect& frame = QRect());

    double batteryValue = 100;
    platform::Color batteryColor{0, 0, 0, 0};
    platform::Color frameColor{0, 0, 0, 0};
    platform::Color backgroundColor{0, 0, 0, 0};

    // The bar's rectangle in a gauge of `bounds` (top-left coordinates).
    static QRectF barRect(const QRectF& bounds, double value);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero::q3
