#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kalvero {
class ThemedDialog;
}

class QWidget;

namespace kalvero::q3 {

class KeyboardViewController;

// The dialogs the main window opens itself.
enum class MainDialog {
    ProfileManager,
    DeviceReset,
    AccessorySettings,
    Print,
    Settings,
    FirmwareCheck,
};

// What the main window hands the dialogs that change the whole keyboard:
// the panels' refresh, and the device's name and hardware number for the hub;
// and to the settings, the window's parts that show the user's pictures.
struct MainDialogOpener {
    std::function<void()> initControlPanel;
    std::string nowDeviceName;
    std::string nowHardNumber;
    KeyboardViewController* keyboardViewController = nullptr;
    QWidget* mainView = nullptr;
};

// Where the main window gets its dialogs: the one place that names the class
// of each, made ready to run (filled, given the main window where it needs
// it). A dialog's class changes here alone; the window does not change.
class MainDialogFactory {
  public:
    MainDialogFactory() = delete;
    static std::shared_ptr<ThemedDialog> make(MainDialog dialog,
                                              const MainDialogOpener& opener = {});
};

}  // namespace kalvero::q3
