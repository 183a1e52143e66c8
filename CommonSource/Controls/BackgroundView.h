#pragma once

#include <QWidget>

#include "CommonSource/Controls/WindowDragger.h"
#include "platform/core/Color.h"

namespace kalvero {

// A plain filled view (the body of most dialogs) that moves its window when
// dragged.
class BackgroundView : public QWidget, public WindowDragger {
  public:
    explicit BackgroundView(QWidget* parent = nullptr, const QRect& frame = QRect());

    platform::Color backgroundColor;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace kalvero
