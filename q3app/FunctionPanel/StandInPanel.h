#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "q3app/FunctionPanel/IPanelApcController.h"
#include "q3app/FunctionPanel/IPanelBatteryController.h"
#include "q3app/FunctionPanel/IPanelHeatmapController.h"
#include "q3app/FunctionPanel/IPanelLedController.h"
#include "q3app/FunctionPanel/IPanelRemapController.h"
#include "q3app/FunctionPanel/IPanelWirelessController.h"

namespace kalvero {
class ZTView;
}

namespace kalvero::q3 {

// Serves a pane whose panel is not built yet: shows the panel's name in its
// pane and keeps what the window handed it, so the window's side can be
// watched working.
class StandInPanel : public IPanelHeatmapController,
                     public IPanelBatteryController,
                     public IPanelLedController,
                     public IPanelWirelessController,
                     public IPanelApcController,
                     public IPanelRemapController {
  public:
    StandInPanel(ZTView* pane, std::string name);

    void initControler() override;
    void Update_KeyCount() override;
    QWidget* keyboardView() const override { return nullptr; }
    void polingUpdateControls(std::uint8_t values) override;
    void Update_PairingSlotInfo(const WirelessSlotState& state) override;
    void setActiveController(bool active) override;
    void setLevel(double percent, bool isOn) override;
    void Check_KeyMapFunction() override;

    const std::string& name() const { return name_; }
    // Shows a panel's name across its pane, in the theme's text colour.
    static void showName(ZTView& pane, const std::string& name);

    // What the window handed over so far.
    int initCount = 0;
    int keyCountUpdates = 0;
    int batteryLevel = -1;
    WirelessSlotState slotState;
    int slotUpdates = 0;
    bool active = false;
    std::atomic<int> levelCalls{0};
    std::atomic<double> lastLevel{-1.0};

  private:
    std::string name_;
};

}  // namespace kalvero::q3
