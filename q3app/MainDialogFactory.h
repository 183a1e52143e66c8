#pragma once

#include <memory>

namespace kalvero {
class ThemedDialog;
}

namespace kalvero::q3 {

// The dialogs the main window opens itself.
enum class MainDialog {
    ProfileManager,
    DeviceReset,
    AccessorySettings,
    Print,
    Settings,
    FirmwareCheck,
};

// Where the main window gets its dialogs: the one place that names the class
// of each, made ready to run (filled, given the main window where it needs
// it). A dialog not built yet is served by StandInDialog; a finished dialog
// replaces its stand-in here, and the window does not change.
class MainDialogFactory {
  public:
    MainDialogFactory() = delete;
    static std::shared_ptr<ThemedDialog> make(MainDialog dialog);
};

}  // namespace kalvero::q3
