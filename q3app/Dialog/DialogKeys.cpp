/*
 * Gives the key editors stateless helpers over the selected device and the key tables. The lookups
 * scan one combined list, so translations in both directions follow the same order of precedence.
 * The remaining helpers pass changes on to the main window and to other processes.
 */
#include "q3app/Dialog/DialogKeys.h"

#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/KeyMap.h"
#include "platform/ipc/DistributedNotificationCenter.h"

namespace kalvero {

std::shared_ptr<KeyboardEntryQ3> DialogKeys::keyboard() {
    // The cast gives null both when no device is selected and when it is of another type, so
    // callers must test the result.
    return std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
}

bool DialogKeys::jisKeyDisplay() {
    const auto entry = keyboard();
    if (!entry) {
        return true;
    }
    return AppUtil::isJisKeyboardLayout(entry->productID(), entry->vendorID(),
                                        entry->keyboardLanguagType);
}

std::optional<std::string> DialogKeys::keyName(std::int64_t keyCode) {
    return AppUtil::getKeyName(keyCode, jisKeyDisplay());
}

std::vector<KeyMapItem> DialogKeys::vocabulary() {
    // The list is built anew for each call, with the function items last, so an ordinary item wins
    // when both match.
    std::vector<KeyMapItem> items = KeyMap::Items();
    for (KeyMapItem& item : KeyMap::functionItems()) {
        items.push_back(std::move(item));
    }
    return items;
}

std::uint16_t DialogKeys::usageOfKeyCode(std::int64_t keyCode) {
    for (const KeyMapItem& item : vocabulary()) {
        if (item.osKeycode == keyCode) {
            return item.usage;
        }
    }
    return 0;
}

std::optional<std::int64_t> DialogKeys::keyCodeOfUsage(std::uint16_t usage) {
    for (const KeyMapItem& item : vocabulary()) {
        if (item.usage == usage) {
            return item.osKeycode;
        }
    }
    return std::nullopt;
}

void DialogKeys::markSettingsChanged() {
    // Set before the call so that the controller finds the new state; without a controller the
    // flag alone keeps it.
    AppParam::keyboardSettingsChanged = true;
    if (IMainViewController* controller = AppParam::mainController.load()) {
        controller->updateKeyboardSettingsChanged();
    }
}

void DialogKeys::tellDeviceName(const std::string& deviceName, const std::string& hardNumber) {
    // Read once, so that the notification and the file refer to the same location.
    const std::int64_t location = AppParam::selectDeviceLocation;
    platform::DistributedNotificationCenter::defaultCenter().post(
        "ChangeDeviceNameNotification",
        {{"DeviceLocation", std::to_string(location)}, {"DeviceName", deviceName}});
    // The file is named by the 32-bit location; any other value names no device.
    if (location >= 0 && location <= 0xFFFFFFFFLL) {
        AppUtil::createDeviceInfoFile(static_cast<std::uint32_t>(location), deviceName, hardNumber);
    }
}

}  // namespace kalvero
