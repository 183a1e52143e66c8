#pragma once

#include <QWidget>

#include "platform/core/Color.h"

namespace kalvero {

// A check mark (a tick with its short arm on the left) in the theme's title colour.
class ZTCheckView : public QWidget {
  public:
    explicit ZTCheckView(QWidget* parent = nullptr, const QRect& frame = QRect());

    bool checkValue = false;
    // Reset to the theme's title colour at every draw.
    platform::Color checkColor;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero
