/*
 * Supplies the keyboard side of the save dialog: finding existing profiles of the connected model,
 * reading their comments, writing the current settings and offering a free name. The base dialog
 * drives these steps once finishInit has run.
 */
#include "q2app/Dialog/DialogProfileSave.h"

#include <memory>

#include "CommonSource/Device/IDeviceEntry.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/UserProfile.h"

namespace kalvero::q2 {
DialogProfileSave::DialogProfileSave() {
    finishInit();
}

bool DialogProfileSave::containsProfile(const std::string& filePath) const {
    return UserProfile::contains(filePath, AppParam::device()->profileExt());
}

AppError DialogProfileSave::readComment(const std::string& filePath, std::string& comment) const {
    UserProfileFile profile;
    const AppError result = UserProfile::Read(filePath, AppParam::device()->profileExt(), profile);
    comment = profile.comment;
    return result;
}

AppError DialogProfileSave::writeProfile(const std::string& filePath,
                                         const std::string& encodedComment) const {
    // A device that is not a keyboard ends in BadDevice before anything is written.
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntry>(AppParam::device());
    if (!keyboard) {
        return AppError::BadDevice;
    }
    return UserProfile::Write(filePath, keyboard->profileExt(), *keyboard, encodedComment);
}

std::string DialogProfileSave::defaultName() const {
    // The prefix is fixed, unlike the mouse dialog's, which is built from the model number.
    return firstFreeName("QWNKB_");
}

}  // namespace kalvero::q2
