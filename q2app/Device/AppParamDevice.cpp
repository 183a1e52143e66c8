// The connected-device slot of the older program's parameter store, defined
// here because its first value is a device class.
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

std::shared_ptr<IDeviceEntry> AppParam::device() {
    if (!device_) {
        device_ = std::make_shared<KeyboardEntry>();
    }
    return device_;
}

void AppParam::setDevice(std::shared_ptr<IDeviceEntry> entry) {
    device_ = entry ? std::move(entry) : std::make_shared<KeyboardEntry>();
}

}  // namespace kalvero::q2
