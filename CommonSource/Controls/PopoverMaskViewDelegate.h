#pragma once

class QWidget;

namespace kalvero {

// Told of a click on the pop-over mask.
class PopoverMaskViewDelegate {
  public:
    virtual ~PopoverMaskViewDelegate() = default;
    virtual void mouseDownPopoverMaskView(QWidget* id) = 0;
};

}  // namespace kalvero
