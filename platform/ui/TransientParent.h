#pragma once

class QWidget;

namespace kalvero::platform {

// Makes a dialog, a message box or a pop-up belong to the window it opens
// over: the window system keeps it above that window, places it relative to
// it (a Wayland pop-up exists only as the pop-up of a parent surface) and
// gives it back when it closes. The window system reads the parent when the
// window is made and first shown, so it is set before that.
class TransientParent {
  public:
    TransientParent() = delete;

    // Gives the top-level `window` the top-level window of `owner` as its
    // transient parent; none clears it. Works before either window has been
    // shown: their window handles are made for it, without their platform
    // windows.
    static void set(QWidget& window, QWidget* owner);
};

}  // namespace kalvero::platform
