/*
 * Converts a UserProfileFile to an XML document and back. construct() builds the element tree in
 * one pass, while reading is driven by start, text and end callbacks. A start tag raises a group's
 * flag and mostly empties its buffer, elementText() picks the target by the flags, and an end tag
 * copies the buffer into userProfile, or into keytop for the two groups nested in a key. Flags and
 * buffers are members shared by the callbacks, so calls have to come in document order. Nothing
 * here clears userProfile between documents.
 */
#include "CommonSource/XML/UserProfileXML.h"

#include "CommonSource/XML/ProfileText.h"
#include "platform/files/XmlElement.h"

namespace kalvero {
namespace {

// Numbers that are not whole decimal numbers read as -1, which no field
// accepts, so that a damaged file is refused when it is applied.
std::int64_t number(const std::string& text) {
    return ProfileText::parseInteger(text).value_or(-1);
}

}  // namespace

// Element names and nesting must stay in step with startElement() and the text functions below,
// which compare them literally.
std::optional<std::string> UserProfileXML::construct(const UserProfileFile& p) {
    platform::XmlElement root("UserProfileQ3_File");
    root.add("Type", p.type)
        .add("Name", p.name)
        .add("Comment", p.comment)
        .add("KeyboardType", p.keyboardType)
        .add("DeviceName", p.deviceName);
    // The group is added even when the list is empty, and its end tag then reads back as an empty
    // list.
    platform::XmlElement& slots = root.addGroup("Slot");
    for (const std::string& name : p.slot) {
        slots.add("string", name);
    }
    platform::XmlElement& keys = root.addGroup("keytopList");
    for (const UserProfileFile::KeytopEntry& key : p.keytopList) {
        platform::XmlElement& entry = keys.addGroup("KeytopEntry");
        // The reader recognises "Button" and "LedIndicator" here and turns other names into
        // KeytopEntryType::None.
        entry.add("Type", std::string(toName(key.type)))
            .add("Name", key.name)
            .add("Code", std::to_string(key.code));
        platform::XmlElement& levels = entry.addGroup("ApcLevel");
        for (const ApcLevel level : key.apcLevel) {
            levels.add("string", std::string(toName(level)));
        }
        platform::XmlElement& codes = entry.addGroup("KeyMapping");
        for (const std::int64_t code : key.keyMapping) {
            codes.add("int", std::to_string(code));
        }
    }
    root.add("MacroEnable", ProfileText::formatFlag(p.macroEnable));
    // List and items share the name MacroParam, so a macro is written two levels deep;
    // endElement() depends on that depth to tell them apart.
    platform::XmlElement& macros = root.addGroup("MacroParam");
    for (const MacroParam& macro : p.macroParam) {
        platform::XmlElement& item = macros.addGroup("MacroParam");
        item.add("Name", macro.name);
        platform::XmlElement& words = item.addGroup("MacroArray");
        for (const std::uint16_t word : macro.macroArray) {
            words.add("unsignedShort", std::to_string(word));
        }
        item.add("NextMacro", std::to_string(macro.nextMacro));
    }
    root.add("keyboardSupport_ApcMode", ProfileText::formatFlag(p.keyboardSupport_ApcMode))
        .add("keyboardSupport_ApcUserCustom",
             ProfileText::formatFlag(p.keyboardSupport_ApcUserCustom))
        .add("keyboardSupport_ShortcutKey", ProfileText::formatFlag(p.keyboardSupport_ShortcutKey))
        .add("keyboardSupport_KillSwitchEdit",
             ProfileText::formatFlag(p.keyboardSupport_KillSwitchEdit))
        .add("keyboardSupport_3rdGenAPC", ProfileText::formatFlag(p.keyboardSupport_3rdGenAPC))
        .add("keyboardSupport_3rdGenAPCdynamic",
             ProfileText::formatFlag(p.keyboardSupport_3rdGenAPCdynamic));
    // Here the list and its items have different names, so the reader tracks the Q3_ item alone
    // and needs no depth count.
    platform::XmlElement& levels = root.addGroup("ApcUserCustomParam");
    for (const Q3_ApcUserCustomParam& level : p.apcUserCustomParamList) {
        levels.addGroup("Q3_ApcUserCustomParam")
            .add("ActuationPoint", std::to_string(level.actuationPoint))
            .add("DynamicModeOffDistance", std::to_string(level.dynamicModeOffDistance))
            .add("DynamicModeOnDistance", std::to_string(level.dynamicModeOnDistance))
            .add("DynamicModeContinuousSwitch",
                 ProfileText::formatFlag(level.dynamicModeContinuousSwitch));
    }
    platform::XmlElement& shortcuts = root.addGroup("ShortcutKeyParam");
    for (const Q3_ShortcutKeyParam& key : p.shortcutKeyList) {
        shortcuts.addGroup("Q3_ShortcutKeyParam")
            .add("KeyModifier", std::to_string(key.keyModifier))
            .add("KeyCode", std::to_string(key.keyCode));
    }
    return root.document();
}

void UserProfileXML::startElement(std::string_view name) {
    if (name == "Slot") {
        isParseSlotGroup = true;
        // A repeated Slot group starts over, and since its end assigns the whole list, the last
        // one wins; keys, shortcut keys and macros are appended instead.
        slot.clear();
    } else if (name == "KeytopEntry") {
        isParseKeytopGroup = true;
        keytop = UserProfileFile::KeytopEntry{};
    } else if (name == "ApcLevel") {
        isParseApcLevelGroup = true;
        // Levels are gathered per key; without clearing, the second key would also receive the
        // first key's levels.
        apcLevel.clear();
    } else if (name == "KeyMapping") {
        isParseKeyMappingGroup = true;
        keyMapping.clear();
    } else if (name == "Q3_ApcUserCustomParam") {
        isParseApcUserCustomParamGroup = true;
        apcUserCustomParam = Q3_ApcUserCustomParam{};
    } else if (name == "Q3_ShortcutKeyParam") {
        isParseShortcutKeyGroup = true;
        shortcutKey = Q3_ShortcutKeyParam{};
    } else if (name == "MacroParam") {
        isParseMacroParamGroup = true;
        macroParam = MacroParam{};
        // The list's start makes the depth 1 and an item's start makes it 2, each with a fresh
        // macroParam. The one created for the list is replaced when the first item starts.
        ++macroDepth_;
    } else if (name == "MacroArray") {
        isMacroArrayGroup = true;
    } else {
        tmpKey = std::string(name);
    }
}

void UserProfileXML::endElement(std::string_view name) {
    if (name == "Slot") {
        userProfile.slot = slot;
        isParseSlotGroup = false;
    } else if (name == "KeytopEntry") {
        if (keytop) {
            userProfile.keytopList.push_back(*keytop);
        }
        isParseKeytopGroup = false;
    } else if (name == "ApcLevel") {
        // The levels have to reach keytop before KeytopEntry ends, because that end copies keytop
        // into the list.
        if (keytop) {
            keytop->apcLevel = apcLevel;
        }
        isParseApcLevelGroup = false;
    } else if (name == "KeyMapping") {
        if (keytop) {
            keytop->keyMapping = keyMapping;
        }
        isParseKeyMappingGroup = false;
    } else if (name == "Q3_ApcUserCustomParam") {
        if (apcUserCustomParam) {
            userProfile.apcUserCustomParamList.push_back(*apcUserCustomParam);
        }
        isParseApcUserCustomParamGroup = false;
    } else if (name == "Q3_ShortcutKeyParam") {
        if (shortcutKey) {
            userProfile.shortcutKeyList.push_back(*shortcutKey);
        }
        isParseShortcutKeyGroup = false;
    } else if (name == "MacroParam") {
        // Only an item inside the list is a macro: the list's own end adds
        // nothing, so an empty list reads back empty.
        if (macroDepth_ >= 2 && macroParam) {
            userProfile.macroParam.push_back(*macroParam);
        }
        // Without the reset, texts between two items would still go into the finished macro's
        // buffer. With two items in the list the depth runs 1, 2, 1, 2, 1, 0, and the flag drops
        // at the last step.
        macroParam.reset();
        // Clamped at 0 so that an unmatched end tag cannot make the depth negative, which would
        // leave the next item below 2 and lose it.
        macroDepth_ = macroDepth_ > 0 ? macroDepth_ - 1 : 0;
        isParseMacroParamGroup = macroDepth_ > 0;
    } else if (name == "MacroArray") {
        isMacroArrayGroup = false;
    }
}

void UserProfileXML::keytopText(const std::string& key, const std::string& text) {
    // The nested groups come first: their flags are up while isParseKeytopGroup is too, and their
    // texts are list items whose key is not checked.
    if (isParseApcLevelGroup) {
        apcLevel.push_back(apcLevelFromString(text));
    } else if (isParseKeyMappingGroup) {
        keyMapping.push_back(number(text));
    } else if (keytop) {
        if (key == "Type") {
            keytop->type = text == "Button"         ? KeytopEntryType::Button
                           : text == "LedIndicator" ? KeytopEntryType::LedIndicator
                                                    : KeytopEntryType::None;
        } else if (key == "Name") {
            keytop->name = text;
        } else if (key == "Code") {
            keytop->code = number(text);
        }
    }
}

void UserProfileXML::topLevelText(const std::string& key, const std::string& text) {
    UserProfileFile& p = userProfile;
    if (key == "Type") {
        p.type = text;
    } else if (key == "Name") {
        p.name = text;
    } else if (key == "KeyboardType") {
        p.keyboardType = text;
    } else if (key == "DeviceName") {
        p.deviceName = text;
    } else if (key == "Comment") {
        // Appended, not assigned, so a comment that arrives in several calls is joined; the other
        // strings keep the text of the last call.
        p.comment += text;
    } else {
        // Unknown keys also reach this point and pass through without effect. The match is exact:
        // "true" turns a flag on, while "True" or "1" turns it off.
        const bool value = text == "true";
        if (key == "MacroEnable")
            p.macroEnable = value;
        else if (key == "keyboardSupport_ApcMode")
            p.keyboardSupport_ApcMode = value;
        else if (key == "keyboardSupport_ApcUserCustom")
            p.keyboardSupport_ApcUserCustom = value;
        else if (key == "keyboardSupport_ShortcutKey")
            p.keyboardSupport_ShortcutKey = value;
        else if (key == "keyboardSupport_KillSwitchEdit")
            p.keyboardSupport_KillSwitchEdit = value;
        else if (key == "keyboardSupport_3rdGenAPC")
            p.keyboardSupport_3rdGenAPC = value;
        else if (key == "keyboardSupport_3rdGenAPCdynamic")
            p.keyboardSupport_3rdGenAPCdynamic = value;
    }
}

void UserProfileXML::elementText(const std::string& key, const std::string& text) {
    // "Name" occurs at the top level, in a key and in a macro, so the open group decides where it
    // goes; the top level is used when none of these flags is up.
    if (isParseSlotGroup) {
        slot.push_back(text);
    } else if (isParseKeytopGroup) {
        keytopText(key, text);
    } else if (isParseApcUserCustomParamGroup) {
        if (!apcUserCustomParam)
            return;
        if (key == "ActuationPoint")
            apcUserCustomParam->actuationPoint = static_cast<int>(number(text));
        else if (key == "DynamicModeOffDistance")
            apcUserCustomParam->dynamicModeOffDistance = static_cast<int>(number(text));
        else if (key == "DynamicModeOnDistance")
            apcUserCustomParam->dynamicModeOnDistance = static_cast<int>(number(text));
        else if (key == "DynamicModeContinuousSwitch")
            apcUserCustomParam->dynamicModeContinuousSwitch = text == "true";
    } else if (isParseShortcutKeyGroup) {
        if (!shortcutKey)
            return;
        if (key == "KeyModifier")
            shortcutKey->keyModifier = static_cast<int>(number(text));
        else if (key == "KeyCode")
            shortcutKey->keyCode = static_cast<int>(number(text));
    } else if (isParseMacroParamGroup) {
        if (!macroParam)
            return;
        if (key == "Name") {
            macroParam->name = text;
        } else if (key == "unsignedShort") {
            // 65535 is stored; 65536, or a text that is no number and so becomes -1, is left out
            // of the array and marks the macro. Later valid words are still added, but the mark
            // stays.
            const std::int64_t word = number(text);
            if (word >= 0 && word <= 0xFFFF) {
                macroParam->macroArray.push_back(static_cast<std::uint16_t>(word));
            } else {
                // Not an event word: the macro is marked damaged (a negative
                // event count) so that applying the profile refuses it.
                macroParam->maxEventCount = kDamagedMacro;
            }
        } else if (key == "NextMacro") {
            // Text that is not a whole number is kept as -1; no range is checked here.
            macroParam->nextMacro = number(text);
        }
    } else {
        topLevelText(key, text);
    }
}

}  // namespace kalvero
