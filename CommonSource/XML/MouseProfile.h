#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommonSource/XML/DeviceProfile.h"

namespace kalvero {

// A mouse definition (.mou). The newer program and the hub use it to
// recognise the mouse; the picture names and buttons are carried.
class MouseProfile : public DeviceProfile {
  public:
    // The 27 picture members of the mouse tabs; the newer program reads
    // them as the older one does (ledTabAlpha: the LED tab's colour mask).
    class TabBodyImagePaths {
      public:
        std::string buttonTab, ledTabOff, ledTabBlue, ledTabCyan, ledTabGreen, ledTabPurple,
            ledTabRed, ledTabWhite, ledTabYellow, ledTabIndiBlue, ledTabIndiCyan, ledTabIndiGreen,
            ledTabIndiPurple, ledTabIndiRed, ledTabIndiWhite, ledTabIndiYellow, ledTabLogoBlue,
            ledTabLogoCyan, ledTabLogoGreen, ledTabLogoPurple, ledTabLogoRed, ledTabLogoWhite,
            ledTabLogoYellow, ledTabAlpha, sensorTabLoDLow, sensorTabLoDHigh, settingTab;
    };

    class ButtonEntry {
      public:
        std::string name;
        std::int64_t code = 0;
        std::string margin;
        std::string align;
        std::int64_t date = 0;  // element "Data"
    };

    std::string mouseImage;
    TabBodyImagePaths tabBodyImages;
    std::vector<ButtonEntry> buttonList;

    std::string description() const override;
};

}  // namespace kalvero
