#pragma once

#include "q3app/FunctionPanel/IPanelDeviceController.h"

class QLabel;

namespace kalvero {
class ZTView;
}

namespace kalvero::q3 {

// Serves the device pane until the device panel is built: shows the pane's
// name and does for the header what the device panel does: the keyboard's
// name and hardware number from the entry's memory copy into the main
// window's name label, connection picture, nowDeviceName and nowHardNumber.
class StandInDevicePanel : public IPanelDeviceController {
  public:
    explicit StandInDevicePanel(ZTView* pane);
    void initControler() override;
};

}  // namespace kalvero::q3
