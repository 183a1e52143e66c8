#pragma once

#include <atomic>
#include <memory>

namespace kalvero {

class DialogMessageBox;

// What the shared code needs of a program's main window controller. Each
// program's controller implements it and stores itself in
// AppParam::mainController when it is made.
class IMainViewController {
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
};

}  // namespace kalvero
