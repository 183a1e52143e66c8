#pragma once

namespace kalvero::platform {

// The window system the program's windows are shown by. On X11 a program
// places its windows and reads where they are; under Wayland it can do
// neither: the compositor places every window and moves one only when the
// program hands it an interactive move.
class DisplaySystem {
  public:
    DisplaySystem() = delete;

    // Whether the windows are Wayland clients (Qt's "wayland" platform and
    // its variants such as "wayland-egl"). Needs the application object.
    static bool isWayland();
};

}  // namespace kalvero::platform
