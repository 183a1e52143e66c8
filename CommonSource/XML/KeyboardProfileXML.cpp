/*
 * Fills a KeyboardProfile from parser events. The start of a KeytopEntry opens a fresh key and
 * sets isParseKeytopGroup; until the end tag appends that key to keytopList, elementText sends
 * texts to keytopText. Outside a key, texts go first to the fields shared with mice and then to
 * the keyboard's own table. Names found in neither are dropped.
 */
#include "CommonSource/XML/KeyboardProfileXML.h"

#include <map>

#include "CommonSource/XML/DeviceProfileXML.h"
#include "CommonSource/XML/ProfileText.h"

namespace kalvero {
namespace {

// A key number or group that is not a whole number marks the key as invalid
// (-1), so that binding the definition refuses it rather than using key 0.
std::int64_t wholeNumber(const std::string& text) {
    // "x" gives -1, but a key without the element keeps the 0 of a new KeytopEntry.
    return ProfileText::parseInteger(text).value_or(-1);
}

}  // namespace

void KeyboardProfileXML::startElement(std::string_view elementName) {
    if (elementName == "KeytopEntry") {
        isParseKeytopGroup = true;
        keytop = KeyboardProfile::KeytopEntry{};
        return;
    }
    tmpKey = std::string(elementName);
}

void KeyboardProfileXML::endElement(std::string_view elementName) {
    if (elementName == "KeytopEntry") {
        if (keytop) {
            // Copies the key and leaves keytop filled. The flag below, not the optional, ends the
            // group, and the next start replaces the contents.
            keyboardProfile.keytopList.push_back(*keytop);
        }
        isParseKeytopGroup = false;
    }
}

void KeyboardProfileXML::keytopText(const std::string& key, const std::string& text) {
    if (!keytop) {
        return;
    }
    KeyboardProfile::KeytopEntry& k = *keytop;
    if (key == "Type") {
        // An unknown type text gives None, while a key with no "Type" element keeps the default
        // Button.
        k.type = text == "Button"         ? KeytopEntryType::Button
                 : text == "LedIndicator" ? KeytopEntryType::LedIndicator
                                          : KeytopEntryType::None;
    } else if (key == "Name") {
        k.name = text;
    } else if (key == "VKCode") {
        k.vkCode = text;
    } else if (key == "Code") {
        k.code = wholeNumber(text);
    } else if (key == "Group") {
        k.group = wholeNumber(text);
    } else if (key == "Keytop") {
        k.keytop = text;
    } else if (key == "KeyFrame") {
        k.keyFrame = text;
    } else if (key == "LedFrame") {
        k.ledFrame = text;
    }
}

void KeyboardProfileXML::elementText(const std::string& key, const std::string& text) {
    // Has to come before the shared fields: a key's "Name" would otherwise be appended to the
    // definition's name, and its "Type" would overwrite the definition's type.
    if (isParseKeytopGroup) {
        keytopText(key, text);
        return;
    }
    KeyboardProfile& p = keyboardProfile;
    static const std::map<std::string, std::string KeyboardProfile::*> fields = {
        {"KeyboardType", &KeyboardProfile::keyboardType},
        {"Offset", &KeyboardProfile::offset},
        {"KeyboardLayout", &KeyboardProfile::keyboardLayout},
        {"KeycapsNumbers", &KeyboardProfile::keycapsNumbers},
        {"KeyboardImage", &KeyboardProfile::keyboardImage},
        {"KeytopImage", &KeyboardProfile::keytopImage},
        {"KeyboardBodyImage", &KeyboardProfile::keyboardBodyImage},
        {"APC", &KeyboardProfile::APC},
        {"RGBLED", &KeyboardProfile::RGBLED},
        {"IndicatorLedSettings", &KeyboardProfile::indicatorLedSettings},
        {"CropFrameStyle", &KeyboardProfile::cropFrameStyle},
        {"LedRainbowLoopTiming", &KeyboardProfile::ledRainbowLoopTiming},
        {"LedShootingStarLoopTiming", &KeyboardProfile::ledShootingStarLoopTiming},
    };
    if (DeviceProfileXML::definitionText(p, key, text)) {
        return;
    }
    if (const auto field = fields.find(key); field != fields.end()) {
        p.*(field->second) = text;
    }
}

}  // namespace kalvero
