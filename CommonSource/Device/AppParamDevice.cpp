// The connected-device member of the parameter store lives with the device
// model, which makes its empty keyboard entry; its callers use IDeviceEntry
// and so link the device model anyway. The layers below read what they need
// of the entry through ConnectedDevice, whose reader is installed here.
#include <mutex>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/ConnectedDevice.h"

namespace kalvero {
namespace {

ConnectedDevice::Traits readConnected() {
    const std::shared_ptr<IDeviceEntry> device = AppParam::device();
    ConnectedDevice::Traits traits;
    const auto* keyboard = dynamic_cast<const KeyboardEntryQ3*>(device.get());
    if (keyboard == nullptr) {
        // Another kind of entry (a mouse, an older device) offers no vendor
        // functions; its model counts as loaded once it is bound to a definition.
        traits.modelLoaded = device->isEnable();
        return traits;
    }
    traits.series = keyboard->keyboardSeries;
    traits.rerirez = keyboard->keyboardRerirezType;
    traits.thirdGenApc = keyboard->keyboardSupport_3rdGenAPC;
    traits.shortcutKeys = keyboard->keyboardSupport_ShortcutKey;
    traits.shortcut16 = keyboard->keyboardSupport_Shortcut16;
    traits.definitionBound = keyboard->isEnable();
    traits.jis = AppUtil::isJisKeyboardLayout(keyboard->productID(), keyboard->vendorID(),
                                              keyboard->keyboardLanguagType);
    traits.modelLoaded = !keyboard->keyboardType.empty();
    return traits;
}

struct DeviceSlot {
    DeviceSlot() { ConnectedDevice::setReader(&readConnected); }

    std::mutex mutex;
    std::shared_ptr<IDeviceEntry> entry;
};

DeviceSlot& deviceSlot() {
    static DeviceSlot slot;
    return slot;
}

}  // namespace

std::shared_ptr<IDeviceEntry> AppParam::device() {
    DeviceSlot& slot = deviceSlot();
    std::lock_guard lock(slot.mutex);
    if (!slot.entry) {
        slot.entry = std::make_shared<KeyboardEntryQ3>();
    }
    return slot.entry;
}

void AppParam::setDevice(std::shared_ptr<IDeviceEntry> entry) {
    DeviceSlot& slot = deviceSlot();
    std::lock_guard lock(slot.mutex);
    slot.entry = entry ? std::move(entry) : std::make_shared<KeyboardEntryQ3>();
}

}  // namespace kalvero
