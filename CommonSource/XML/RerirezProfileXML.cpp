/*
 * Writes the hub's settings record as XML and reads back the elements that only this record has.
 * construct builds the document from a whole record, with the shared pieces added by
 * SettingsXMLWriter, while readOwn stores one element's text at a time into appProfile. The
 * element names in the two functions must match exactly, letter case included, or a saved value is
 * not found again on loading.
 */
#include "CommonSource/XML/RerirezProfileXML.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/SettingsXMLWriter.h"
#include "platform/files/XmlElement.h"

namespace kalvero {

namespace {

// The crop rectangle is stored as 32-bit whole numbers, cut toward zero.
std::string wholeNumber(double value) {
    constexpr auto low = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    constexpr auto high = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
    // windowCoordinate cuts the fraction and turns a value that is not a number into 0, then the
    // clamp narrows the result to 32 bits: -10.9 gives "-10" and 3000000000 gives "2147483647".
    // The bounds are 64-bit because std::clamp takes a single type.
    return std::to_string(std::clamp(ProfileText::windowCoordinate(value), low, high));
}

}  // namespace

std::optional<std::string> RerirezProfileXML::construct(const RerirezProfile& profile) {
    const platform::Rect& rect = profile.appUserImageRect;
    platform::XmlElement root("RerirezProfile");
    root.add("CustomColorSelect", std::to_string(profile.customColorSelect));
    SettingsXMLWriter::addWindowPlacement(root, profile.windowPlacement);
    root.add("FunctionTabSelect", SettingsXMLWriter::settingTabName(profile.functionTabSelect))
        .add("ProfileFilePath", profile.profileFilePath)
        .add("FirmwareFilePath", profile.firmwareFilePath)
        .add("SelectDevice", std::to_string(profile.selectDevice))
        .add("AutoStart", profile.autoStart ? "true" : "false")
        .add("appUserImagePath", profile.appUserImagePath)
        .add("appUserImageRectX", wholeNumber(rect.origin.x))
        .add("appUserImageRectY", wholeNumber(rect.origin.y))
        .add("appUserImageRectWidth", wholeNumber(rect.size.width))
        .add("appUserImageRectHeight", wholeNumber(rect.size.height))
        .add("appUserImageBlur", ProfileText::formatReal(profile.appUserImageBlur))
        .add("SelectDeviceType", std::string(toName(profile.selectDeviceType)))
        .add("SelectColor", profile.selectColor);
    SettingsXMLWriter::addStringList(root, "CustomColor", profile.customColor);
    return root.document();
}

// A text that does not parse leaves its field at the value it had, so a damaged element does not
// spoil the others. The rectangle is read as reals although it is written whole: a saved x of
// 10.75 comes back as 10.0.
void RerirezProfileXML::readOwn(const std::string& key, const std::string& text) {
    auto& rect = appProfile.appUserImageRect;
    if (key == "appUserImagePath") {
        appProfile.appUserImagePath = text;
    } else if (key == "appUserImageRectX") {
        ProfileText::readReal(text, rect.origin.x);
    } else if (key == "appUserImageRectY") {
        ProfileText::readReal(text, rect.origin.y);
    } else if (key == "appUserImageRectWidth") {
        ProfileText::readReal(text, rect.size.width);
    } else if (key == "appUserImageRectHeight") {
        ProfileText::readReal(text, rect.size.height);
    } else if (key == "appUserImageBlur") {
        ProfileText::readReal(text, appProfile.appUserImageBlur);
    } else if (key == "AutoStart" && (text == "true" || text == "false")) {
        // Reached only for the exact words "true" and "false"; another text, such as "1", leaves
        // the flag unchanged.
        appProfile.autoStart = text == "true";
    }
}

}  // namespace kalvero
