#pragma once

#include <cstdint>

namespace kalvero::q3 {

// The battery panel as the main window sees it.
class IPanelBatteryController {
  public:
    virtual ~IPanelBatteryController() = default;
    virtual void initControler() = 0;
    // Shows the remaining battery level, 0 to 100 (main thread).
    virtual void polingUpdateControls(std::uint8_t values) = 0;
};

}  // namespace kalvero::q3
