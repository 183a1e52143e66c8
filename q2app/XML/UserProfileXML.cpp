/*
 * Converts a UserProfileFile to its XML document and back. construct builds the element tree in a
 * fixed order, settings first and then the keys. For reading, startElement and endElement open and
 * close the optional keytop_ and colors_, and elementText uses whichever of them is set to send a
 * text to a colour, a key or a general setting. This state is needed because "Type", "Name" and
 * "ApcLevel" occur both at the top level and inside a key. Names outside the accepted cases become
 * a fallback value and do not stop the reading.
 */
#include "q2app/XML/UserProfileXML.h"

#include <initializer_list>

#include "CommonSource/XML/ProfileText.h"
#include "platform/files/XmlElement.h"

namespace kalvero::q2 {
namespace {

// The case's name when it is one of `written`, otherwise "None".
template <typename E>
std::string nameAmong(E value, std::initializer_list<E> written) {
    for (const E allowed : written) {
        if (allowed == value) {
            return std::string(toName(value));
        }
    }
    // A value outside the list is written as "None". The default ledFunction, Init, is not in
    // kLedFunctions, so it is written this way and reads back as FunctionItem::None.
    return "None";
}

// The case of that exact name among `readable`, otherwise `fallback`.
template <typename E>
E caseAmong(const std::string& text, std::initializer_list<E> readable, E fallback) {
    for (const E allowed : readable) {
        if (toName(allowed) == text) {
            return allowed;
        }
    }
    return fallback;
}

// Accepts every name that fromName knows for the enum, whereas caseAmong accepts only the listed
// cases.
template <typename E>
E caseOf(const std::string& text, E fallback) {
    return fromName<E>(text).value_or(fallback);
}

// These lists serve both directions: construct writes only their names and the reader accepts only
// their names. A case added here is therefore both written and read.
constexpr std::initializer_list<FunctionItem> kApcFunctions = {FunctionItem::Separate,
                                                               FunctionItem::Collective};
constexpr std::initializer_list<FunctionItem> kLedFunctions = {
    FunctionItem::UserSetting,        FunctionItem::RainbowWave,
    FunctionItem::PressedKeyLighting, FunctionItem::PressedKeyLightingWithBL,
    FunctionItem::ShootingStar,       FunctionItem::DemoMode,
    FunctionItem::RamdomLighting,     FunctionItem::EffectX0x67,
    FunctionItem::StopEffect};
// ApcLevel::None is not listed, yet it is still written as "None" through the fallback of
// nameAmong, and reading gives ApcLevel::None again.
constexpr std::initializer_list<ApcLevel> kLevels = {ApcLevel::Low, ApcLevel::Middle,
                                                     ApcLevel::High};
constexpr std::initializer_list<KeytopEntryType> kKeyTypes = {KeytopEntryType::Button,
                                                              KeytopEntryType::LedIndicator};

std::string selectName(ColorSelect value) {
    return std::string(toName(value));
}

}  // namespace

std::optional<std::string> UserProfileXML::construct(const UserProfileFile& p) {
    platform::XmlElement root("UserProfileFile");
    // An unset keyboard type is written as an empty element, not as "None".
    root.add("Type", p.type)
        .add("Name", p.name)
        .add("Comment", p.comment)
        .add("KeyboardType", p.keyboardType == AppKeyboardType::None
                                 ? std::string()
                                 : std::string(toName(p.keyboardType)))
        .add("ApcFunctionEnable", ProfileText::formatFlag(p.apcFunctionEnable))
        .add("LedFunctionEnable", ProfileText::formatFlag(p.ledFunctionEnable))
        .add("LedBrightnessEnable", ProfileText::formatFlag(p.ledBrightnessEnable))
        .add("KeyLockFunctionEnable", ProfileText::formatFlag(p.keyLockFunctionEnable))
        .add("ApcFunction", nameAmong(p.apcFunction, kApcFunctions))
        .add("ApcLevel", nameAmong(p.apcLevel, kLevels))
        .add("LedBrightness", std::string(toName(p.ledBrightness)))
        .add("LedFunction", nameAmong(p.ledFunction, kLedFunctions))
        .add("LedUserColorLedSelect", selectName(p.ledUserColorLedSelect))
        .add("LedPressedKeyLightingLedSelect", selectName(p.ledPressedKeyLightingLedSelect))
        .add("LedPressedKeyLightingColor", p.ledPressedKeyLightingColor)
        .add("LedPressedKeyLightingWithBLLedSelect",
             selectName(p.ledPressedKeyLightingWithBLLedSelect))
        .add("LedPressedKeyLightingWithBLColor", p.ledPressedKeyLightingWithBLColor)
        .add("LedShootingStarLedSelect", selectName(p.ledShootingStarLedSelect))
        .add("LedShootingStarInterval", std::string(toName(p.ledShootingStarInterval)))
        .add("LedShootingStarColor", p.ledShootingStarColor)
        .add("KeyLock", std::string(toName(p.keyLock)));
    platform::XmlElement& keys = root.addGroup("keytopList");
    for (const UserProfileFile::KeytopEntry& key : p.keytopList) {
        platform::XmlElement& entry = keys.addGroup("KeytopEntry");
        entry.add("Type", nameAmong(key.type, kKeyTypes))
            .add("Name", key.name)
            .add("Code", std::to_string(key.code))
            .add("ApcLevel", nameAmong(key.apcLevel, kLevels));
        // The colours form a nested group between "ApcLevel" and "KeytopLock", so the reader has
        // to leave the colour state before the lock arrives.
        platform::XmlElement& colors = entry.addGroup("UserColor");
        // Empty colours are written too, because a colour is known only by its position in the
        // list.
        for (const std::string& color : key.userColor) {
            colors.add("string", color);
        }
        entry.add("KeytopLock", std::string(toName(key.keytopLock)));
    }
    return root.document();
}

void UserProfileXML::startElement(std::string_view elementName) {
    if (elementName == "KeytopEntry") {
        // Starts from the field defaults, so a key without a "KeytopLock" element stays Unlock and
        // one without "Type" stays Button.
        keytop_.emplace();
    } else if (elementName == "UserColor") {
        colors_.emplace();
    } else {
        // An empty "string" delivers no text; its place in the list is kept
        // as an empty (transparent) colour so that the colours after it stay put.
        if (elementName == "string" && keytop_ && colors_) {
            colors_->emplace_back();
        }
        tmpKey = std::string(elementName);
    }
}

void UserProfileXML::endElement(std::string_view elementName) {
    if (elementName == "KeytopEntry" && keytop_) {
        // The key joins the list only when its element closes, with all its children read. The
        // reset then lets later texts reach readSetting again.
        userProfile.keytopList.push_back(std::move(*keytop_));
        keytop_.reset();
    } else if (elementName == "UserColor" && colors_) {
        // Colours found outside a key are dropped.
        if (keytop_) {
            keytop_->userColor = std::move(*colors_);
        }
        // While colors_ is set, elementText treats each text inside the key as a colour. Without
        // this reset the "KeytopLock" text that follows the colours would be ignored.
        colors_.reset();
    }
}

// The innermost state is tested first, since keytop_ is also set while colours are read.
void UserProfileXML::elementText(const std::string& key, const std::string& text) {
    if (keytop_ && colors_) {
        // startElement has already appended an empty place for this "string", and the text fills
        // it. An empty element followed by "FF00FF00" thus gives two entries, the first empty and
        // the second green.
        if (key == "string" && !colors_->empty()) {
            colors_->back() = text;
        }
    } else if (keytop_) {
        readKey(key, text);
    } else {
        readSetting(key, text);
    }
}

// Needs keytop_ to be set, which elementText checks before the call. Unknown element names are
// ignored.
void UserProfileXML::readKey(const std::string& key, const std::string& text) {
    UserProfileFile::KeytopEntry& entry = *keytop_;
    if (key == "Type") {
        // An unknown type becomes None, not the default Button, so applyGroup does not take the
        // key for a button.
        entry.type = caseAmong(text, kKeyTypes, KeytopEntryType::None);
    } else if (key == "Name") {
        entry.name = text;
    } else if (key == "Code") {
        ProfileText::readInteger(text, entry.code);
    } else if (key == "ApcLevel") {
        entry.apcLevel = caseAmong(text, kLevels, ApcLevel::None);
    } else if (key == "KeytopLock") {
        // Only the exact text "Lock" locks the key; anything else unlocks it.
        entry.keytopLock = text == "Lock" ? KeytopLock::Lock : KeytopLock::Unlock;
    }
}

void UserProfileXML::readSetting(const std::string& key, const std::string& text) {
    UserProfileFile& p = userProfile;
    if (key == "Type") {
        p.type = text;
    } else if (key == "Name") {
        p.name = text;
    } else if (key == "Comment") {
        // Appends instead of replacing, so a comment delivered in several pieces is kept whole.
        p.comment += text;
    } else if (key == "KeyboardType") {
        p.keyboardType = caseOf(text, AppKeyboardType::None);
    } else if (key == "ApcFunctionEnable") {
        // The flags are true only for the exact lower-case text "true".
        p.apcFunctionEnable = text == "true";
    } else if (key == "LedFunctionEnable") {
        p.ledFunctionEnable = text == "true";
    } else if (key == "LedBrightnessEnable") {
        p.ledBrightnessEnable = text == "true";
    } else if (key == "KeyLockFunctionEnable") {
        p.keyLockFunctionEnable = text == "true";
    } else if (key == "ApcFunction") {
        p.apcFunction = caseAmong(text, kApcFunctions, FunctionItem::None);
    } else if (key == "ApcLevel") {
        p.apcLevel = caseAmong(text, kLevels, ApcLevel::None);
    } else if (key == "LedBrightness") {
        p.ledBrightness = caseOf(text, LedBrightness::Level0);
    } else if (key == "LedFunction") {
        // An unknown name gives None, while a missing element leaves the default Init.
        p.ledFunction = caseAmong(text, kLedFunctions, FunctionItem::None);
    } else if (key == "LedUserColorLedSelect") {
        p.ledUserColorLedSelect = caseOf(text, ColorSelect::None);
    } else if (key == "LedPressedKeyLightingLedSelect") {
        p.ledPressedKeyLightingLedSelect = caseOf(text, ColorSelect::None);
    } else if (key == "LedPressedKeyLightingColor") {
        p.ledPressedKeyLightingColor = text;
    } else if (key == "LedPressedKeyLightingWithBLLedSelect") {
        p.ledPressedKeyLightingWithBLLedSelect = caseOf(text, ColorSelect::None);
    } else if (key == "LedPressedKeyLightingWithBLColor") {
        p.ledPressedKeyLightingWithBLColor = text;
    } else if (key == "LedShootingStarLedSelect") {
        p.ledShootingStarLedSelect = caseOf(text, ColorSelect::None);
    } else if (key == "LedShootingStarInterval") {
        p.ledShootingStarInterval = caseOf(text, LedInterval::Level0);
    } else if (key == "LedShootingStarColor") {
        p.ledShootingStarColor = text;
    } else if (key == "KeyLock") {
        // Only the exact text "Enable" turns the lock function on.
        p.keyLock = text == "Enable" ? KeyLockFunction::Enable : KeyLockFunction::Disable;
    }
}

}  // namespace kalvero::q2
