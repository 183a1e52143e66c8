#pragma once

#include <optional>

#include "platform/core/Geometry.h"

class QWidget;

namespace kalvero {

// What a dialog opened over a program's main window asks of that window's
// controller: where the window is, and the grey mask over it while the
// dialog is up. Every program's main controller is one. Main thread.
class IDialogHost {
  public:
    virtual ~IDialogHost() = default;

    // The main window's frame in screen coordinates (origin at the bottom left,
    // y upwards); none while the window is not shown.
    virtual std::optional<platform::Rect> baseWindowFrame() const = 0;
    // The main window, which the dialogs opened over it belong to; none where
    // the program shows no window (tests below the UI).
    virtual QWidget* baseWindow() const = 0;
    // Lays the grey dialog mask over the main window (true) or leaves it (false).
    virtual void setDialogMask(bool enableMask) = 0;
    // Whether the dialog mask is up; removeMaskView() takes it off and forgets it.
    virtual bool hasMaskView() const = 0;
    virtual void removeMaskView() = 0;
};

}  // namespace kalvero
