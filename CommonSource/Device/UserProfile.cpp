/*
 * Moves keyboard settings between the ROM map held by KeyboardEntryQ3 and a profile member in a
 * file. Write gathers names, key levels, keymap words, shortcuts and macros into a UserProfileFile
 * and stores it; Read loads such a member back. Apply goes the other way: it calls fits first, so
 * that the helpers below can index lists and narrow numbers without checking again. The helpers
 * change the map before the matching page write is issued, and keepFirst lets later writes run
 * while the earliest error is returned.
 */
#include "CommonSource/Device/UserProfile.h"

#include <algorithm>
#include <filesystem>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/Q3RomLayout.h"
#include "CommonSource/XML/AppUtilUserProfile.h"
#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/UserProfileXML.h"
#include "CommonSource/XML/ZipUtil.h"

namespace kalvero {
namespace {

// First page of each of the four layer tables, in layer order. Tables start 8 pages apart, so this
// set spans pages 64 to 95 and the next one 146 to 177, the same ranges Apply sends with
// writePageRange.
constexpr int kKeymapPagesAB[] = {64, 72, 80, 88};
constexpr int kKeymapPagesCD[] = {146, 154, 162, 170};
constexpr std::size_t kUserLevels = 16;
constexpr std::size_t kNameLength = 32;

// The length is counted in bytes. A byte with its top bit set fails, so any UTF-8 character
// outside ASCII is refused, while an empty string passes.
bool isAscii(const std::string& text, std::size_t maxLength) {
    return text.size() <= maxLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// Both ends are inclusive. The value is tested at 64 bits because Apply and its helpers later
// narrow it to int or to a byte or word of the map.
bool inRange(std::int64_t value, std::int64_t max) {
    return value >= 0 && value <= max;
}

// First failure of a sequence of writes.
void keepFirst(AppError& first, AppError result) {
    // The result argument is computed before this test, so a write passed in here has run even
    // when an earlier one failed.
    if (first == AppError::NoError) {
        first = result;
    }
}

// The keyboard's first entry of the same type and number, or none.
template <typename Keyboard>
auto* partnerOf(Keyboard& keyboard, const UserProfileFile::KeytopEntry& key) {
    // The pointer refers into keytopList, so it holds only while that list is not resized.
    // Constness follows the argument: keysFit gets a read-only entry, applyKeys one it can change.
    auto found = std::find_if(keyboard.keytopList.begin(), keyboard.keytopList.end(),
                              [&key](const KeytopEntryQ3& candidate) {
                                  return candidate.type == key.type && candidate.code == key.code;
                              });
    return found == keyboard.keytopList.end() ? nullptr : &*found;
}

// Checks what applyKeys relies on, for the profile keys that have a partner on this keyboard.
bool keysFit(const KeyboardEntryQ3& keyboard, const UserProfileFile& profile) {
    for (const UserProfileFile::KeytopEntry& key : profile.keytopList) {
        const KeytopEntryQ3* partner = partnerOf(keyboard, key);
        if (partner == nullptr) {
            continue;  // skipped when applied
        }
        // A key whose pages the load did not read cannot take its settings
        // without zeros going out over its neighbours.
        if (partner->tableIndex() >= 0 && !keyboard.isKeyLoaded(partner->code)) {
            return false;
        }
        // applyKeys reads levels 0 and 1 of a button without looking at the list's size, so two
        // are the minimum here.
        if (partner->type == KeytopEntryType::Button && key.apcLevel.size() < 2) {
            return false;
        }
        // Each code must fit a 16-bit map word. The number of codes is not a reason to refuse:
        // applyKeys leaves a group of four layers alone when the list is too short for it.
        if (!std::all_of(key.keyMapping.begin(), key.keyMapping.end(),
                         [](std::int64_t code) { return inRange(code, 0xFFFF); })) {
            return false;
        }
    }
    return true;
}

// Bounds the lists that Apply and applyMacros turn into ROM positions by index. With 16 shortcuts
// of two bytes the last offset is 31, and with 8 macros the last page is 39.
bool listsFit(const UserProfileFile& profile) {
    if (profile.apcUserCustomParamList.size() > kUserLevels ||
        profile.shortcutKeyList.size() > q3_rom::kShortcuts ||
        profile.macroParam.size() > q3_rom::kMacros) {
        return false;
    }
    // The actuation point may use a full word, the two dynamic distances one byte each.
    for (const Q3_ApcUserCustomParam& level : profile.apcUserCustomParamList) {
        if (!inRange(level.actuationPoint, 0xFFFF) || !inRange(level.dynamicModeOffDistance, 255) ||
            !inRange(level.dynamicModeOnDistance, 255)) {
            return false;
        }
    }
    for (const Q3_ShortcutKeyParam& key : profile.shortcutKeyList) {
        if (!inRange(key.keyModifier, 255) || !inRange(key.keyCode, 255)) {
            return false;
        }
    }
    // A macro marked with kDamagedMacro makes the whole profile unfit, so no other part of that
    // profile is applied either.
    for (const MacroParam& macro : profile.macroParam) {
        if (!isAscii(macro.name, q3_rom::kMacroNameLength) || !inRange(macro.nextMacro, 255) ||
            macro.macroArray.size() > q3_rom::kMacroWords ||
            macro.maxEventCount == UserProfileXML::kDamagedMacro) {
            return false;
        }
    }
    return true;
}

// Changes only the key entries and the ROM map; Apply issues the level and page writes afterwards.
// Needs a profile that passed keysFit. If two profile keys match the same partner, the later one
// wins.
void applyKeys(KeyboardEntryQ3& keyboard, const UserProfileFile& profile, bool thirdGen) {
    for (const UserProfileFile::KeytopEntry& key : profile.keytopList) {
        KeytopEntryQ3* found = partnerOf(keyboard, key);
        if (found == nullptr) {
            continue;
        }
        KeytopEntryQ3& partner = *found;
        if (partner.type == KeytopEntryType::Button) {
            partner.apcLevel[0] = key.apcLevel[0];
            partner.apcLevel[1] = key.apcLevel[1];
            // Levels 2 and 3 keep the keyboard's values unless both sides are third generation and
            // the profile carries them.
            if (thirdGen && key.apcLevel.size() >= 4) {
                partner.apcLevel[2] = key.apcLevel[2];
                partner.apcLevel[3] = key.apcLevel[3];
            }
        }
        const int index = partner.tableIndex();
        if (index < 0) {
            continue;  // no slot in the keymap tables
        }
        // Layers are taken four at a time or not at all. For a key with table index 9,
        // keyMapping[2] goes to word 9 of the table starting at page 80, and keyMapping[6] to word
        // 9 of the one starting at page 162.
        if (key.keyMapping.size() >= 4) {
            for (int layer = 0; layer < 4; ++layer) {
                keyboard.SetMemoryMapWord(Q3_MemorySurface::ROM, kKeymapPagesAB[layer], index,
                                          static_cast<int>(key.keyMapping[layer]));
            }
        }
        if (thirdGen && key.keyMapping.size() >= 8) {
            for (int layer = 0; layer < 4; ++layer) {
                keyboard.SetMemoryMapWord(Q3_MemorySurface::ROM, kKeymapPagesCD[layer], index,
                                          static_cast<int>(key.keyMapping[4 + layer]));
            }
        }
    }
}

// Both ends are included. A failing page does not stop the rest, and the first error is returned.
AppError writePageRange(KeyboardEntryQ3& keyboard, int first, int last) {
    AppError result = AppError::NoError;
    for (int page = first; page <= last; ++page) {
        keepFirst(result, keyboard._CMD_WriteWithUpdateROM(page));
    }
    return result;
}

// Sends the macro switch first, then each macro in the profile. Slots beyond the end of the list
// are not touched.
AppError applyMacros(KeyboardEntryQ3& keyboard, const UserProfileFile& profile) {
    AppError result = AppError::NoError;
    keyboard.SetMemoryMapByte(Q3_MemorySurface::ROM, q3_rom::kPageMacroSwitch, 0,
                              profile.macroEnable ? 1 : 0);
    keepFirst(result, keyboard._CMD_WriteWithUpdateROM(q3_rom::kPageMacroSwitch));
    for (std::size_t i = 0; i < profile.macroParam.size(); ++i) {
        const MacroParam& macro = profile.macroParam[i];
        // Each macro takes four pages: macro 0 uses 8 to 11, macro 7 uses 36 to 39. The name and
        // the next-macro byte are on the first page, and the words start on the second.
        const int first = 8 + 4 * static_cast<int>(i);
        keepFirst(result, keyboard.SetMemoryMapAscii(Q3_MemorySurface::ROM, first, macro.name,
                                                     q3_rom::kMacroNameLength));
        // All 48 words are written, with zeros after the macro's own, so that nothing of a longer
        // macro stored there before is left behind.
        for (std::size_t j = 0; j < q3_rom::kMacroWords; ++j) {
            const int word = j < macro.macroArray.size() ? macro.macroArray[j] : 0;
            keyboard.SetMemoryMapWord(Q3_MemorySurface::ROM, first + 1, static_cast<int>(j), word);
        }
        keyboard.SetMemoryMapByte(Q3_MemorySurface::ROM, first, 17,
                                  static_cast<int>(macro.nextMacro));
        // The page write takes no data, only a page number, so it has to come after the map holds
        // the whole macro.
        keepFirst(result, writePageRange(keyboard, first, first + 3));
    }
    return result;
}

}  // namespace

// Write, Read and contains all build the name here, so they agree on it: type "X" gives
// "profile.X.xml".
std::string UserProfile::memberName(const std::string& keyboardType) {
    return "profile." + keyboardType + ".xml";
}

AppError UserProfile::Write(const std::string& filePath, const std::string& keyboardType,
                            KeyboardEntryQ3& keyboard, const std::string& fileComment) {
    UserProfileFile profile;
    profile.type = "Q3 User Profile";
    // The profile is named after its file, without folder or last extension: "/a/Home.zip" gives
    // "Home".
    profile.name = std::filesystem::path(filePath).stem().string();
    profile.comment = fileComment;
    profile.keyboardType = keyboard.keyboardType;
    keyboard.Q3_GetInfo(Q3_FirmwareInfo::DeviceName, profile.deviceName, false);
    // Slot names exist only for hybrid keyboards. They are pushed in the order Slot1 to Slot4,
    // which Apply uses to write them back by position.
    if (keyboard.keyboardRerirezType == Q3_KeyboardRerirezType::Hybrid) {
        for (const auto item : {Q3_FirmwareInfo::Slot1, Q3_FirmwareInfo::Slot2,
                                Q3_FirmwareInfo::Slot3, Q3_FirmwareInfo::Slot4}) {
            std::string name;
            keyboard.Q3_GetInfo(item, name, false);
            profile.slot.push_back(name);
        }
    }
    const bool thirdGen = keyboard.keyboardSupport_3rdGenAPC;
    for (const KeytopEntryQ3& key : keyboard.keytopList) {
        UserProfileFile::KeytopEntry entry;
        entry.type = key.type;
        entry.name = key.name;
        entry.code = key.code;
        entry.apcLevel.assign(key.apcLevel.begin(), key.apcLevel.end());
        const int index = key.code - 1;
        // The list ends up with 4 codes, or 8 on a third-generation keyboard, the two sizes
        // applyKeys tests for. The order of the page tables is therefore part of the stored
        // format.
        for (const int page : kKeymapPagesAB) {
            entry.keyMapping.push_back(
                keyboard.RefMemoryMapWord(Q3_MemorySurface::ROM, page, index));
        }
        if (thirdGen) {
            for (const int page : kKeymapPagesCD) {
                entry.keyMapping.push_back(
                    keyboard.RefMemoryMapWord(Q3_MemorySurface::ROM, page, index));
            }
        }
        profile.keytopList.push_back(std::move(entry));
    }
    profile.keyboardSupport_ApcMode = keyboard.keyboardApcSupport;
    profile.keyboardSupport_ApcUserCustom = keyboard.keyboardSupport_ApcUserCustom;
    profile.keyboardSupport_ShortcutKey = keyboard.keyboardSupport_ShortcutKey;
    profile.keyboardSupport_Macro = keyboard.keyboardSupport_Macro;
    profile.keyboardSupport_KillSwitchEdit = keyboard.keyboardSupport_KillSwitchEdit;
    profile.keyboardSupport_3rdGenAPC = thirdGen;
    profile.keyboardSupport_3rdGenAPCdynamic = keyboard.keyboardSupport_3rdGenAPCdynamic;
    if (thirdGen) {
        for (int n = 0; n < static_cast<int>(kUserLevels); ++n) {
            Q3_ApcUserCustomParam level;
            keyboard.Q3_GetApcUserCustomSetting(n, level);
            profile.apcUserCustomParamList.push_back(level);
        }
    }
    // The position in the list is the shortcut's index, and Apply turns it back into a byte
    // offset.
    const int shortcuts = keyboard.keyboardSupport_Shortcut16 ? 16 : 8;
    for (int i = 0; i < shortcuts; ++i) {
        Q3_ShortcutKeyParam key;
        keyboard.Q3_GetShortcutKeySettings(i, key);
        profile.shortcutKeyList.push_back(key);
    }
    if (keyboard.keyboardSupport_Macro) {
        profile.macroEnable =
            keyboard.RefMemoryMapByte(Q3_MemorySurface::ROM, q3_rom::kPageMacroSwitch, 0) != 0;
        for (int j = 0; j < static_cast<int>(q3_rom::kMacros); ++j) {
            MacroParam macro;
            keyboard.Q3_GetMacro(j, macro);
            profile.macroParam.push_back(std::move(macro));
        }
    }
    const std::string member = memberName(keyboardType);
    std::error_code ec;
    if (std::filesystem::exists(filePath, ec)) {
        return AppUtil::appendProfile(filePath, profile, member);
    }
    return AppUtil::saveProfile(filePath, profile, member);
}

AppError UserProfile::Read(const std::string& filePath, const std::string& keyboardType,
                           UserProfileFile& profile) {
    const AppError result = AppUtil::loadProfile(filePath, profile, memberName(keyboardType));
    if (result == AppError::NoError) {
        // Decoding happens only after a successful load. Text that cannot be decoded stays as it
        // was loaded, and the read still succeeds.
        if (auto decoded = ProfileText::percentDecode(profile.comment)) {
            profile.comment = *decoded;
        }
    }
    return result;
}

bool UserProfile::contains(const std::string& filePath, const std::string& keyboardType) {
    std::error_code ec;
    // The archive is looked into only if the file exists; an error while checking counts as not
    // there.
    return std::filesystem::exists(filePath, ec) &&
           ZipUtil::contains(filePath, memberName(keyboardType));
}

// The feature flags are compared one way: a profile may lack something the keyboard has, but may
// not use a compared feature the keyboard lacks.
bool UserProfile::fits(const KeyboardEntryQ3& keyboard, const UserProfileFile& profile) {
    if (profile.keyboardType != keyboard.keyboardType ||
        (profile.keyboardSupport_ApcUserCustom && !keyboard.keyboardSupport_ApcUserCustom) ||
        (profile.keyboardSupport_ShortcutKey && !keyboard.keyboardSupport_ShortcutKey) ||
        (profile.keyboardSupport_3rdGenAPC && !keyboard.keyboardSupport_3rdGenAPC) ||
        (profile.keyboardSupport_3rdGenAPCdynamic && !keyboard.keyboardSupport_3rdGenAPCdynamic)) {
        return false;
    }
    // Apply tests the same condition before writing slot names, so the two must change together.
    // Names that would not be written are not checked.
    const bool slotsApplied =
        keyboard.keyboardRerirezType == Q3_KeyboardRerirezType::Hybrid && profile.slot.size() == 4;
    if (!isAscii(profile.deviceName, kNameLength) ||
        (slotsApplied &&
         !std::all_of(profile.slot.begin(), profile.slot.end(),
                      [](const std::string& s) { return isAscii(s, kNameLength); }))) {
        return false;
    }
    return keysFit(keyboard, profile) && listsFit(profile);
}

AppError UserProfile::Apply(KeyboardEntryQ3& keyboard, const UserProfileFile& profile,
                            const std::map<ProfileEntry, bool>& /*enableFunction*/) {
    // Every part the keyboard supports is applied; the selection is not consulted.
    if (!fits(keyboard, profile)) {
        return AppError::BadParam;
    }
    AppError result = keyboard.Q3_SetInfo(Q3_FirmwareInfo::DeviceName, profile.deviceName);
    if (keyboard.keyboardRerirezType == Q3_KeyboardRerirezType::Hybrid &&
        profile.slot.size() == 4) {
        const Q3_FirmwareInfo slots[] = {Q3_FirmwareInfo::Slot1, Q3_FirmwareInfo::Slot2,
                                         Q3_FirmwareInfo::Slot3, Q3_FirmwareInfo::Slot4};
        for (int i = 0; i < 4; ++i) {
            keepFirst(result, keyboard.Q3_SetInfo(slots[i], profile.slot[i]));
        }
    }
    // Both sides must be third generation. Otherwise the second set of layer tables and the custom
    // levels stay as they are on the keyboard.
    const bool thirdGen = profile.keyboardSupport_3rdGenAPC && keyboard.keyboardSupport_3rdGenAPC;
    // Key settings enter the map only when the names were written. The writes below run either
    // way, and the result still reports the name failure.
    if (result == AppError::NoError) {
        applyKeys(keyboard, profile, thirdGen);
    }
    keepFirst(result, keyboard.Q3_ApplyApcLevel());
    // Covers the four tables starting at 64, 72, 80 and 88, and has to follow applyKeys, which
    // fills them.
    keepFirst(result, writePageRange(keyboard, 64, 95));
    if (thirdGen) {
        keepFirst(result, writePageRange(keyboard, 146, 177));
        for (std::size_t n = 0; n < profile.apcUserCustomParamList.size(); ++n) {
            keepFirst(result, keyboard.Q3_SetApcUserCustomSetting(
                                  static_cast<int>(n), profile.apcUserCustomParamList[n]));
        }
    }
    if (profile.keyboardSupport_ShortcutKey && keyboard.keyboardSupport_ShortcutKey) {
        for (std::size_t n = 0; n < profile.shortcutKeyList.size(); ++n) {
            // Each shortcut takes two bytes, modifier first: shortcut 5 uses bytes 10 and 11.
            const int offset = 2 * static_cast<int>(n);
            keyboard.SetMemoryMapByte(Q3_MemorySurface::ROM, q3_rom::kPageShortcuts, offset,
                                      profile.shortcutKeyList[n].keyModifier);
            keyboard.SetMemoryMapByte(Q3_MemorySurface::ROM, q3_rom::kPageShortcuts, offset + 1,
                                      profile.shortcutKeyList[n].keyCode);
            keepFirst(result, keyboard._CMD_WriteWithUpdateROM(q3_rom::kPageShortcuts));
        }
    }
    if (keyboard.keyboardSupport_Macro) {
        keepFirst(result, applyMacros(keyboard, profile));
    }
    return result;
}

}  // namespace kalvero
