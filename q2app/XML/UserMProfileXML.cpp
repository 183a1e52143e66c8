/*
 * Converts a UserMProfileFile to XML and rebuilds one from parser events. Writing builds the
 * element tree in one pass, with enums as names and numbers as decimal text. Reading works with
 * pending items: a start tag opens a button, DPI stage, custom key or macro, the text that follows
 * fills whichever item is open, and the end tag moves it into its list. Text outside such items
 * goes to the profile's own fields. Start, text and end events must therefore arrive in document
 * order.
 */
#include "q2app/XML/UserMProfileXML.h"

#include <algorithm>

#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/UserMProfileXML.h"
#include "platform/files/XmlElement.h"

namespace kalvero::q2 {
namespace {

using Shared = kalvero::UserMProfileXML;

template <typename E>
std::string nameOf(E value) {
    return std::string(toName(value));
}

// "false" is the only text that reads as false.
bool readFlag(const std::string& text) {
    return text != "false";
}

// A colour name that is not recognised reads as Off, not as the White that the newer colour fields
// start with when their element is absent.
LedColor readColor(const std::string& text) {
    return fromName<LedColor>(text).value_or(LedColor::Off);
}

void addButtons(platform::XmlElement& list,
                const std::vector<UserMProfileFile::ButtonSetting>& buttons) {
    for (const UserMProfileFile::ButtonSetting& button : buttons) {
        list.addGroup("ButtonSetting")
            .add("Name", button.name)
            .add("Code", nameOf(button.code))
            .add("Data", nameOf(button.data));
    }
}

void addCustomKeys(platform::XmlElement& list,
                   const std::vector<UserMProfileFile::CustomKeyEntry>& keys) {
    for (const UserMProfileFile::CustomKeyEntry& key : keys) {
        list.addGroup("CustomKeyEntry")
            .add("Code", nameOf(key.code))
            .add("Modifier", std::to_string(key.modifier))
            .add("KeyCode", std::to_string(key.keyCode));
    }
}

void addDpiSettings(platform::XmlElement& list,
                    const std::vector<UserMProfileFile::DpiSetting>& stages) {
    for (const UserMProfileFile::DpiSetting& stage : stages) {
        // The _count marker is not a stage, so it is written as Setting1; the selected stage is
        // treated the same way in construct.
        const DpiSettingNo setting =
            stage.setting == DpiSettingNo::_count ? DpiSettingNo::Setting1 : stage.setting;
        list.addGroup("DpiSetting")
            .add("Setting", nameOf(setting))
            .add("Enable", std::to_string(stage.enable))
            .add("Value", std::to_string(stage.value));
    }
}

// Each item has the same element name as the list around it, which is why the reader has to count
// depth. Macros without words are written too, because the position in the list is the slot
// number.
void addMacros(platform::XmlElement& list,
               const std::vector<UserMProfileFile::MacroParam>& macros) {
    for (const UserMProfileFile::MacroParam& macro : macros) {
        platform::XmlElement& item = list.addGroup("MacroParam");
        item.add("Name", macro.name);
        platform::XmlElement& words = item.addGroup("MacroArray");
        for (const std::uint16_t word : macro.macroArray) {
            words.add("unsignedShort", std::to_string(word));
        }
        item.add("NextMacro", std::to_string(macro.nextMacro));
    }
}

// Unknown names become None. A button whose code reads as None keeps its place in the list, so the
// buttons after it do not shift.
void readButton(UserMProfileFile::ButtonSetting& item, const std::string& key,
                const std::string& text) {
    if (key == "Name") {
        item.name = text;
    } else if (key == "Code") {
        item.code = fromName<ButtonNo>(text).value_or(ButtonNo::None);
    } else if (key == "Data") {
        item.data = fromName<ButtonAssignCode>(text).value_or(ButtonAssignCode::None);
    }
}

}  // namespace

// Tag spelling must match the reader exactly, including the lower-case start of buttonList and
// dpiSettings; the reader compares names case by case.
std::optional<std::string> UserMProfileXML::construct(const UserMProfileFile& p) {
    platform::XmlElement root("UserMProfileFile");
    root.add("Type", p.type).add("Name", p.name).add("Comment", p.comment);
    addButtons(root.addGroup("buttonList"), p.buttonList);
    addButtons(root.addGroup("buttonListB"), p.buttonListB);
    root.add("IndicatorEnable", std::to_string(p.indicatorEnable))
        .add("LogoEnable", std::to_string(p.logoEnable))
        .add("Color", nameOf(p.color))
        .add("Luminance", nameOf(p.luminance));
    addDpiSettings(root.addGroup("dpiSettings"), p.dpiSettings);
    const DpiSettingNo selected =
        p.dpiSelected == DpiSettingNo::_count ? DpiSettingNo::Setting1 : p.dpiSelected;
    root.add("DpiSelected", nameOf(selected)).add("LiftOffDistance", nameOf(p.liftOffDistance));
    addCustomKeys(root.addGroup("CustomKeyList"), p.customKeyList);
    addCustomKeys(root.addGroup("CustomKeyListB"), p.customKeyListB);
    root.add("Support_NewFunction", ProfileText::formatFlag(p.support_NewFunction))
        .add("MapSurface", nameOf(p.mapSurface))
        .add("MacroEnable", ProfileText::formatFlag(p.macroEnable));
    addMacros(root.addGroup("MacroParam"), p.macroParam);
    root.add("ColorIndicatorA", nameOf(p.colorIndicatorA))
        .add("ColorIndicatorB", nameOf(p.colorIndicatorB))
        .add("LedIdleShiftTimeSec", std::to_string(p.ledIdleShiftTimeSec))
        .add("ColorIdle", nameOf(p.colorIdle));
    return root.document();
}

void UserMProfileXML::startElement(std::string_view elementName) {
    if (elementName == "buttonList" || elementName == "buttonListB") {
        // Both surfaces collect into the same pending list, and the end tag decides which one
        // receives it. A fresh list here keeps surface A's buttons out of surface B.
        buttonSettingList_.emplace();
    } else if (elementName == "ButtonSetting") {
        buttonSetting_.emplace();
    } else if (elementName == "DpiSetting") {
        dpiSetting_.emplace();
    } else if (elementName == "CustomKeyList" || elementName == "CustomKeyListB") {
        customKeySettingList_.emplace();
    } else if (elementName == "CustomKeyEntry") {
        customKeySetting_.emplace();
    } else if (elementName == "MacroParam") {
        // The outer list raises the depth to 1 and an item raises it to 2. The pending macro made
        // for the list itself is replaced when the first item starts.
        ++macroDepth_;
        macroParamSetting_.emplace();
    } else {
        // Elements that open no item are remembered as the current key; this includes plain
        // containers such as dpiSettings and MacroArray.
        tmpKey = std::string(elementName);
    }
}

void UserMProfileXML::endElement(std::string_view elementName) {
    if (elementName == "buttonList" && buttonSettingList_) {
        userProfile.buttonList = *buttonSettingList_;
    } else if (elementName == "buttonListB" && buttonSettingList_) {
        userProfile.buttonListB = *buttonSettingList_;
    } else if (elementName == "ButtonSetting") {
        if (buttonSetting_ && buttonSettingList_) {
            buttonSettingList_->push_back(std::move(*buttonSetting_));
        }
        // Closing the item matters even if it was not stored: elementText tests for an open button
        // first and would otherwise keep sending later text to it.
        buttonSetting_.reset();
    } else if (elementName == "DpiSetting") {
        if (dpiSetting_) {
            // Stages go straight into the profile because there is only one DPI list, so no
            // pending list is needed.
            userProfile.dpiSettings.push_back(*dpiSetting_);
        }
        dpiSetting_.reset();
    } else if (elementName == "CustomKeyList" && customKeySettingList_) {
        userProfile.customKeyList = *customKeySettingList_;
    } else if (elementName == "CustomKeyListB" && customKeySettingList_) {
        userProfile.customKeyListB = *customKeySettingList_;
    } else if (elementName == "CustomKeyEntry") {
        if (customKeySetting_ && customKeySettingList_) {
            customKeySettingList_->push_back(*customKeySetting_);
        }
        customKeySetting_.reset();
    } else if (elementName == "MacroParam") {
        // Only an item ends inside the list; the list's own end adds nothing.
        if (macroDepth_ >= 2 && macroParamSetting_) {
            userProfile.macroParam.push_back(std::move(*macroParamSetting_));
        }
        macroParamSetting_.reset();
        // For a list with one macro the depth runs 1, 2, 1, 0: the item's end at 2 stores the
        // macro, the list's end at 1 does not. The lower bound keeps an unmatched end tag from
        // making it negative.
        macroDepth_ = std::max(0, macroDepth_ - 1);
    }
}

// The open item decides the meaning of a key, since "Name" occurs in the profile, in buttons and
// in macros. Depth is tested for macros so that text between two items cannot reach the profile's
// fields.
void UserMProfileXML::elementText(const std::string& key, const std::string& text) {
    if (buttonSetting_) {
        readButton(*buttonSetting_, key, text);
    } else if (dpiSetting_) {
        Shared::readDpiSetting(*dpiSetting_, key, text);
    } else if (customKeySetting_) {
        Shared::readCustomKeyEntry(*customKeySetting_, key, text);
    } else if (macroDepth_ > 0) {
        readMacro(key, text);
    } else {
        readProfile(key, text);
    }
}

void UserMProfileXML::readMacro(const std::string& key, const std::string& text) {
    // Between two items the depth is still 1 but no macro is pending, so such text is dropped.
    if (!macroParamSetting_) {
        return;
    }
    if (key == "Name") {
        macroParamSetting_->name = text;
    } else if (key == "unsignedShort") {
        // A word outside 0 to 65535 is skipped, not cut down to 16 bits: 65536 adds nothing, and
        // the next word takes its position.
        if (const auto word = ProfileText::parseInteger(text);
            word && *word >= 0 && *word <= 0xFFFF) {
            macroParamSetting_->macroArray.push_back(static_cast<std::uint16_t>(*word));
        }
    } else if (key == "NextMacro") {
        ProfileText::readInteger(text, macroParamSetting_->nextMacro);
    }
}

// Handles the newer elements itself and leaves every other key to the shared reader. An absent
// element keeps its start value, so an older file ends with support_NewFunction false, the sign by
// which UserMProfile::Apply knows to complete it.
void UserMProfileXML::readProfile(const std::string& key, const std::string& text) {
    UserMProfileFile& p = userProfile;
    if (key == "Support_NewFunction") {
        p.support_NewFunction = readFlag(text);
    } else if (key == "MapSurface") {
        // Only the exact text "B_Surface" selects B; anything else, including empty text, selects
        // A.
        p.mapSurface =
            text == "B_Surface" ? MouseMapSurface::B_Surface : MouseMapSurface::A_Surface;
    } else if (key == "MacroEnable") {
        p.macroEnable = readFlag(text);
    } else if (key == "ColorIndicatorA") {
        p.colorIndicatorA = readColor(text);
    } else if (key == "ColorIndicatorB") {
        p.colorIndicatorB = readColor(text);
    } else if (key == "LedIdleShiftTimeSec") {
        ProfileText::readInteger(text, p.ledIdleShiftTimeSec);
    } else if (key == "ColorIdle") {
        p.colorIdle = readColor(text);
    } else {
        Shared::readProfile(p, key, text);
    }
}

}  // namespace kalvero::q2
