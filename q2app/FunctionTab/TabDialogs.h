#pragma once

#include <memory>

#include "q2app/Utility/Q2Enums.h"

namespace kalvero {
class ThemedDialog;
}

namespace kalvero::q2 {

class IMainViewControllerQ2;

// The dialogs the other-settings menus of the keyboard and the mouse open,
// each run under the main window's mask and kept in the main window's field
// until its next opening, so that an unplug can end it.
class TabDialogs {
  public:
    TabDialogs() = delete;

    // Runs the dialog the row of `function` opens; false when it opens none.
    static bool openFor(FunctionItem function, IMainViewControllerQ2& main);

    // The indicator LED dialog sends, keeps and marks its changes itself.
    static void indicatorLedSettings(IMainViewControllerQ2& main);
    // OK stores the chosen folder in AppParam::userProfileFilePath.
    static void profileFolder(IMainViewControllerQ2& main);
    // OK adds the chosen keyboard definition to the program's definitions.
    static void appendKeyboard(IMainViewControllerQ2& main);
    // Offers to store unsaved settings first (declining goes on, a failed
    // store stops); OK on the firmware file starts the update.
    static void firmwareUpdate(IMainViewControllerQ2& main);

  private:
    // Keeps the dialog in `field` and runs it; true for OK.
    template <class Dialog>
    static bool runKept(std::shared_ptr<ThemedDialog>& field,
                        const std::shared_ptr<Dialog>& dialog);
};

}  // namespace kalvero::q2
