#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppError.h"

#include "CommonSource/XML/DeviceProfile.h"

namespace kalvero {

class MouseImage;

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

        // Each picture's element name in the definition and its field, in
        // field order.
        struct Field {
            const char* element;
            std::string TabBodyImagePaths::*path;
        };
        static const std::array<Field, 27>& fields();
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

    // Decodes every named tab picture of the archive (member names matched
    // without regard to letter case) into `tabImages`, which takes this
    // definition's picture names. BadParam at the first named picture that is
    // missing or no picture; the pictures stored before it stay.
    AppError LoadMouseTabImages(MouseImage& tabImages) const;

    std::string description() const override;
};

}  // namespace kalvero
