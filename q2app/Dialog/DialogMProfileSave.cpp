/*
 * Supplies the mouse side of the save dialog: which files already hold a profile for this model,
 * what their comment is, how a new one is written and which name is offered. The connected device
 * is fetched anew in each step, and its profileExt selects the model's part of a file.
 */
#include "q2app/Dialog/DialogMProfileSave.h"

#include <memory>

#include "CommonSource/Device/IDeviceEntry.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Dialog/ProfileSaveText.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/UserMProfile.h"

namespace kalvero::q2 {
DialogMProfileSave::DialogMProfileSave() {
    finishInit();
}

bool DialogMProfileSave::containsProfile(const std::string& filePath) const {
    return UserMProfile::contains(filePath, AppParam::device()->profileExt());
}

AppError DialogMProfileSave::readComment(const std::string& filePath, std::string& comment) const {
    UserMProfileFile profile;
    const AppError result = UserMProfile::Read(filePath, AppParam::device()->profileExt(), profile);
    comment = profile.comment;
    return result;
}

AppError DialogMProfileSave::writeProfile(const std::string& filePath,
                                          const std::string& encodedComment) const {
    // Writing needs the mouse itself and not just a device, so another kind of device gives
    // BadDevice and no file is touched.
    const auto mouse = std::dynamic_pointer_cast<MouseEntry>(AppParam::device());
    if (!mouse) {
        return AppError::BadDevice;
    }
    return UserMProfile::Write(filePath, mouse->profileExt(), *mouse, encodedComment);
}

std::string DialogMProfileSave::CreateNextFileName() const {
    return firstFreeName(ProfileSaveText::modelPrefix(AppParam::device()->modelNumber()) + "_");
}

std::string DialogMProfileSave::defaultName() const {
    return CreateNextFileName();
}

}  // namespace kalvero::q2
