/*
 * Lets the user pick a keyboard profile and send its APC levels, its key locks or both. The base
 * dialog runs the list and the buttons and calls back here to test, read and apply files. A
 * keyboard without supportAPC gets a dimmed, unticked APC box, and applyProfile leaves that part
 * out as well.
 */
#include "q2app/Dialog/DialogProfileLoad.h"

#include <QGraphicsOpacityEffect>
#include <memory>

#include "q2app/Controls/ZTCheckBox.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/UserProfile.h"

namespace kalvero::q2 {
namespace {

// Indexed by the order in which the constructor makes the boxes: 0 is APC, 1 is KeyLock.
constexpr ProfileEntry kParts[] = {ProfileEntry::Apc, ProfileEntry::KeyLock};

std::shared_ptr<KeyboardEntry> keyboard() {
    return std::dynamic_pointer_cast<KeyboardEntry>(AppParam::device());
}

}  // namespace

DialogProfileLoad::DialogProfileLoad() {
    const auto entry = keyboard();
    const bool apc = entry && entry->supportAPC;
    const int top = partsTop();
    checkBoxApcButton =
        makePartBox(QRect(kMargin, top, 200, 22), "APC", apc && profileLoad[ProfileEntry::Apc]);
    checkBoxKeyLockButton = makePartBox(QRect(kMargin + 220, top, 200, 22), "KeyLock",
                                        profileLoad[ProfileEntry::KeyLock]);
    if (!apc) {
        checkBoxApcButton->setEnabled(false);
        auto effect = std::make_unique<QGraphicsOpacityEffect>();
        effect->setOpacity(0.25);
        // The widget takes ownership of the effect, hence release().
        checkBoxApcButton->setGraphicsEffect(effect.release());
    }
    finishInit();
}

bool DialogProfileLoad::containsProfile(const std::string& filePath) const {
    return UserProfile::contains(filePath, AppParam::device()->profileExt());
}

AppError DialogProfileLoad::readComment(const std::string& filePath, std::string& comment) const {
    UserProfileFile profile;
    const AppError result = UserProfile::Read(filePath, AppParam::device()->profileExt(), profile);
    comment = profile.comment;
    return result;
}

AppError DialogProfileLoad::applyProfile(const std::string& filePath) {
    const auto entry = keyboard();
    if (!entry) {
        return AppError::BadDevice;
    }
    UserProfileFile profile;
    const AppError read = UserProfile::Read(filePath, entry->profileExt(), profile);
    if (read != AppError::NoError) {
        return read;
    }
    // Works on a copy, so masking APC here leaves the remembered choice alone: with Apc true in
    // profileLoad and no supportAPC, parts holds false and profileLoad still holds true.
    std::map<ProfileEntry, bool> parts = profileLoad;
    parts[ProfileEntry::Apc] = parts[ProfileEntry::Apc] && entry->supportAPC;
    return UserProfile::Apply(*entry, profile, parts);
}

void DialogProfileLoad::rememberPart(std::size_t index, bool on) {
    profileLoad[kParts[index]] = on;
}

}  // namespace kalvero::q2
