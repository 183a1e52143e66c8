#pragma once

namespace kalvero::platform {

// The user's session bus, which carries the notifications between the
// programs and their well-known names. Without one (no
// DBUS_SESSION_BUS_ADDRESS, or the bus does not answer) the first caller
// logs it once and every caller is told so.
class SessionBus {
  public:
    static bool available();
};

}  // namespace kalvero::platform
