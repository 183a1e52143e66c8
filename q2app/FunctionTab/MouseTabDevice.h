#pragma once

#include <memory>

#include "q2app/Device/MouseEntry.h"

namespace kalvero::q2 {

// The steps every mouse tab takes with the connected mouse: find it, re-read
// its settings block, and tell the main window how a command went.
class MouseTabDevice {
  public:
    MouseTabDevice() = delete;

    // AppParam::device as an open mouse; none for a keyboard, an empty entry
    // or a mouse that is closed (unplugged).
    static std::shared_ptr<MouseEntry> openMouse();
    // Reads the settings block in the mouse's firmware's form and mirrors it
    // into the entry. Without a firmware version nothing is read and the
    // answer is Skipped, as for a read that could not start.
    static AppError readSettings(MouseEntry& mouse);
    // After a user's command: NoError marks the settings as changed; Skipped
    // (nothing was sent) does nothing; any other result reports the device at
    // AppParam::selectDeviceLocation as failed, when there is one.
    static void commandDone(AppError result);
    // Reports the device at AppParam::selectDeviceLocation as failed.
    static void reportFailure();
};

}  // namespace kalvero::q2
