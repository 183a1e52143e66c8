#include "CommonSource/XML/RerirezProfileXML.h"

#include "CommonSource/XML/ProfileText.h"

namespace kalvero {

void RerirezProfileXML::readOwn(const std::string& key, const std::string& text) {
    auto& rect = appProfile.appUserImageRect;
    if (key == "appUserImagePath") {
        appProfile.appUserImagePath = text;
    } else if (key == "appUserImageRectX") {
        ProfileText::readReal(text, rect.origin.x);
    } else if (key == "appUserImageRectY") {
        ProfileText::readReal(text, rect.origin.y);
    } else if (key == "appUserImageRectWidth") {
        ProfileText::readReal(text, rect.size.width);
    } else if (key == "appUserImageRectHeight") {
        ProfileText::readReal(text, rect.size.height);
    } else if (key == "appUserImageBlur") {
        ProfileText::readReal(text, appProfile.appUserImageBlur);
    } else if (key == "AutoStart" && (text == "true" || text == "false")) {
        appProfile.autoStart = text == "true";
    }
}

}  // namespace kalvero
