#pragma once

namespace kalvero::q3 {

// The indicator-LED panel as the main window sees it.
class IPanelLedController {
  public:
    virtual ~IPanelLedController() = default;
    virtual void initControler() = 0;
};

}  // namespace kalvero::q3
