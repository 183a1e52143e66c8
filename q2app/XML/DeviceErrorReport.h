#pragma once

namespace kalvero::q2 {

// A command of a profile apply failed: the main window drops the selected
// device behind a rerirez adapter (AppParam::selectDeviceLocation, when not 0).
class DeviceErrorReport {
  public:
    DeviceErrorReport() = delete;
    static void report();
};

}  // namespace kalvero::q2
