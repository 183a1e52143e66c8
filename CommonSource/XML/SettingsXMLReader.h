#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/XmlRecordReader.h"

namespace kalvero {

// What the readers of the three programs' settings documents share: the
// window placement, the custom colour list and the selected device, fields
// that every settings record carries under the same names. A reader adds its
// own elements in readOwn() and its own groups in the group hooks.
template <typename Record>
class SettingsXMLReader : public XmlRecordReader {
  public:
    Record appProfile;
    bool isParseMinPositionGroup = false;
    bool isParseMaxPositionGroup = false;
    bool isParseCustomColorGroup = false;
    std::size_t customColorIndex = 0;

  protected:
    // A group of the reader's own starts or ends; true when it was one.
    virtual bool startOwnGroup(std::string_view /*elementName*/) { return false; }
    virtual void endOwnGroup(std::string_view /*elementName*/) {}
    // Text inside a group of the reader's own; true when the group took it.
    virtual bool readOwnGroupText(const std::string& /*key*/, const std::string& /*text*/) {
        return false;
    }
    // An element of the reader's own outside every group.
    virtual void readOwn(const std::string& /*key*/, const std::string& /*text*/) {}
    // The older programs know only the setting tabs, not "MyKalvero" or "KeyMapping".
    virtual FunctionTab readFunctionTab(const std::string& text) const {
        static constexpr FunctionTab kKnown[] = {
            FunctionTab::ApcSetting,     FunctionTab::LedSetting,     FunctionTab::GamingSetting,
            FunctionTab::OtherSetting,   FunctionTab::MButtonSetting, FunctionTab::MLedSetting,
            FunctionTab::MSensorSetting, FunctionTab::MOtherSetting};
        for (const FunctionTab tab : kKnown) {
            if (toName(tab) == text) {
                return tab;
            }
        }
        return FunctionTab::None;
    }

    void startElement(std::string_view elementName) override {
        if (elementName == "minPosition") {
            isParseMinPositionGroup = true;
        } else if (elementName == "maxPosition") {
            isParseMaxPositionGroup = true;
        } else if (elementName == "CustomColor") {
            isParseCustomColorGroup = true;
            customColorIndex = 0;
        } else if (!startOwnGroup(elementName)) {
            tmpKey = std::string(elementName);
        }
    }

    void endElement(std::string_view elementName) override {
        if (elementName == "minPosition") {
            isParseMinPositionGroup = false;
        } else if (elementName == "maxPosition") {
            isParseMaxPositionGroup = false;
        } else if (elementName == "CustomColor") {
            isParseCustomColorGroup = false;
            customColorIndex = 0;
        } else {
            endOwnGroup(elementName);
        }
    }

    void elementText(const std::string& key, const std::string& text) override {
        if (isParseCustomColorGroup) {
            if (key == "string" && customColorIndex < appProfile.customColor.size()) {
                appProfile.customColor[customColorIndex++] = text;
            }
            return;
        }
        if (!readOwnGroupText(key, text) && !readShared(key, text)) {
            readOwn(key, text);
        }
    }

  private:
    bool readShared(const std::string& key, const std::string& text) {
        auto& placement = appProfile.windowPlacement;
        auto& frame = placement.normalPosition;
        if (key == "X" || key == "Y") {
            readPoint(key, text);
        } else if (key == "CustomColorSelect") {
            ProfileText::readInteger(text, appProfile.customColorSelect);
        } else if (key == "length") {
            ProfileText::readInteger(text, placement.length);
        } else if (key == "flags") {
            ProfileText::readInteger(text, placement.flags);
        } else if (key == "showCmd") {
            ProfileText::readInteger(text, placement.showCmd);
        } else if (key == "Left") {
            readCoordinate(text, frame.origin.x);
        } else if (key == "Top") {
            readCoordinate(text, frame.origin.y);
        } else if (key == "Right") {
            readCoordinate(text, frame.size.width);
        } else if (key == "Bottom") {
            readCoordinate(text, frame.size.height);
        } else if (key == "FunctionTabSelect") {
            appProfile.functionTabSelect = readFunctionTab(text);
        } else if (key == "ProfileFilePath") {
            appProfile.profileFilePath = text;
        } else if (key == "FirmwareFilePath") {
            appProfile.firmwareFilePath = text;
        } else if (key == "SelectDevice") {
            ProfileText::readInteger(text, appProfile.selectDevice);
        } else if (key == "SelectDeviceType") {
            appProfile.selectDeviceType = text == "Keyboard" ? DeviceType::Keyboard
                                          : text == "Mouse"  ? DeviceType::Mouse
                                                             : DeviceType::Unknown;
        } else if (key == "SelectColor") {
            appProfile.selectColor = text;
        } else {
            return false;
        }
        return true;
    }

    // "X" and "Y" count only inside "minPosition" or "maxPosition".
    void readPoint(const std::string& key, const std::string& text) {
        auto& placement = appProfile.windowPlacement;
        if (isParseMinPositionGroup) {
            readCoordinate(text, key == "X" ? placement.minPosition.x : placement.minPosition.y);
        }
        if (isParseMaxPositionGroup) {
            readCoordinate(text, key == "X" ? placement.maxPosition.x : placement.maxPosition.y);
        }
    }

    // Window coordinates are stored as whole numbers.
    static void readCoordinate(const std::string& text, double& field) {
        if (const auto value = ProfileText::parseInteger(text)) {
            field = static_cast<double>(*value);
        }
    }
};

}  // namespace kalvero
