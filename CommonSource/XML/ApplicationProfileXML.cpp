/*
 * Turns the settings record into an XML document by adding elements to one root in the order they
 * are to stand in the file; reading is left to the inherited SettingsXMLReader.
 */
#include "CommonSource/XML/ApplicationProfileXML.h"

#include "CommonSource/XML/SettingsXMLWriter.h"
#include "platform/files/XmlElement.h"

namespace kalvero {

std::optional<std::string> ApplicationProfileXML::construct(const ApplicationProfile& profile) {
    platform::XmlElement root("ApplicationProfile");
    root.add("CustomColorSelect", std::to_string(profile.customColorSelect));
    SettingsXMLWriter::addWindowPlacement(root, profile.windowPlacement);
    // Any type beyond Keyboard is a mouse to the older program.
    const DeviceType type = profile.selectDeviceType == DeviceType::Unknown ||
                                    profile.selectDeviceType == DeviceType::Keyboard
                                ? profile.selectDeviceType
                                : DeviceType::Mouse;
    // `type` is written rather than the record's own value, so a device type other than Unknown or
    // Keyboard reads back as Mouse.
    root.add("FunctionTabSelect", SettingsXMLWriter::settingTabName(profile.functionTabSelect))
        .add("ProfileFilePath", profile.profileFilePath)
        .add("FirmwareFilePath", profile.firmwareFilePath)
        .add("SelectDevice", std::to_string(profile.selectDevice))
        .add("SelectDeviceType", std::string(toName(type)))
        .add("SelectColor", profile.selectColor);
    SettingsXMLWriter::addStringList(root, "CustomColor", profile.customColor);
    // An empty result means the writer failed; writeNewArchive then has no document to store.
    return root.document();
}

}  // namespace kalvero
