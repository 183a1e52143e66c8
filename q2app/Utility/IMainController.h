#pragma once

#include <cstdint>
#include <memory>

#include "CommonSource/Utility/IDialogHost.h"

namespace kalvero::q2 {

class DialogMessageBox;

// What the older program's lower layers ask of its main window controller;
// the controller implements it and stores itself in AppParam::mainController.
// All calls on the main thread.
class IMainController : public IDialogHost {
  public:
    virtual ~IMainController() = default;

    // Shows the state of AppParam::keyboardSettingsChanged again (the send button).
    virtual void updateKeyboardSettingsChanged() = 0;
    // The device enumerator's plug-in and plug-off callbacks.
    virtual void PlugInKeyboard() = 0;
    virtual void PlugOffKeyboard() = 0;
    // A command to the device at `location` (a device behind a rerirez
    // adapter) failed; the main window marks it.
    virtual void setRerirezedDeviceError(std::int32_t location) = 0;

    // Keeps the open message box, which the unplug path ends with OK or Cancel.
    virtual void setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) = 0;
    // Whether another listed device carries the connected device's model
    // number (a firmware update would not know which one it writes).
    virtual bool isExistSameDeviceType() const = 0;
};

}  // namespace kalvero::q2
