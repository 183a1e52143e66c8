#pragma once

class QWidget;

namespace kalvero {

// Receives a press on a background view when the view does not pass it on.
class BackgroundViewDelegate {
  public:
    virtual ~BackgroundViewDelegate() = default;
    virtual void backgroundViewMouseDown(QWidget* id) = 0;
};

}  // namespace kalvero
