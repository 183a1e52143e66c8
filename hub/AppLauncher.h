#pragma once

#include <cstdint>

#include "CommonSource/Device/DeviceEnumerator.h"
#include "hub/RerirezDeviceInfo.h"

namespace kalvero::hub {

// Hands a device to the program that configures it: the device goes into
// that program's settings file, the program is started by its path with the
// device on its command line (a program that was not running learns it
// there) and told by "AppLaunchNotification" (one that runs learns it there).
class AppLauncher {
  public:
    AppLauncher() = delete;

    // A card's click. KALVERO Q3 Software is started first and then waited
    // for (its answer, at most 10 s); KALVERO Q2 Software is told first and
    // started without a wait.
    static void launch(const RerirezDeviceInfo& device);
    // The start-up launch over the present devices: at most one start of
    // each program, for the first device of its family that it can take; a
    // program that is not installed is not started.
    static void autoStart(const DeviceEnumerator::EntryList& searchList);

  private:
    static void startQ3(std::int64_t location, bool waitForAnswer);
    static void startQ2(std::int64_t location, DeviceType type);
    // Whether the keyboard reports itself as one only found, never
    // configured; the probe always closes it again.
    static bool isFindDeviceOnly(const DeviceEnumerator::DeviceEnumEntry& entry);
};

}  // namespace kalvero::hub
