#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Geometry.h"

namespace kalvero::q2 {

class DialogMessageBox;

// What the older program's lower layers ask of its main window controller;
// the controller implements it and stores itself in AppParam::mainController.
// All calls on the main thread.
class IMainController {
  public:
    virtual ~IMainController() = default;

    // Shows the state of AppParam::keyboardSettingsChanged again (the send button).
    virtual void updateKeyboardSettingsChanged() = 0;
    // The main window's frame (origin at the bottom left, y upwards); none
    // while there is no main window.
    virtual std::optional<platform::Rect> baseWindowFrame() const = 0;
    // The device enumerator's plug-in and plug-off callbacks.
    virtual void PlugInKeyboard() = 0;
    virtual void PlugOffKeyboard() = 0;
    // A command to the device at `location` (a device behind a rerirez
    // adapter) failed; the main window marks it.
    virtual void setRerirezedDeviceError(std::int32_t location) = 0;

    // The grey mask over the main window while a dialog is up.
    virtual void setDialogMask(bool enableMask) = 0;
    virtual bool hasMaskView() const = 0;
    virtual void removeMaskView() = 0;
    // Keeps the open message box, which the unplug path ends with OK or Cancel.
    virtual void setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) = 0;
    // Whether another listed device carries the connected device's model
    // number (a firmware update would not know which one it writes).
    virtual bool isExistSameDeviceType() const = 0;
};

}  // namespace kalvero::q2
