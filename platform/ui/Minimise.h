#pragma once

class QWidget;

namespace kalvero::platform {

// Minimises a main window from its own minimise button, whatever Qt last
// heard of the window's state.
//
// Under X11 Qt takes a state the program asks for (minimised) as the
// window's state at once. It learns the window manager's answer from the
// notices of the window's properties changing (WM_STATE, _NET_WM_STATE),
// reading each property as it is when it gets to the notice, and it reports
// a state only when that differs from the one it reported last. When the
// window is given back before the program got to the notices of its
// minimising (the program busy, the user quick), every notice reads the
// state from before (maximised, say): nothing is reported, Qt still holds
// the window minimised, and a further request to minimise it is no change
// and is never sent. A click on the window's own button proves the window
// is on the screen, so that stale state is dropped before the window is
// minimised again.
class Minimise {
  public:
    static void toTaskBar(QWidget& window);
};

}  // namespace kalvero::platform
