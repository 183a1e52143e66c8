#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommonSource/XML/UserProfileFile.h"
#include "CommonSource/XML/XmlRecordReader.h"

namespace kalvero {

// Writes and reads the member "profile.<keyboard type>.xml" of a user profile
// file: root "UserProfileQ3_File".
class UserProfileXML : public XmlRecordReader {
  public:
    // maxEventCount of a macro whose file holds an event word outside 16 bits.
    static constexpr std::int64_t kDamagedMacro = -1;

    // The document with LF line ends.
    static std::optional<std::string> construct(const UserProfileFile& profile);

    UserProfileFile userProfile;
    bool isParseSlotGroup = false;
    std::vector<std::string> slot;
    bool isParseKeytopGroup = false;
    std::optional<UserProfileFile::KeytopEntry> keytop;
    bool isParseApcLevelGroup = false;
    std::vector<ApcLevel> apcLevel;
    bool isParseKeyMappingGroup = false;
    std::vector<std::int64_t> keyMapping;
    bool isParseApcUserCustomParamGroup = false;
    std::optional<Q3_ApcUserCustomParam> apcUserCustomParam;
    bool isParseShortcutKeyGroup = false;
    std::optional<Q3_ShortcutKeyParam> shortcutKey;
    bool isParseMacroParamGroup = false;
    std::optional<MacroParam> macroParam;
    bool isMacroArrayGroup = false;

  protected:
    void startElement(std::string_view elementName) override;
    void endElement(std::string_view elementName) override;
    void elementText(const std::string& key, const std::string& text) override;

  private:
    void keytopText(const std::string& key, const std::string& text);
    void topLevelText(const std::string& key, const std::string& text);
    // "MacroParam" names both the list and its items; only an item that ends
    // inside the list is a macro.
    int macroDepth_ = 0;
};

}  // namespace kalvero
