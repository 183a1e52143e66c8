#pragma once

#include <memory>

#include "q3app/FunctionPanel/IPanelApcController.h"
#include "q3app/FunctionPanel/IPanelBatteryController.h"
#include "q3app/FunctionPanel/IPanelDeviceController.h"
#include "q3app/FunctionPanel/IPanelHeatmapController.h"
#include "q3app/FunctionPanel/IPanelLedController.h"
#include "q3app/FunctionPanel/IPanelRemapController.h"
#include "q3app/FunctionPanel/IPanelWirelessController.h"

namespace kalvero {
class ZTView;
}

namespace kalvero::q3 {

class KeyboardView;

// The seven panes of the main window's panel strip, each a themed view that
// its panel fills. Owned by the window.
struct FunctionPanelPanes {
    ZTView* device = nullptr;
    ZTView* heatmap = nullptr;
    ZTView* battery = nullptr;
    ZTView* led = nullptr;
    ZTView* wireless = nullptr;
    ZTView* apc = nullptr;
    ZTView* remap = nullptr;
};

// The seven panel controllers, reached by the main window only through their
// interfaces. Each builds its view inside its pane.
struct FunctionPanels {
    std::unique_ptr<IPanelDeviceController> device;
    std::unique_ptr<IPanelHeatmapController> heatmap;
    std::unique_ptr<IPanelBatteryController> battery;
    std::unique_ptr<IPanelLedController> led;
    std::unique_ptr<IPanelWirelessController> wireless;
    std::unique_ptr<IPanelApcController> apc;
    std::unique_ptr<IPanelRemapController> remap;
};

// Where the main window gets its panels: the one place that names the class
// serving each pane.
class FunctionPanelFactory {
  public:
    FunctionPanelFactory() = delete;
    // `keyboardView` is the window's keyboard picture, which the APC and
    // heat-map panels paint on.
    static FunctionPanels make(const FunctionPanelPanes& panes, KeyboardView* keyboardView);
};

}  // namespace kalvero::q3
