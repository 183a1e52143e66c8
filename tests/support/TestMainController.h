/*
 * Keeps the message box and the mask flag it is handed and gives them back on request, while plug
 * and polling calls only raise public counters that no method here resets.
 */
#pragma once

#include <memory>
#include <optional>

#include "CommonSource/Utility/IMainViewController.h"

namespace kalvero::test {

// A main window for tests of code below the UI: it records what it is asked
// and shows nothing.
class TestMainController : public IMainViewController {
  public:
    void setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) override { box_ = box; }
    std::shared_ptr<DialogMessageBox> dialogMessageBox() const override { return box_; }
    void PlugInKeyboard() override { ++plugIns; }
    void PlugOffKeyboard() override { ++plugOffs; }
    // One flag, not a count: after two calls with true, a single removeMaskView() clears it.
    void setDialogMask(bool enable) override { mask_ = enable; }
    bool hasMaskView() const override { return mask_; }
    void removeMaskView() override { mask_ = false; }
    void setKeyboardSettingsChanged(bool changed) override { settingsChanged = changed; }
    void updateKeyboardSettingsChanged() override {}
    // Stops and starts are not paired: stop, stop, start leaves 2 and 1.
    void stopDevicePolling() override { ++pollingStops; }
    void startDevicePolling() override { ++pollingStarts; }
    QWidget* baseWindow() const override { return nullptr; }
    std::optional<platform::Rect> baseWindowFrame() const override { return frame; }
    void toggleFullScreen() override {}

    int plugIns = 0;
    int plugOffs = 0;
    int pollingStops = 0;
    int pollingStarts = 0;
    bool settingsChanged = false;
    // Empty until a test sets it, since no method here writes it.
    std::optional<platform::Rect> frame;

  private:
    // Shared ownership keeps the last box alive until another replaces it or the controller goes.
    std::shared_ptr<DialogMessageBox> box_;
    bool mask_ = false;
};

}  // namespace kalvero::test
