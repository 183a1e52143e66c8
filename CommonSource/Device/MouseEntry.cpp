/*
 * Opens and closes one mouse over HID and replays stored settings to it through CMD_ calls. The
 * entry's own fields are the current settings; mouseSetting_Backup copies them into
 * mouseSetting_FWBackUp, and mouseSetting_Restore builds its commands from that copy. Restoring
 * needs an open device, so close does it before the end command and hidClose. The firmware version
 * that getDeviceInfo puts into the entry later decides whether restoreButtons sends the custom
 * keys.
 */
#include "CommonSource/Device/MouseEntry.h"

#include <charconv>

#include "CommonSource/XML/AppUtilDefinitions.h"
#include "CommonSource/XML/MouseProfile.h"

namespace kalvero {

bool MouseEntry::isSupportedCustomKeySetting() const {
    const Text version = firmwareVersion();
    if (!version) {
        return true;
    }
    const std::size_t point = version->find('.');
    if (point == std::string::npos) {
        return true;  // no minor version to compare
    }
    const std::string_view minor = std::string_view(*version).substr(point + 1);
    int number = 0;
    // The whole rest of the text must be one number: "1.10" gives 10 and is supported, "1.9" gives
    // 9 and is not. "1.10.2" stops at the second point, so it counts as no number and returns
    // true.
    const auto [end, error] = std::from_chars(minor.data(), minor.data() + minor.size(), number);
    if (minor.empty() || error != std::errc() || end != minor.data() + minor.size()) {
        return true;
    }
    return number > 9;
}

AppError MouseEntry::loadProfile(const std::string& path) {
    MouseProfile definition;
    const AppError error = AppUtil::loadProfile(path, definition, "Profile.xml");
    if (error != AppError::NoError) {
        // An empty path makes isEnable() false, so a failed load disables the entry even if an
        // earlier profile had loaded.
        profilePath.clear();
        return error;
    }
    setModelName(definition.name);
    setProfileExt(definition.profileExt);
    profilePath = path;
    return AppError::NoError;
}

AppError MouseEntry::open(std::int64_t location) {
    // Calls hidClose directly, not close(): no settings are restored and no end command is sent
    // here.
    hidClose();
    return hidOpen(location);
}

AppError MouseEntry::close(bool connected) {
    AppError result = AppError::NoError;
    if (connected && hidIsOpened()) {
        // Must come before the end command and hidClose. Without a snapshot it returns before
        // sending anything.
        mouseSetting_Restore();
        result = CMD_StartEnd(eAppStEd::end);
    }
    hidClose();
    return result;
}

AppError MouseEntry::getDeviceInfo(std::int64_t location) {
    Text model;
    Text version;
    Text versionCompare;
    const AppError result = kdGetDeviceInfo(location, model, version, versionCompare);
    // The three values are replaced even when the read fails, so nothing from a previously read
    // device is kept.
    setModelNumber(std::move(model));
    setFirmwareVersion(std::move(version));
    setFirmwareVersionCompare(std::move(versionCompare));
    return result;
}

AppError MouseEntry::loadDeviceParam() {
    return AppError::NoError;
}

AppError MouseEntry::CMD_RegistSetting() {
    if (hidIsOpened()) {
        // A failed store returns before the backup, so the previous snapshot stays. With no open
        // device the command is skipped, but the snapshot is still taken.
        if (const AppError error = KalveroDevice::CMD_RegistSetting(); error != AppError::NoError) {
            return error;
        }
    }
    mouseSetting_Backup();
    return AppError::NoError;
}

AppError MouseEntry::mouseSetting_Backup() {
    // Filled from the entry's fields alone, without asking the device, and then assigned as a
    // whole over any earlier snapshot.
    MouseSetting_FwBackUp snapshot;
    snapshot.buttonSettingList = buttonSettingList;
    snapshot.customKeyList = customKeyList;
    snapshot.color = color;
    snapshot.luminance = luminace;
    snapshot.indicatorEnable = indicatorEnable;
    snapshot.LogoEnable = logoEnable;
    snapshot.dpiSettingEnable = dpiSettingEnable;
    snapshot.dpiSettingValue = dpiSettingValue;
    snapshot.dpiSelected = dpiSelected;
    snapshot.liftOffDistance = liftOffDistance;
    mouseSetting_FWBackUp = snapshot;
    return AppError::NoError;
}

AppError MouseEntry::restoreButtons(const MouseSetting_FwBackUp& snapshot) {
    // A first button with function code 1 means buttons 0 and 1 are not swapped; any other code
    // there is sent as swapped.
    const Button12Change swap =
        snapshot.buttonSettingList[0] == 1 ? Button12Change::NotChange : Button12Change::Changed;
    if (const AppError error = CMD_SetBtn12Setting(rawValue(swap)); error != AppError::NoError) {
        return error;
    }
    // Buttons 0 and 1 are covered by the swap above.
    for (std::size_t button = 2; button < snapshot.buttonSettingList.size(); ++button) {
        const AppError error = CMD_SetBtnFuncSetting(static_cast<std::int64_t>(button),
                                                     snapshot.buttonSettingList[button]);
        if (error != AppError::NoError) {
            return error;
        }
    }
    if (!isSupportedCustomKeySetting()) {
        return AppError::NoError;
    }
    for (const UserMProfileFile::CustomKeyEntry& key : snapshot.customKeyList) {
        // The mouse numbers its buttons from 1; 0 is no button.
        const AppError error =
            CMD_SetCustomKeysSetting(rawValue(key.code) + 1, key.modifier, key.keyCode);
        if (error != AppError::NoError) {
            return error;
        }
    }
    return AppError::NoError;
}

AppError MouseEntry::restoreDpi(const MouseSetting_FwBackUp& snapshot) {
    const std::int64_t selected = rawValue(snapshot.dpiSelected);
    if (selected < 0 || selected > 3) {
        return AppError::BadParam;
    }
    // The stage set last is the one the mouse uses: the selected one goes last.
    for (std::int64_t stage = 0; stage < 4; ++stage) {
        if (stage != selected) {
            // With stage 2 selected, the order sent is 0, 1, 3, 2. The range check above also
            // keeps the selected stage a valid index into the four-element arrays.
            const auto i = static_cast<std::size_t>(stage);
            CMD_SetSensorDpiSetting(stage, snapshot.dpiSettingEnable[i],
                                    snapshot.dpiSettingValue[i]);
        }
    }
    const auto i = static_cast<std::size_t>(selected);
    return CMD_SetSensorDpiSetting(selected, snapshot.dpiSettingEnable[i],
                                   snapshot.dpiSettingValue[i]);
}

AppError MouseEntry::mouseSetting_Restore() {
    if (!mouseSetting_FWBackUp) {
        return AppError::Error;
    }
    // A local copy, because CMD_RegistSetting at the end replaces the member.
    const MouseSetting_FwBackUp snapshot = *mouseSetting_FWBackUp;
    // Each step returns on its first error, so the final CMD_RegistSetting is reached only after
    // the last step succeeds.
    if (const AppError error = restoreButtons(snapshot); error != AppError::NoError) {
        return error;
    }
    AppError error =
        CMD_SetLedSetting(rawValue(snapshot.color), rawValue(snapshot.luminance),
                          rawValue(snapshot.indicatorEnable), rawValue(snapshot.LogoEnable));
    if (error != AppError::NoError) {
        return error;
    }
    if (error = restoreDpi(snapshot); error != AppError::NoError) {
        return error;
    }
    if (error = CMD_SetSensorLodSetting(rawValue(snapshot.liftOffDistance));
        error != AppError::NoError) {
        return error;
    }
    return CMD_RegistSetting();
}

}  // namespace kalvero
