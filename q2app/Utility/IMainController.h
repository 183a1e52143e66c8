#pragma once

#include <optional>

#include "platform/core/Geometry.h"

namespace kalvero::q2 {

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
};

}  // namespace kalvero::q2
