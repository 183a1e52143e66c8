/*
 * Builds the seven panel controllers, handing each the pane it fills, and returns them behind
 * their interfaces for the caller to own. The panes and the keyboard picture are passed on as
 * plain pointers, so they stay the caller's.
 */
#include "q3app/FunctionPanel/FunctionPanelFactory.h"

#include "CommonSource/Controls/ZTView.h"
#include "q3app/FunctionPanel/PanelApcController.h"
#include "q3app/FunctionPanel/PanelBatteryController.h"
#include "q3app/FunctionPanel/PanelDeviceController.h"
#include "q3app/FunctionPanel/PanelHeatmapController.h"
#include "q3app/FunctionPanel/PanelLedController.h"
#include "q3app/FunctionPanel/PanelRemapController.h"
#include "q3app/FunctionPanel/PanelWirelessController.h"
#include "q3app/KeyboardView/KeyboardView.h"

namespace kalvero::q3 {

FunctionPanels FunctionPanelFactory::make(const FunctionPanelPanes& panes,
                                          KeyboardView* keyboardView) {
    FunctionPanels panels;
    panels.device = std::make_unique<PanelDeviceController>(panes.device);
    auto heatmap = std::make_unique<PanelHeatmapController>(panes.heatmap);
    // The interface has no setter for the picture, so the panel is held by its concrete type until
    // this call is done, and only then moved into `panels`. The APC panel takes the same picture
    // through its constructor.
    heatmap->setKeyboardView(keyboardView);
    panels.heatmap = std::move(heatmap);
    panels.battery = std::make_unique<PanelBatteryController>(panes.battery);
    panels.led = std::make_unique<PanelLedController>(panes.led);
    panels.wireless = std::make_unique<PanelWirelessController>(panes.wireless);
    panels.apc = std::make_unique<PanelApcController>(panes.apc, keyboardView);
    panels.remap = std::make_unique<PanelRemapController>(panes.remap);
    return panels;
}

}  // namespace kalvero::q3
