#pragma once

#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// What the device connection asks of the window it serves beyond the tabs and
// the picker, which it holds itself: the firmware update's state, storing the
// settings before a switch, the send button and the window's dialogs. The
// window's controller implements it. Main thread only.
class ConnectionHost {
  public:
    virtual ~ConnectionHost() = default;

    // While a firmware transfer runs, and from its successful end until the
    // updated device has gone away, list changes wait.
    virtual bool isFirmupdating() const = 0;
    virtual bool isFirmupdateEnding() const = 0;
    // The updated device has gone away (a plug-off event).
    virtual void setFirmupdateEnding(bool ending) = 0;

    // Asks, and has the device store its settings: NoError, UiCancel (the
    // user declined, nothing sent) or the device's error.
    virtual AppError onSaveTheKeyboard() = 0;
    // Shows the state of AppParam::keyboardSettingsChanged again (the send button).
    virtual void updateKeyboardSettingsChanged() = 0;
    // Ends the open message box and every dialog of the window that is up.
    virtual void plugInOffKeyboard() = 0;
};

}  // namespace kalvero::q2
