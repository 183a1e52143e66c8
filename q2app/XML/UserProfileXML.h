#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommonSource/XML/XmlRecordReader.h"
#include "q2app/XML/UserProfileFile.h"

namespace kalvero::q2 {

// Writes and reads the keyboard user profile document: the 21 settings, then
// "keytopList" with one "KeytopEntry" per key.
class UserProfileXML : public XmlRecordReader {
  public:
    static std::optional<std::string> construct(const UserProfileFile& profile);

    UserProfileFile userProfile;

  protected:
    void startElement(std::string_view elementName) override;
    void endElement(std::string_view elementName) override;
    void elementText(const std::string& key, const std::string& text) override;

  private:
    void readKey(const std::string& key, const std::string& text);
    void readSetting(const std::string& key, const std::string& text);

    std::optional<UserProfileFile::KeytopEntry> keytop_;
    std::optional<std::vector<std::string>> colors_;
};

}  // namespace kalvero::q2
