#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommonSource/XML/XmlRecordReader.h"
#include "q2app/XML/UserMProfileFile.h"

namespace kalvero::q2 {

// Writes and reads the mouse user profile document. Which surface a
// "ButtonSetting" or "CustomKeyEntry" item belongs to follows only from its
// enclosing list; "MacroParam" names both the macro list and its items.
class UserMProfileXML : public XmlRecordReader {
  public:
    // The pretty-printed document (LF line ends); always written.
    static std::optional<std::string> construct(const UserMProfileFile& profile);

    UserMProfileFile userProfile;

  protected:
    void startElement(std::string_view elementName) override;
    void endElement(std::string_view elementName) override;
    void elementText(const std::string& key, const std::string& text) override;

  private:
    void readMacro(const std::string& key, const std::string& text);
    void readProfile(const std::string& key, const std::string& text);

    std::optional<std::vector<UserMProfileFile::ButtonSetting>> buttonSettingList_;
    std::optional<std::vector<UserMProfileFile::CustomKeyEntry>> customKeySettingList_;
    std::optional<UserMProfileFile::ButtonSetting> buttonSetting_;
    std::optional<UserMProfileFile::DpiSetting> dpiSetting_;
    std::optional<UserMProfileFile::CustomKeyEntry> customKeySetting_;
    std::optional<UserMProfileFile::MacroParam> macroParamSetting_;
    // 1 inside the macro list, 2 inside one of its items.
    int macroDepth_ = 0;
};

}  // namespace kalvero::q2
