/*
 * Turns keyboard settings into a stored profile and puts a profile back onto a keyboard. Write
 * copies the keyboard object into a UserProfileFile and hands it to UserProfileArchive, while Read
 * and contains go straight to that archive. Apply pairs the profile's keys with the keyboard's
 * own, then runs applyGroup first for the levels and then for the locks. Each run updates the
 * keyboard object, builds a table indexed by key code and sends it. The LED settings are written
 * to the file, but Apply does not send them.
 */
#include "q2app/XML/UserProfile.h"

#include <vector>

#include "CommonSource/Utility/AppUtil.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/XML/DeviceErrorReport.h"
#include "q2app/XML/ProfileChoice.h"
#include "q2app/XML/UserProfileArchive.h"

namespace kalvero::q2 {
namespace {

constexpr std::size_t kKeyCount = KalveroKeyboard::kKeyCount;

// A missing item gives the empty text, which is also the text of a transparent colour.
std::string colorText(const std::map<FunctionItem, platform::Color>& colors, FunctionItem item) {
    const auto found = colors.find(item);
    return found == colors.end() ? std::string() : kalvero::AppUtil::colorToStr(found->second);
}

ColorSelect selectOf(const std::map<FunctionItem, ColorSelect>& selects, FunctionItem item) {
    const auto found = selects.find(item);
    return found == selects.end() ? ColorSelect::None : found->second;
}

// The first key of the keyboard with the profile key's type and code, per profile key.
std::vector<KeytopEntry*> matchKeys(KeyboardEntry& keyboard, const UserProfileFile& profile) {
    // The result runs parallel to profile.keytopList, with null where the keyboard has no such
    // key. The pointers lead into keyboard.keytopList, so that list must not be resized while they
    // are in use.
    std::vector<KeytopEntry*> matches;
    for (const UserProfileFile::KeytopEntry& stored : profile.keytopList) {
        KeytopEntry* match = nullptr;
        for (KeytopEntry& key : keyboard.keytopList) {
            if (key.type == stored.type && key.code == stored.code) {
                match = &key;
                break;
            }
        }
        matches.push_back(match);
    }
    return matches;
}

// Takes the profile's value into every matched button, builds the 128-entry
// table from the keyboard's buttons (a later key of the same code decides;
// codes outside the table, such as 255, have no entry) and sends it.
template <typename Value, typename Send>
AppError applyGroup(KeyboardEntry& keyboard, const UserProfileFile& profile,
                    const std::vector<KeytopEntry*>& matches,
                    Value UserProfileFile::KeytopEntry::*stored, Value KeytopEntry::*held,
                    Value standard, Send send) {
    // Index i addresses the same key in both lists. Unmatched keyboard keys keep the value they
    // hold, and if two profile keys match one button, the later one decides.
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (matches[i] && matches[i]->type == KeytopEntryType::Button) {
            matches[i]->*held = profile.keytopList[i].*stored;
        }
    }
    // Codes that no button uses are sent as `standard`: High for the levels, Unlock for the locks.
    std::vector<Value> table(kKeyCount, standard);
    for (const KeytopEntry& key : keyboard.keytopList) {
        // With 128 entries, codes 0 to 127 fit, while -1 and 128 are skipped. A button with code 5
        // fills table[5] wherever it stands in the list.
        if (key.type == KeytopEntryType::Button && key.code >= 0 &&
            static_cast<std::size_t>(key.code) < kKeyCount) {
            table[static_cast<std::size_t>(key.code)] = key.*held;
        }
    }
    const AppError result = send(table);
    if (result != AppError::NoError) {
        DeviceErrorReport::report();
        return result;
    }
    // Reached only after a successful send, so the wait lies between the level command and a lock
    // command that follows it.
    keyboard.hidWait();
    return AppError::NoError;
}

}  // namespace

// The `keyboardType` parameter only picks the archive member. The model stored inside the document
// comes from the keyboard itself, and that is the one Apply compares later.
AppError UserProfile::Write(const std::string& filePath, const std::string& keyboardType,
                            const KeyboardEntry& keyboard, const std::string& fileComment) {
    UserProfileFile p;
    p.type = "User Profile";
    // For "desk/office.prf" the name is "office".
    p.name = UserProfileArchive::profileName(filePath);
    p.comment = fileComment;
    p.keyboardType = keyboard.keyboardType;
    // Apply skips a group whose flag is false, so a written profile marks all four groups as
    // carried.
    p.apcFunctionEnable = true;
    p.ledFunctionEnable = true;
    p.ledBrightnessEnable = true;
    p.keyLockFunctionEnable = true;
    p.apcFunction = keyboard.apcFunction;
    p.apcLevel = keyboard.apcLevel;
    p.ledBrightness = keyboard.ledBrightness;
    p.ledFunction = keyboard.ledFunction;
    p.ledShootingStarInterval = keyboard.ledShootingStarInterval;
    p.keyLock = keyboard.keyLockEnable;
    p.ledUserColorLedSelect = selectOf(keyboard.ledSelect, FunctionItem::UserSetting);
    p.ledPressedKeyLightingLedSelect =
        selectOf(keyboard.ledSelect, FunctionItem::PressedKeyLighting);
    p.ledPressedKeyLightingWithBLLedSelect =
        selectOf(keyboard.ledSelect, FunctionItem::PressedKeyLightingWithBL);
    p.ledShootingStarLedSelect = selectOf(keyboard.ledSelect, FunctionItem::ShootingStar);
    p.ledPressedKeyLightingColor = colorText(keyboard.ledColor, FunctionItem::PressedKeyLighting);
    p.ledPressedKeyLightingWithBLColor =
        colorText(keyboard.ledColor, FunctionItem::PressedKeyLightingWithBL);
    p.ledShootingStarColor = colorText(keyboard.ledColor, FunctionItem::ShootingStar);
    for (const KeytopEntry& key : keyboard.keytopList) {
        // The values are assigned by position, so their order must follow the fields of
        // UserProfileFile::KeytopEntry. The empty braces are userColor, filled below.
        UserProfileFile::KeytopEntry entry{key.type,     key.name, key.code,
                                           key.apcLevel, {},       key.lock};
        // A colour with alpha 0 becomes an empty text instead of being left out, so a transparent
        // second colour of three still leaves the third in third place.
        for (const platform::Color& color : key.userColor) {
            entry.userColor.push_back(color.alpha != 0 ? kalvero::AppUtil::colorToStr(color)
                                                       : std::string());
        }
        p.keytopList.push_back(std::move(entry));
    }
    return UserProfileArchive::store(filePath, keyboardType, p);
}

AppError UserProfile::Read(const std::string& filePath, const std::string& keyboardType,
                           UserProfileFile& profile) {
    return UserProfileArchive::load(filePath, keyboardType, profile);
}

bool UserProfile::contains(const std::string& filePath, const std::string& keyboardType) {
    return UserProfileArchive::contains(filePath, keyboardType);
}

AppError UserProfile::Apply(KeyboardEntry& keyboard, const UserProfileFile& profile,
                            const std::map<ProfileEntry, bool>& enableFunction) {
    // Checked before matching, as applyGroup would already change the keyboard object.
    if (keyboard.keyboardType != profile.keyboardType) {
        return AppError::BadParam;
    }
    const std::vector<KeytopEntry*> matches = matchKeys(keyboard, profile);
    if (profile.apcFunctionEnable && ProfileChoice::chosen(enableFunction, ProfileEntry::Apc)) {
        const AppError result = applyGroup(
            keyboard, profile, matches, &UserProfileFile::KeytopEntry::apcLevel,
            &KeytopEntry::apcLevel, ApcLevel::High, [&](const std::vector<ApcLevel>& table) {
                return keyboard.CMD_SetOnPos_Indi(table, false);
            });
        if (result != AppError::NoError) {
            return result;
        }
    }
    if (profile.keyLockFunctionEnable &&
        ProfileChoice::chosen(enableFunction, ProfileEntry::KeyLock)) {
        // The last group, so its result is the result of the whole call.
        return applyGroup(keyboard, profile, matches, &UserProfileFile::KeytopEntry::keytopLock,
                          &KeytopEntry::lock, KeytopLock::Unlock,
                          [&](const std::vector<KeytopLock>& table) {
                              return keyboard.CMD_SetKeyLock(table, false);
                          });
    }
    return AppError::NoError;
}

}  // namespace kalvero::q2
