#pragma once

#include "q3app/Dialog/DialogPreview.h"
#include "q3app/FunctionPanel/IPanelHost.h"

namespace kalvero::q3 {

// The main window as the dashboard panels ask for it: the window registered
// in AppParam::mainController (IMainViewControllerQ3), its dialog fields
// holding the dialogs the panels open. Holds nothing itself: every call asks
// the window of the moment, and does nothing without one.
class MainWindowPanelHost : public IPanelHost {
  public:
    void setRerirezedDeviceError(std::int64_t location) override;
    void setNowDeviceName(const std::string& name) override;
    void setNowHardNumber(const std::string& number) override;
    std::string nowHardNumber() const override;
    QLabel* labelDeviceName() override;
    QLabel* connectionTypeImage() override;
    void setPollingRun(bool run) override;
    bool isPollingPassRunning() const override;
    int runDialogEditText(const QString& title, const QString& text, int mode,
                          QString& editText) override;
    std::optional<EcoModeCustomChoice> runDialogEcoModeCustom() override;
    void runDialogPreview(AppParam::PreviewMode mode) override;

    // What the preview shows of the window: the keyboard picture drawn with
    // the preview's choices, the ranking on the shown keymap surface and the
    // name in the window's header.
    static DialogPreview::Sources previewSources();
};

}  // namespace kalvero::q3
