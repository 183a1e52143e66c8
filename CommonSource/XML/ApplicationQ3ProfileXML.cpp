/*
 * Converts the settings record to and from its XML document. construct() writes the elements in a
 * fixed order, while the other methods receive element names and texts one at a time and fill
 * `appProfile`. Single values go through a table that maps an element name to a small setter; the
 * KeyMappingOther list is collected instead under a flag that is up between the start and the end
 * of its group. The names are spelled out separately for writing and reading, so a renamed element
 * has to change on both sides.
 */
#include "CommonSource/XML/ApplicationQ3ProfileXML.h"

#include <unordered_map>

#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/SettingsXMLWriter.h"
#include "platform/files/XmlElement.h"

namespace kalvero {

namespace {

using ProfileText::formatReal;
using ProfileText::readReal;
using Reader = void (*)(ApplicationQ3Profile&, const std::string&);

// The elements only this document has, outside every group.
const std::unordered_map<std::string, Reader>& ownElements() {
    using P = ApplicationQ3Profile;
    // Built on the first call and kept for later ones. The lambdas capture nothing, which is what
    // lets them convert to the plain function pointer type Reader. Keys are matched with exact
    // case, and the names are mixed: "KeyboardTopPanel" but "appPanelImagePath".
    static const std::unordered_map<std::string, Reader> table = {
        {"KeyboardTopPanel",
         [](P& p, const std::string& t) {
             // Text other than exactly "UserColor" selects PanelColor, including an empty one.
             p.appKeyboardTopPanel =
                 t == "UserColor" ? WapllPaperType::UserColor : WapllPaperType::PanelColor;
         }},
        {"appBackgroundImagePath",
         [](P& p, const std::string& t) { p.appBackgroundImagePath = t; }},
        {"appBackgroundImageRectX",
         [](P& p, const std::string& t) { readReal(t, p.appBackgroundImageRect.origin.x); }},
        {"appBackgroundImageRectY",
         [](P& p, const std::string& t) { readReal(t, p.appBackgroundImageRect.origin.y); }},
        {"appBackgroundImageRectWidth",
         [](P& p, const std::string& t) { readReal(t, p.appBackgroundImageRect.size.width); }},
        {"appBackgroundImageRectHeight",
         [](P& p, const std::string& t) { readReal(t, p.appBackgroundImageRect.size.height); }},
        {"appBackgroundImageBlur",
         [](P& p, const std::string& t) { readReal(t, p.appBackgroundImageBlur); }},
        {"appPanelImagePath", [](P& p, const std::string& t) { p.appPanelImagePath = t; }},
        {"appPanelImageRectX",
         [](P& p, const std::string& t) { readReal(t, p.appPanelImageRect.origin.x); }},
        {"appPanelImageRectY",
         [](P& p, const std::string& t) { readReal(t, p.appPanelImageRect.origin.y); }},
        {"appPanelImageRectWidth",
         [](P& p, const std::string& t) { readReal(t, p.appPanelImageRect.size.width); }},
        {"appPanelImageRectHeight",
         [](P& p, const std::string& t) { readReal(t, p.appPanelImageRect.size.height); }},
        {"appPanelImageBlur", [](P& p, const std::string& t) { readReal(t, p.appPanelImageBlur); }},
        {"KeyboardBackgroundColor",
         [](P& p, const std::string& t) { p.KeyboardBackgroundColor = AppUtil::strToColor(t); }},
        {"KeyboardWallpaperSwitch",
         [](P& p, const std::string& t) {
             // Kept as the number found; applyToStore decides what counts as on.
             ProfileText::readInteger(t, p.KeyboardWallpaperSwitch);
         }},
        {"KeyboardRefreshTiming",
         [](P& p, const std::string& t) {
             // construct() writes the raw number of the enum, so the 1 here must stay equal to
             // that of Always. Other numbers, and text that does not parse to 1, select Forground.
             p.KeyboardRefreshTiming = ProfileText::parseInteger(t) == 1
                                           ? KeyRefreshTimig::Always
                                           : KeyRefreshTimig::Forground;
         }},
        {"KeyboardRefreshRate",
         [](P& p, const std::string& t) { ProfileText::readInteger(t, p.KeyboardRefreshRate); }},
        {"OutputImagePath", [](P& p, const std::string& t) { p.OutputImagePath = t; }},
        {"OutputPreviewCSVPath", [](P& p, const std::string& t) { p.OutputPreviewCSVPath = t; }},
        {"PrinterName", [](P& p, const std::string& t) { p.printerName = t; }},
        {"PrintZoom", [](P& p, const std::string& t) { readReal(t, p.printZoom); }},
        {"PrintOffsetX", [](P& p, const std::string& t) { readReal(t, p.printOffsetX); }},
        {"PrintOffsetY", [](P& p, const std::string& t) { readReal(t, p.printOffsetY); }},
        {"PrintKeyboardImageAll",
         [](P& p, const std::string& t) { p.printKeyboardImageAll = t == "true"; }},
    };
    return table;
}

// Writes a rectangle as four flat elements. The prefix "appPanelImageRect" gives
// "appPanelImageRectX", "appPanelImageRectY", "appPanelImageRectWidth" and
// "appPanelImageRectHeight", which must match the keys in ownElements().
void addRect(platform::XmlElement& root, const std::string& prefix, const platform::Rect& rect) {
    root.add(prefix + "X", formatReal(rect.origin.x))
        .add(prefix + "Y", formatReal(rect.origin.y))
        .add(prefix + "Width", formatReal(rect.size.width))
        .add(prefix + "Height", formatReal(rect.size.height));
}

}  // namespace

std::optional<std::string> ApplicationQ3ProfileXML::construct(const ApplicationQ3Profile& profile) {
    // The root has the same name as in the document ApplicationProfileXML writes, so the root
    // alone does not tell the two apart.
    platform::XmlElement root("ApplicationProfile");
    root.add("CustomColorSelect", std::to_string(profile.customColorSelect));
    SettingsXMLWriter::addWindowPlacement(root, profile.windowPlacement);
    root.add("FunctionTabSelect", std::string(toName(profile.functionTabSelect)))
        .add("ProfileFilePath", profile.profileFilePath)
        .add("FirmwareFilePath", profile.firmwareFilePath)
        .add("SelectDevice", std::to_string(profile.selectDevice))
        .add("KeyboardTopPanel", std::string(toName(profile.appKeyboardTopPanel)))
        .add("appBackgroundImagePath", profile.appBackgroundImagePath);
    // The chain of add() calls is broken off here because the helper appends to `root` itself;
    // moving the call would move the four elements in the file.
    addRect(root, "appBackgroundImageRect", profile.appBackgroundImageRect);
    root.add("appBackgroundImageBlur", formatReal(profile.appBackgroundImageBlur))
        .add("appPanelImagePath", profile.appPanelImagePath);
    addRect(root, "appPanelImageRect", profile.appPanelImageRect);
    root.add("appPanelImageBlur", formatReal(profile.appPanelImageBlur))
        .add("KeyboardBackgroundColor", AppUtil::colorToStr(profile.KeyboardBackgroundColor))
        .add("KeyboardWallpaperSwitch", std::to_string(profile.KeyboardWallpaperSwitch))
        .add("KeyboardRefreshTiming", std::to_string(rawValue(profile.KeyboardRefreshTiming)))
        .add("KeyboardRefreshRate", std::to_string(profile.KeyboardRefreshRate));
    // The list becomes a group of its own, read back through startOwnGroup, readOwnGroupText and
    // endOwnGroup instead of the table.
    SettingsXMLWriter::addStringList(root, "KeyMappingOther", profile.KeyMappingOther);
    // The flag in this chain is written as lower-case "true" or "false"; the reader compares with
    // "true" exactly, so another spelling would read back as false.
    root.add("OutputImagePath", profile.OutputImagePath)
        .add("OutputPreviewCSVPath", profile.OutputPreviewCSVPath)
        .add("PrinterName", profile.printerName)
        .add("PrintZoom", formatReal(profile.printZoom))
        .add("PrintOffsetX", formatReal(profile.printOffsetX))
        .add("PrintOffsetY", formatReal(profile.printOffsetY))
        .add("PrintKeyboardImageAll", profile.printKeyboardImageAll ? "true" : "false")
        .add("SelectDeviceType", std::string(toName(profile.selectDeviceType)))
        .add("SelectColor", profile.selectColor);
    SettingsXMLWriter::addStringList(root, "CustomColor", profile.customColor);
    return root.document();
}

// True claims the element as the start of a group this class handles; the flag then stays up until
// endOwnGroup sees the same name.
bool ApplicationQ3ProfileXML::startOwnGroup(std::string_view elementName) {
    if (elementName != "KeyMappingOther") {
        return false;
    }
    isKeyMappingOtherGroup = true;
    return true;
}

// The end of an element with another name, such as an entry within the list, must leave the flag
// up, or the entries after the first would be lost.
void ApplicationQ3ProfileXML::endOwnGroup(std::string_view elementName) {
    if (elementName == "KeyMappingOther") {
        isKeyMappingOtherGroup = false;
    }
}

// Within the group the text is claimed whatever its key, so a stray element there is dropped
// rather than taken for a setting of the same name. Entries are appended in the order they come,
// duplicates included: "A", "B", "A" gives three entries.
bool ApplicationQ3ProfileXML::readOwnGroupText(const std::string& key, const std::string& text) {
    if (!isKeyMappingOtherGroup) {
        return false;
    }
    if (key == "string") {
        appProfile.KeyMappingOther.push_back(text);
    }
    return true;
}

// A name that is not in the table is ignored without an error. If a plain text element such as
// "PrinterName" comes twice, the later one replaces the earlier.
void ApplicationQ3ProfileXML::readOwn(const std::string& key, const std::string& text) {
    const auto& table = ownElements();
    if (const auto found = table.find(key); found != table.end()) {
        found->second(appProfile, text);
    }
}

// The counterpart of toName() in construct(). An unknown name becomes None instead of failing the
// read, and applyToStore later turns None into a real tab.
FunctionTab ApplicationQ3ProfileXML::readFunctionTab(const std::string& text) const {
    return fromName<FunctionTab>(text).value_or(FunctionTab::None);
}

}  // namespace kalvero
