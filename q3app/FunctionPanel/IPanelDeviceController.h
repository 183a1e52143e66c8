#pragma once

namespace kalvero::q3 {

// The device information panel as the main window sees it.
class IPanelDeviceController {
  public:
    virtual ~IPanelDeviceController() = default;
    // Reads the connected keyboard (AppParam::device()) into the panel and
    // fills the main window's header: labelDeviceName, connectionTypeImage,
    // nowDeviceName and nowHardNumber (IMainViewControllerQ3).
    virtual void initControler() = 0;
};

}  // namespace kalvero::q3
