#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>
#include <string>

class QMouseEvent;
class QWidget;

namespace kalvero {

class BackgroundViewDelegate;

// What the two background views share: dragging the view moves its window, and
// presses are passed on or handed to the delegate. The fields are the views'
// own, reached through the view.
class WindowDragger {
  public:
    // Not owned: the delegate is the owner of the view and outlives it.
    BackgroundViewDelegate* delegate = nullptr;
    std::string nameInfo;
    bool isMoveWindow = true;
    bool isMouseEvenThrough = true;

    // Each returns whether the view should pass the event on to its base class.
    bool press(QWidget& view, const QMouseEvent& event);
    bool drag(QWidget& view, const QMouseEvent& event);
    bool release();

    bool isPressed() const { return mouseDownPoint_.has_value(); }

  private:
    std::optional<QPointF> mouseDownPoint_;  // screen, bottom-left coordinates
    QRectF mouseDownFrame_;
};

}  // namespace kalvero
