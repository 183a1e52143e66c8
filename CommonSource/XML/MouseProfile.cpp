/*
 * Loads the mouse tab pictures into a MouseImage and lists the definition's fields. A fixed table
 * pairs each element name with its string member, so that loading can walk all the tabs in one
 * loop. Loaded pictures are keyed by their member name, so tabs that name the same picture share
 * one stored copy.
 */
#include "CommonSource/XML/MouseProfile.h"

#include "CommonSource/XML/MouseImage.h"
#include "CommonSource/XML/ProfilePicture.h"

namespace kalvero {

const std::array<MouseProfile::TabBodyImagePaths::Field, 27>&
MouseProfile::TabBodyImagePaths::fields() {
    using P = TabBodyImagePaths;
    // The row count is part of the type. A 28th row needs the size changed in the return type as
    // well, and a missing row would leave a null member pointer for LoadMouseTabImages to follow.
    static const std::array<Field, 27> table = {{
        {"ButtonTab", &P::buttonTab},
        {"LedTabOff", &P::ledTabOff},
        {"LedTabBlue", &P::ledTabBlue},
        {"LedTabCyan", &P::ledTabCyan},
        {"LedTabGreen", &P::ledTabGreen},
        {"LedTabPurple", &P::ledTabPurple},
        {"LedTabRed", &P::ledTabRed},
        {"LedTabWhite", &P::ledTabWhite},
        {"LedTabYellow", &P::ledTabYellow},
        {"LedTabIndiBlue", &P::ledTabIndiBlue},
        {"LedTabIndiCyan", &P::ledTabIndiCyan},
        {"LedTabIndiGreen", &P::ledTabIndiGreen},
        {"LedTabIndiPurple", &P::ledTabIndiPurple},
        {"LedTabIndiRed", &P::ledTabIndiRed},
        {"LedTabIndiWhite", &P::ledTabIndiWhite},
        {"LedTabIndiYellow", &P::ledTabIndiYellow},
        {"LedTabLogoBlue", &P::ledTabLogoBlue},
        {"LedTabLogoCyan", &P::ledTabLogoCyan},
        {"LedTabLogoGreen", &P::ledTabLogoGreen},
        {"LedTabLogoPurple", &P::ledTabLogoPurple},
        {"LedTabLogoRed", &P::ledTabLogoRed},
        {"LedTabLogoWhite", &P::ledTabLogoWhite},
        {"LedTabLogoYellow", &P::ledTabLogoYellow},
        {"LedTabAlpha", &P::ledTabAlpha},
        {"SensorTabLoDLow", &P::sensorTabLoDLow},
        {"SensorTabLoDHigh", &P::sensorTabLoDHigh},
        {"SettingTab", &P::settingTab},
    }};
    return table;
}

AppError MouseProfile::LoadMouseTabImages(MouseImage& tabImages) const {
    tabImages.imagefiles = tabBodyImages;
    for (const auto& field : TabBodyImagePaths::fields()) {
        const std::string& name = tabBodyImages.*(field.path);
        // A tab that names no picture is not an error; its name stays empty in imagefiles too.
        if (name.empty()) {
            continue;
        }
        auto picture = ProfilePicture::load(profilePath, name, true);
        // By now imagefiles and the earlier pictures are already stored, so tabImages is complete
        // only when NoError is returned.
        if (!picture) {
            return AppError::BadParam;
        }
        tabImages.deviceimages[name] = std::move(*picture);
    }
    return AppError::NoError;
}

std::string MouseProfile::description() const {
    std::string text = DeviceProfile::description();
    describe(text, "mouseImage", mouseImage);
    describe(text, "buttonList", std::to_string(buttonList.size()));
    return text;
}

}  // namespace kalvero
