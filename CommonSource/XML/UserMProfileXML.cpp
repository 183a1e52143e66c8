#include "CommonSource/XML/UserMProfileXML.h"

#include "CommonSource/XML/ProfileText.h"

namespace kalvero {

namespace {

// Moves the group's entry, if any, to the end of `list` and closes the group.
template <typename Entry>
void finishGroup(bool& flag, std::optional<Entry>& entry, std::vector<Entry>& list) {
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
    if (isParseButtonSettingGroup) {
        readButtonSetting(key, text);
    } else if (isParseDpiSettingGroup) {
        readDpiSetting(key, text);
    } else if (isParseCustomKeyEntryGroup) {
        readCustomKeyEntry(key, text);
    } else {
        readProfile(key, text);
    }
}

void UserMProfileXML::readButtonSetting(const std::string& key, const std::string& text) {
    if (!buttonSetting) {
        return;
    }
    if (key == "Name") {
        buttonSetting->name = text;
    } else if (key == "Code") {
        buttonSetting->code = buttonNo(text);
    } else if (key == "Data") {
        buttonSetting->data = fromName<ButtonAssignCode>(text).value_or(ButtonAssignCode::None);
    }
}

void UserMProfileXML::readDpiSetting(const std::string& key, const std::string& text) {
    if (!dipSetting) {
        return;
    }
    if (key == "Setting") {
        const auto stage = fromName<DpiSettingNo>(text);
        dipSetting->setting = stage == DpiSettingNo::Setting1 || stage == DpiSettingNo::Setting2 ||
                                      stage == DpiSettingNo::Setting3
                                  ? *stage
                                  : DpiSettingNo::Setting4;
    } else if (key == "Enable") {
        ProfileText::readInteger(text, dipSetting->enable);
    } else if (key == "Value") {
        ProfileText::readInteger(text, dipSetting->value);
    }
}

void UserMProfileXML::readCustomKeyEntry(const std::string& key, const std::string& text) {
    if (!customKeySetting) {
        return;
    }
    if (key == "Code") {
        customKeySetting->code = buttonNo(text);
    } else if (key == "Modifier") {
        ProfileText::readInteger(text, customKeySetting->modifier);
    } else if (key == "KeyCode") {
        ProfileText::readInteger(text, customKeySetting->keyCode);
    }
}

void UserMProfileXML::readProfile(const std::string& key, const std::string& text) {
    auto& profile = userProfile;
    if (key == "Type") {
        profile.type = text;
    } else if (key == "Name") {
        profile.name = text;
    } else if (key == "Comment") {
        profile.comment += text;
    } else if (key == "IndicatorEnable") {
        ProfileText::readInteger(text, profile.indicatorEnable);
    } else if (key == "LogoEnable") {
        ProfileText::readInteger(text, profile.logoEnable);
    } else if (key == "Color") {
        profile.color = fromName<LedColor>(text).value_or(LedColor::Off);
    } else if (key == "Luminance") {
        profile.luminance = fromName<eLuminance>(text).value_or(eLuminance::Level1);
    } else if (key == "DpiSelected") {
        const auto stage = fromName<DpiSettingNo>(text);
        profile.dpiSelected =
            stage && stage != DpiSettingNo::_count ? *stage : DpiSettingNo::Setting1;
    } else if (key == "LiftOffDistance") {
        profile.liftOffDistance = text == "LoD_3mm" ? LoD::LoD_3mm : LoD::LoD_2mm;
    }
}

}  // namespace kalvero
