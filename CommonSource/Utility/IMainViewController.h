#pragma once

#include <atomic>
#include <memory>

#include "CommonSource/Utility/IDialogHost.h"

namespace kalvero {

class DialogMessageBox;

// What the shared code needs of a program's main window controller. Each
// program's controller implements it and stores itself in
// AppParam::mainController when it is made.
class IMainViewController : public IDialogHost {
  public:
    virtual ~IMainViewController() = default;

    // Set by the polling loop and the keyboard view; every device transaction
    // clears it when it ends. Read and written from several threads.
    std::atomic<bool> isPolingSuspend{false};

    // The message box the message-box call opened last (replacing the one before).
    virtual void setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) = 0;
    virtual std::shared_ptr<DialogMessageBox> dialogMessageBox() const = 0;

    // Installed as the device enumerator's plug-in and plug-off callbacks; main thread.
    virtual void PlugInKeyboard() = 0;
    virtual void PlugOffKeyboard() = 0;

    // ---- What the controls and dialogs ask of the main window (main thread).

    // Marks unsent keyboard changes and refreshes the send and undo buttons.
    virtual void setKeyboardSettingsChanged(bool fChenge) = 0;
    virtual void updateKeyboardSettingsChanged() = 0;

    // Brackets a main-thread sequence of device transactions.
    virtual void stopDevicePolling() = 0;
    virtual void startDevicePolling() = 0;

    // Asks the main window to enter or leave full screen.
    virtual void toggleFullScreen() = 0;
};

}  // namespace kalvero
