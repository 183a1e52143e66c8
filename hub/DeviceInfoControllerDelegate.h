#pragma once

#include <cstdint>

class QObject;

namespace kalvero::hub {

// What a card asks of the main window: update the firmware of its device.
class DeviceInfoControllerDelegate {
  public:
    virtual ~DeviceInfoControllerDelegate() = default;
    virtual void pushFirmUpdate(QObject* id, std::int64_t deviceLocation) = 0;
};

}  // namespace kalvero::hub
