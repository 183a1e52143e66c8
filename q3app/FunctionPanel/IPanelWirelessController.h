#pragma once

#include "q3app/FunctionPanel/WirelessSlotState.h"

namespace kalvero::q3 {

// The wireless and eco-mode panel as the main window sees it.
class IPanelWirelessController {
  public:
    virtual ~IPanelWirelessController() = default;
    virtual void initControler() = 0;
    // Keeps the values the polling loop read and redraws the four pairing
    // slots from them (main thread).
    virtual void Update_PairingSlotInfo(const WirelessSlotState& state) = 0;
};

}  // namespace kalvero::q3
