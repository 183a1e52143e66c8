#pragma once

namespace kalvero::q3 {

// The APC panel as the main window sees it.
class IPanelApcController {
  public:
    virtual ~IPanelApcController() = default;
    virtual void initControler() = 0;
    // Activates or deactivates the APC tools on the keyboard view.
    virtual void setActiveController(bool active) = 0;
    // Moves the key-stroke meter towards `percent` (0 to 100). Called from the
    // polling queue: the panel draws on the main thread itself.
    virtual void setLevel(double percent, bool isOn) = 0;
};

}  // namespace kalvero::q3
