#pragma once

#include <optional>

#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/UserMProfileFile.h"
#include "CommonSource/XML/XmlRecordReader.h"

namespace kalvero {

// Reads a mouse user profile document into a UserMProfileFile. Only the
// groups "ButtonSetting", "DpiSetting" and "CustomKeyEntry" are tracked;
// their entries are collected in document order wherever they stand.
class UserMProfileXML : public XmlRecordReader {
  public:
    UserMProfileFile userProfile;
    bool isParseButtonSettingGroup = false;
    std::optional<UserMProfileFile::ButtonSetting> buttonSetting;
    bool isParseDpiSettingGroup = false;
    std::optional<UserMProfileFile::DpiSetting> dipSetting;
    bool isParseCustomKeyEntryGroup = false;
    std::optional<UserMProfileFile::CustomKeyEntry> customKeySetting;

    // The leaf texts of one item or of the document's top level; the older
    // program's full profile reader shares them.
    static void readButtonSetting(UserMProfileFile::ButtonSetting& item, const std::string& key,
                                  const std::string& text);
    static void readDpiSetting(UserMProfileFile::DpiSetting& item, const std::string& key,
                               const std::string& text);
    static void readCustomKeyEntry(UserMProfileFile::CustomKeyEntry& item, const std::string& key,
                                   const std::string& text);
    // Profile: this record or the older program's full one.
    template <typename Profile>
    static void readProfile(Profile& profile, const std::string& key, const std::string& text);

  protected:
    void startElement(std::string_view elementName) override;
    void endElement(std::string_view elementName) override;
    void elementText(const std::string& key, const std::string& text) override;
};

template <typename Profile>
void UserMProfileXML::readProfile(Profile& profile, const std::string& key,
                                  const std::string& text) {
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
