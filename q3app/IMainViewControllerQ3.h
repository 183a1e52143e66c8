#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/IMainViewController.h"

class QLabel;

namespace kalvero {
class ThemedDialog;
}

namespace kalvero::q3 {

// What the panels and dialogs of KALVERO Q3 Software ask of its main window,
// beyond what the shared code asks (IMainViewController). The window
// controller implements it; panels and dialogs reach it through current(), so
// they build without the window library.
class IMainViewControllerQ3 : public IMainViewController {
  public:
    // The main window registered in AppParam::mainController, or none.
    static IMainViewControllerQ3* current() {
        return dynamic_cast<IMainViewControllerQ3*>(AppParam::mainController.load());
    }

    // The connected keyboard's name and hardware number as last shown; the
    // device panel, rename, import and reset write them.
    std::string nowDeviceName;
    std::string nowHardNumber;

    // Dialogs that panels open and the window must know of while they are
    // open: the text entry dialog is closed when the keyboard is lost, and a
    // quit is refused while it is up. Set by the opener, kept after closing.
    std::shared_ptr<ThemedDialog> dialogEditText;
    std::shared_ptr<ThemedDialog> dialogMacroEditor;
    std::shared_ptr<ThemedDialog> dialogShortcutEditor;
    std::shared_ptr<ThemedDialog> dialogEcoCustom;
    std::shared_ptr<ThemedDialog> dialogPreview;

    // The header's name label and connection-type picture (filled by the
    // device panel).
    virtual QLabel* labelDeviceName() const = 0;
    virtual QLabel* connectionTypeImage() const = 0;
    // Location ID of the connected keyboard: -1 before the first connection,
    // 0 after a disconnection.
    virtual std::int64_t conectDeviceLocation() const = 0;
    // A command on the keyboard at `location` failed: the lost-keyboard path.
    virtual void setRerirezedDeviceError(std::int64_t location) = 0;
    // Every panel reads the connected keyboard again.
    virtual void initControlPanel() = 0;
    // The polling loop's run flag, and whether a pass is running now: for a
    // writer that holds the polling off with limits of its own (the eco
    // custom setting waits at most 5 s and not for an unplugged keyboard).
    virtual void setPollingRun(bool run) = 0;
    virtual bool isPollingPassRunning() const = 0;
};

}  // namespace kalvero::q3
