#pragma once

#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// The dialogs both other-settings tabs (keyboard and mouse) open from their
// menus, each run under the main window's mask and kept in its field of the
// main window while it runs, so that an unplug closes it.
class OtherSettingDialogs {
  public:
    OtherSettingDialogs() = delete;

    // Runs the dialog of a FWUpdate, FolderSetting or AppendDevice row; any
    // other function does nothing.
    static void open(FunctionItem function);
    // Stores unsaved changes first when asked to (a failed store ends it),
    // then chooses the firmware file and has the window update the device.
    static void firmwareUpdate();
    // Chooses the folder of the user profiles.
    static void folderSetting();
    // Chooses a keyboard definition and has the window add it.
    static void appendDevice();
};

}  // namespace kalvero::q2
