#pragma once

class QWidget;

namespace kalvero::platform {

// Makes a dialog, a message box or a pop-up belong to the window it opens
// over: the window system keeps it above that window, places it relative to
// it (a Wayland pop-up exists only as the pop-up of a parent surface) and
// gives it back when it closes. The window system reads the parent when the
// window is made and shown, so it is set just before the window shows: a
// widget given its window handle early closes without a close event while
// it has no platform window.
class TransientParent {
  public:
    TransientParent() = delete;

    // Gives the top-level `window`, about to show, the top-level window of
    // `owner` as its transient parent; none, or an owner not shown yet,
    // clears it. The window's handle is made for it if the window has not
    // been shown, without its platform window.
    static void set(QWidget& window, QWidget* owner);
};

}  // namespace kalvero::platform
