/*
 * Writes a CommonProfileFile as XML and reads the same three elements back into a CommonProfile,
 * with the user name passed through unchanged in both directions.
 */
#include "CommonSource/XML/CommonProfileXML.h"

#include "platform/files/XmlElement.h"

namespace kalvero {

std::optional<std::string> CommonProfileXML::construct(const CommonProfileFile& profile) {
    platform::XmlElement root("CommonProfile");
    root.add("Language", std::string(toName(profile.language)))
        .add("Theme", std::string(toName(profile.theme)))
        .add("UserName", profile.userName);
    return root.document();
}

void CommonProfileXML::elementText(const std::string& key, const std::string& text) {
    if (key == "Language") {
        // Any text but exactly "Japanese" gives English, "japanese" included, while a missing
        // element leaves the default Japanese.
        profile.language = text == "Japanese" ? AppLanguage::Japanese : AppLanguage::English;
    } else if (key == "Theme") {
        profile.theme = text == "Dark" ? AppTheme::Dark : AppTheme::Light;
    } else if (key == "UserName") {
        profile.userName = text;
    }
}

}  // namespace kalvero
