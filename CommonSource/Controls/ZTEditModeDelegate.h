#pragma once

class QWidget;

namespace kalvero {

// Told of a press in a ZTEditMode field.
class ZTEditModeDelegate {
  public:
    virtual ~ZTEditModeDelegate() = default;
    virtual void mouseDownEditMode(QWidget* id) = 0;
};

}  // namespace kalvero
