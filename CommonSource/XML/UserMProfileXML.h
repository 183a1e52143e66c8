#pragma once

#include <optional>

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

  protected:
    void startElement(std::string_view elementName) override;
    void endElement(std::string_view elementName) override;
    void elementText(const std::string& key, const std::string& text) override;

  private:
    void readButtonSetting(const std::string& key, const std::string& text);
    void readDpiSetting(const std::string& key, const std::string& text);
    void readCustomKeyEntry(const std::string& key, const std::string& text);
    void readProfile(const std::string& key, const std::string& text);
};

}  // namespace kalvero
