/*
 * Fills userProfile from the start, end and text callbacks of an XML reader. The start tag of a
 * tracked group raises its flag and creates a fresh entry, texts go to that entry while the flag
 * is up, and the end tag moves the entry into its list. Texts outside these groups go to
 * readProfile(). Nothing here clears userProfile, so a second document read with the same object
 * would add to its lists.
 */
#include "CommonSource/XML/UserMProfileXML.h"

#include "CommonSource/XML/ProfileText.h"

namespace kalvero {

namespace {

// Moves the group's entry, if any, to the end of `list` and closes the group.
template <typename Entry>
void finishGroup(bool& flag, std::optional<Entry>& entry, std::vector<Entry>& list) {
    // reset() is needed after the move: an optional whose value was moved from still holds one,
    // and a second end tag would then append the moved-from entry.
    if (entry) {
        list.push_back(std::move(*entry));
        entry.reset();
    }
    flag = false;
}

ButtonNo buttonNo(const std::string& text) {
    return fromName<ButtonNo>(text).value_or(ButtonNo::None);
}

}  // namespace

void UserMProfileXML::startElement(std::string_view elementName) {
    if (elementName == "ButtonSetting") {
        isParseButtonSettingGroup = true;
        // emplace() replaces any earlier entry with a default one, so an element missing from this
        // group cannot inherit the previous button's value.
        buttonSetting.emplace();
    } else if (elementName == "DpiSetting") {
        isParseDpiSettingGroup = true;
        dipSetting.emplace();
    } else if (elementName == "CustomKeyEntry") {
        isParseCustomKeyEntryGroup = true;
        customKeySetting.emplace();
    } else {
        tmpKey = std::string(elementName);
    }
}

void UserMProfileXML::endElement(std::string_view elementName) {
    if (elementName == "ButtonSetting") {
        finishGroup(isParseButtonSettingGroup, buttonSetting, userProfile.buttonList);
    } else if (elementName == "DpiSetting") {
        finishGroup(isParseDpiSettingGroup, dipSetting, userProfile.dpiSettings);
    } else if (elementName == "CustomKeyEntry") {
        finishGroup(isParseCustomKeyEntryGroup, customKeySetting, userProfile.customKeyList);
    }
}

void UserMProfileXML::elementText(const std::string& key, const std::string& text) {
    // The group flags are tested before the top level because names repeat: "Name" inside
    // ButtonSetting is the button's name, outside the groups it is the profile's.
    if (isParseButtonSettingGroup) {
        if (buttonSetting) {
            readButtonSetting(*buttonSetting, key, text);
        }
    } else if (isParseDpiSettingGroup) {
        if (dipSetting) {
            readDpiSetting(*dipSetting, key, text);
        }
    } else if (isParseCustomKeyEntryGroup) {
        if (customKeySetting) {
            readCustomKeyEntry(*customKeySetting, key, text);
        }
    } else {
        readProfile(userProfile, key, text);
    }
}

void UserMProfileXML::readButtonSetting(UserMProfileFile::ButtonSetting& item,
                                        const std::string& key, const std::string& text) {
    if (key == "Name") {
        item.name = text;
    } else if (key == "Code") {
        item.code = buttonNo(text);
    } else if (key == "Data") {
        item.data = fromName<ButtonAssignCode>(text).value_or(ButtonAssignCode::None);
    }
}

void UserMProfileXML::readDpiSetting(UserMProfileFile::DpiSetting& item, const std::string& key,
                                     const std::string& text) {
    if (key == "Setting") {
        // fromName() gives an optional, and an empty one equals no stage. "Setting2" is kept,
        // while an unknown name or another enumerator becomes Setting4; DpiSelected in
        // readProfile() falls back to Setting1 instead.
        const auto stage = fromName<DpiSettingNo>(text);
        item.setting = stage == DpiSettingNo::Setting1 || stage == DpiSettingNo::Setting2 ||
                               stage == DpiSettingNo::Setting3
                           ? *stage
                           : DpiSettingNo::Setting4;
    } else if (key == "Enable") {
        ProfileText::readInteger(text, item.enable);
    } else if (key == "Value") {
        ProfileText::readInteger(text, item.value);
    }
}

void UserMProfileXML::readCustomKeyEntry(UserMProfileFile::CustomKeyEntry& item,
                                         const std::string& key, const std::string& text) {
    if (key == "Code") {
        item.code = buttonNo(text);
    } else if (key == "Modifier") {
        ProfileText::readInteger(text, item.modifier);
    } else if (key == "KeyCode") {
        ProfileText::readInteger(text, item.keyCode);
    }
}
}  // namespace kalvero
