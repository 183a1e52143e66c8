/*
 * Lets the user pick a mouse profile and send chosen parts of it to the connected mouse. The
 * constructor adds four part boxes to the base dialog, which lists the files that pass
 * containsProfile, shows the selected file's comment through readComment and calls applyProfile on
 * OK. The ticks live in the static profileLoad map, so the next dialog opens with them.
 */
#include "q2app/Dialog/DialogMProfileLoad.h"

#include <QLabel>
#include <memory>

#include "CommonSource/Controls/Theme.h"
#include "q2app/Controls/ZTCheckBox.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/UserMProfile.h"

namespace kalvero::q2 {
namespace {

// Same order as the makePartBox calls below, because the base passes a box's position to
// rememberPart: the third box has index 2 and so sets SensorDPI.
constexpr MProfileEntry kMouseParts[] = {MProfileEntry::Button, MProfileEntry::LED,
                                         MProfileEntry::SensorDPI, MProfileEntry::SensorLoD};
constexpr int kBoxWidth = 150;
constexpr int kBoxHeight = 22;

}  // namespace

DialogMProfileLoad::DialogMProfileLoad() {
    const int top = partsTop();
    checkBoxButtonButton = makePartBox(QRect(kMargin, top, kBoxWidth, kBoxHeight),
                                       "MUserSettingButton", profileLoad[MProfileEntry::Button]);
    checkBoxLedButton = makePartBox(QRect(kMargin + kBoxWidth, top, kBoxWidth, kBoxHeight),
                                    "MUserSettingLED", profileLoad[MProfileEntry::LED]);
    const int second = top + kBoxHeight + 6;
    sensorGroupLabel = makeLabel(QRect(kMargin, second, kBoxWidth, kBoxHeight),
                                 Theme::localized("MUserSettingSensor"));
    checkBoxSensorDpiButton = makePartBox(QRect(kMargin + kBoxWidth, second, kBoxWidth, kBoxHeight),
                                          "MUserSettingDpi", profileLoad[MProfileEntry::SensorDPI]);
    checkBoxSensorLodButton =
        makePartBox(QRect(kMargin + 2 * kBoxWidth, second, kBoxWidth, kBoxHeight),
                    "MUserSettingLoD", profileLoad[MProfileEntry::SensorLoD]);
    // Must come last: it enables OK from the boxes made so far and fills the list through this
    // class's overrides.
    finishInit();
}

bool DialogMProfileLoad::containsProfile(const std::string& filePath) const {
    return UserMProfile::contains(filePath, AppParam::device()->profileExt());
}

AppError DialogMProfileLoad::readComment(const std::string& filePath, std::string& comment) const {
    UserMProfileFile profile;
    const AppError result = UserMProfile::Read(filePath, AppParam::device()->profileExt(), profile);
    comment = profile.comment;
    return result;
}

AppError DialogMProfileLoad::applyProfile(const std::string& filePath) {
    // The cast yields null for a device that is not a mouse, and BadDevice is then returned before
    // the file is read.
    const auto mouse = std::dynamic_pointer_cast<MouseEntry>(AppParam::device());
    if (!mouse) {
        return AppError::BadDevice;
    }
    UserMProfileFile profile;
    const AppError read = UserMProfile::Read(filePath, mouse->profileExt(), profile);
    if (read != AppError::NoError) {
        return read;
    }
    return UserMProfile::Apply(*mouse, profile, profileLoad);
}

void DialogMProfileLoad::rememberPart(std::size_t index, bool on) {
    profileLoad[kMouseParts[index]] = on;
}

}  // namespace kalvero::q2
