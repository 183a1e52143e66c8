#pragma once

class QWidget;

namespace kalvero::platform {

// Brings a program in front of the other programs' windows when the user
// asks for it from elsewhere (the hub starts it while it runs): its main
// window comes up, with its other windows over it, and the dialog the user
// has to answer first, if one is open, takes the keyboard; else the main
// window does. Under X11 the activation is a request to the window manager
// (_NET_ACTIVE_WINDOW).
class FrontWindow {
  public:
    static void bringForward(QWidget& mainWindow);
};

}  // namespace kalvero::platform
