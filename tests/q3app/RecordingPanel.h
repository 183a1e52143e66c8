#pragma once

#include "q3app/FunctionPanel/IPanelHeatmapController.h"
#include "q3app/FunctionPanel/IPanelWirelessController.h"
#include "q3app/FunctionPanel/WirelessSlotState.h"

namespace kalvero::q3::test {

// Put in a panel's place in the window, it keeps what the window hands the
// panel, so that the window's side of the exchange can be watched. Main
// thread only, as the panels are.
class RecordingPanel : public IPanelHeatmapController, public IPanelWirelessController {
  public:
    void initControler() override { ++initCount; }
    void Update_KeyCount() override { ++keyCountUpdates; }
    QWidget* keyboardView() const override { return nullptr; }
    void Update_PairingSlotInfo(const WirelessSlotState& state) override {
        slotState = state;
        ++slotUpdates;
    }

    int initCount = 0;
    int keyCountUpdates = 0;
    WirelessSlotState slotState;
    int slotUpdates = 0;
};

}  // namespace kalvero::q3::test
