#include "q3app/FunctionPanel/FunctionPanelFactory.h"

#include "q3app/FunctionPanel/StandInDevicePanel.h"
#include "q3app/FunctionPanel/StandInPanel.h"

namespace kalvero::q3 {

FunctionPanels FunctionPanelFactory::make(const FunctionPanelPanes& panes) {
    FunctionPanels panels;
    panels.device = std::make_unique<StandInDevicePanel>(panes.device);
    panels.heatmap = std::make_unique<StandInPanel>(panes.heatmap, "PanelHeatmap");
    panels.battery = std::make_unique<StandInPanel>(panes.battery, "PanelBattery");
    panels.led = std::make_unique<StandInPanel>(panes.led, "PanelLed");
    panels.wireless = std::make_unique<StandInPanel>(panes.wireless, "PanelWireless");
    panels.apc = std::make_unique<StandInPanel>(panes.apc, "PanelApc");
    panels.remap = std::make_unique<StandInPanel>(panes.remap, "PanelRemap");
    return panels;
}

}  // namespace kalvero::q3
