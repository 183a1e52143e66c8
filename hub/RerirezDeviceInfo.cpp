/*
 * Sorts a device into newer family, older keyboard or mouse from its model number and definition,
 * and derives the type text, shown number, pictures and program to start from that. Nothing is
 * cached: each call reads the fields again, so a changed modelNumber or profile shows at the next
 * call. The pictures and numbers share one loose test for the newer family, while the program to
 * start rests on a stricter one that looks only at the beginning and minds case.
 */
#include "hub/RerirezDeviceInfo.h"

#include <algorithm>
#include <cctype>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/XML/DeviceProfile.h"
#include "platform/ui/ImageLibrary.h"

namespace kalvero::hub {

namespace {

std::string upper(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool beginsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned. Case counts here.
    return text.rfind(prefix, 0) == 0;
}

// Containment that ignores case.
bool has(const std::string& text, const char* part) {
    return upper(text).find(upper(part)) != std::string::npos;
}

std::optional<QImage> themedImage(const char* name) {
    return platform::ImageLibrary::themed(name, Theme::isDark());
}

}  // namespace

bool RerirezDeviceInfo::isNewerSeriesModel(const std::string& modelNumber) {
    return beginsWith(modelNumber, "Q3") || beginsWith(modelNumber, "Q4") ||
           beginsWith(modelNumber, "W1") || beginsWith(modelNumber, "Y1");
}

bool RerirezDeviceInfo::isKeyboardDefinition(const DeviceProfile* profile) {
    // A null profile counts as no keyboard, so an older device without a definition is handled as
    // a mouse throughout.
    return profile != nullptr && upper(profile->type) == "KEYBOARD";
}

bool RerirezDeviceInfo::isNewerFamilyForPictures() const {
    return has(modelNumber, "Q4") || has(modelNumber, "Q3") || beginsWith(modelNumber, "W1") ||
           beginsWith(modelNumber, "Y1");
}

std::string RerirezDeviceInfo::deviceTypeKey() const {
    const std::string& m = modelNumber;
    if (beginsWith(m, "Q4")) {
        return has(m, "Q4U") || has(m, "Q4H") ? "DeviceListProductTypeQ4" : "";
    }
    if (has(m, "Q3")) {
        // Q3U is tested before Q3S, so a number holding both gets the plain Q3 type, as does one
        // holding neither.
        if (has(m, "Q3U")) {
            return "DeviceListProductTypeQ3";
        }
        return has(m, "Q3S") ? "DeviceListProductTypeQ3S" : "DeviceListProductTypeQ3";
    }
    if (beginsWith(m, "W1")) {
        return has(m, "W1U") || has(m, "W1H") ? "DeviceListProductTypeW1" : "";
    }
    if (beginsWith(m, "Y1")) {
        return has(m, "Y1U") ? "DeviceListProductTypeY1" : "";
    }
    if (isKeyboardDefinition(profile.get())) {
        return "DeviceListProductTypeQ2";
    }
    return beginsWith(m.substr(0, 6), "X05") ? "DeviceListProductTypeMouseX05U"
                                             : "DeviceListProductTypeMouse";
}

std::string RerirezDeviceInfo::deviceType() const {
    const std::string key = deviceTypeKey();
    return key.empty() ? std::string() : Theme::localized(key).toStdString();
}

std::string RerirezDeviceInfo::modelNumberForQ3() const {
    return isNewerFamilyForPictures() ? hardNumber : std::string();
}

std::string RerirezDeviceInfo::modelNumberForQ2() const {
    if (isNewerFamilyForPictures()) {
        return {};
    }
    if (isKeyboardDefinition(profile.get())) {
        return modelNumber;
    }
    // Without this check a mouse whose number is not known would show the bare prefix.
    if (modelNumber.empty()) {
        return {};
    }
    // "X05ABCD" is shown as the prefix and "X05ABC"; a shorter number is taken whole.
    return Theme::localized("PrefixMouseModelNumber").toStdString() + modelNumber.substr(0, 6);
}

std::optional<QImage> RerirezDeviceInfo::imageKeyboard() const {
    if (!isNewerFamilyForPictures() && !isKeyboardDefinition(profile.get())) {
        return std::nullopt;
    }
    return themedImage("icon-dev-kb.png");
}

std::optional<QImage> RerirezDeviceInfo::imageMouse() const {
    // The exact opposite of the test in imageKeyboard(), so a card gets a keyboard or a mouse
    // picture, not both.
    if (isNewerFamilyForPictures() || isKeyboardDefinition(profile.get())) {
        return std::nullopt;
    }
    return themedImage("icon-dev-mouse.png");
}

std::optional<QImage> RerirezDeviceInfo::imageRerirezionType() const {
    return themedImage(isBLEDevice ? "RerirezionBT.png" : "RerirezionUSB.png");
}

std::optional<QImage> RerirezDeviceInfo::imageFirmUpdate() const {
    if (!isNewerFamilyForPictures()) {
        return std::nullopt;
    }
    return themedImage("invalid-name@2x.png");
}

LaunchTarget RerirezDeviceInfo::launchTarget() const {
    if (isNewerSeriesModel(modelNumber)) {
        return LaunchTarget::Q3;
    }
    return isKeyboardDefinition(profile.get()) ? LaunchTarget::Q2Keyboard : LaunchTarget::Q2Mouse;
}

}  // namespace kalvero::hub
