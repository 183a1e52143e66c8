#pragma once

class QWidget;

namespace kalvero {

// Receives a press on a ZTButtonView or a ZTTextButton.
class ZTButtonViewDelegate {
  public:
    virtual ~ZTButtonViewDelegate() = default;
    virtual void mouseDownButtonView(QWidget* id) = 0;
};

}  // namespace kalvero
