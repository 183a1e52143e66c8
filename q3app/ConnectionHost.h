#pragma once

#include <string>

#include "CommonSource/Utility/KeyboardEnums.h"

namespace kalvero {
class KeyboardEntryQ3;
}

namespace kalvero::q3 {

// What the keyboard connection asks of the window it serves: the polling, the
// keyboard area, the header and panels, the masks and the end of the program.
// The window's controller implements it; a test of the connection alone gives
// it a light stand-in and the simulated keyboards.
class ConnectionHost {
  public:
    virtual ~ConnectionHost() = default;

    virtual void stopDevicePolling() = 0;
    virtual void startDevicePolling() = 0;

    // Shows a minimised window again; `activate` also raises and focuses it.
    virtual void showMinimizedWindow(bool activate) = 0;
    // Ends an open message box as Cancel, or as OK when OK is its only button.
    virtual void dismissMessageBox() = 0;
    // Closes the text entry dialog a panel opened, if it is up.
    virtual void closeTextEntry() = 0;
    // Closes the more menu's pop-overs and the mask behind them.
    virtual void closePopovers() = 0;
    // The connected keyboard was lost: the quit that follows skips its checks.
    virtual void markForcedTermination() = 0;
    // Hides the keyboard, saves what the quit saves and ends the program.
    virtual void endProgram() = 0;
    // Whether the program has ended (a connection step stops there).
    virtual bool hasEnded() const = 0;

    virtual void setKeyboardSettingsChanged(bool changed) = 0;
    virtual void updateKeyboardSettingsChanged() = 0;
    // The name and hardware number the window shows for the keyboard.
    virtual void setShownDeviceName(const std::string& name) = 0;
    virtual void setShownHardNumber(const std::string& hardNumber) = 0;
    virtual std::string shownHardNumber() const = 0;

    // The header and menus of a newly connected keyboard.
    virtual void setApcMenuEnabled() = 0;
    virtual void setHeaderButtonsForConnection() = 0;
    // Send and undo disabled, without their tool tips.
    virtual void disableSendAndUndo() = 0;
    // Whether the window has made its first appearance.
    virtual bool doneLaunchWillAppear() const = 0;
    // Fills the panels for the connected keyboard and selects the saved tab.
    virtual void showConnectedPanels(Q3_KeyboardRerirezType rerirezType,
                                     Q3_KeyboardSeries series) = 0;

    // The keyboard area: the connected keyboard's picture, or the error view.
    virtual void showKeyboardPicture(KeyboardEntryQ3& keyboard) = 0;
    virtual void showKeyboardError() = 0;

    // The mask the firmware notice runs under.
    virtual void setDialogMask(bool enableMask) = 0;
    virtual void removeMaskView() = 0;
};

}  // namespace kalvero::q3
