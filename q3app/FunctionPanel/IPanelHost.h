#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "CommonSource/Utility/AppParam.h"

class QLabel;

namespace kalvero::q3 {

// What the dashboard panels ask of the main window beyond IMainViewController.
// In the program MainWindowPanelHost answers it, from the window registered in
// AppParam::mainController: a panel given no host makes its own. A host given
// to a panel (a test's window) is not owned and outlives the panel. Main
// thread only.
class IPanelHost {
  public:
    // The eco-mode custom dialog's controls after OK.
    struct EcoModeCustomChoice {
        int durationIndex = -1;  // index of the selected duration item, -1 for none
        bool ledOn = false;
        int actionTag = -1;  // tag of the selected action item, -1 for none
    };

    virtual ~IPanelHost() = default;

    // The lost-keyboard path: the device at `location` failed; the window
    // closes its dialogs, disconnects and quits after "MsgLostRerirezionToDevice".
    virtual void setRerirezedDeviceError(std::int64_t location) = 0;

    // The keyboard's name and hardware number that the window hands to the hub.
    virtual void setNowDeviceName(const std::string& name) = 0;
    virtual void setNowHardNumber(const std::string& number) = 0;
    virtual std::string nowHardNumber() const = 0;

    // The header's device-name label and the connection picture placed after
    // it; none while the window has no header.
    virtual QLabel* labelDeviceName() = 0;
    virtual QLabel* connectionTypeImage() = 0;

    // The polling loop's run flag and whether a pass is running, for a caller
    // that waits for the pass with limits of its own.
    virtual void setPollingRun(bool run) = 0;
    virtual bool isPollingPassRunning() const = 0;

    // Opens a new text entry dialog (kept in the window's dialogEditText field)
    // centred 80 points below the window's top, runs it and closes it. `mode`
    // is the entry mode's raw value (16: 16 ASCII characters, 32: 32). Returns
    // the modal result (1 OK, 0 cancel or unplug) and, on OK, the accepted text.
    virtual int runDialogEditText(const QString& title, const QString& text, int mode,
                                  QString& editText) = 0;

    // Opens a new eco-mode custom dialog (kept in dialogEcoCustom), placed as
    // above, without the grey mask; none unless it ended with OK.
    virtual std::optional<EcoModeCustomChoice> runDialogEcoModeCustom() = 0;

    // Opens the preview in `mode` (APC or heat map), placed as above, builds
    // its picture, runs it over the masked window and closes it; the preview
    // mode is none again afterwards.
    virtual void runDialogPreview(AppParam::PreviewMode mode) = 0;
};

}  // namespace kalvero::q3
