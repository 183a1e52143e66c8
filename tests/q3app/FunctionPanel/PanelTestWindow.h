/*
 * Stands in for the main window by implementing both interfaces the panels talk to, with plain
 * fields behind them. Calls from a panel turn into counters, flags and lists that a test reads
 * afterwards, and no real polling or dialog is started. Replies travel the other way: a test
 * queues them before it triggers the panel, and each dialog call takes one from the front. The
 * object registers itself as AppParam::mainController, so code that goes through that pointer
 * reaches the same records.
 */
#pragma once

#include <QLabel>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Controls/MaskView.h"
#include "CommonSource/Controls/ZTView.h"
#include "CommonSource/Utility/IMainViewController.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q3app/FunctionPanel/DashboardLayout.h"
#include "q3app/FunctionPanel/IPanelHost.h"

namespace kalvero::test {

// A main window for the panel tests: a real window with the header's name
// label and connection picture and a pane for one panel. It records what the
// panels ask of it; the dialogs it opens answer with the replies queued in
// `editReplies` and `ecoReplies` (cancel when none is queued).
class PanelTestWindow : public IMainViewController, public q3::IPanelHost {
  public:
    // A result of 1 means the text was accepted; with any other result the text is ignored.
    struct EditReply {
        int result = 0;
        QString text;
    };

    PanelTestWindow() {
        window.resize(900, 500);
        label = platform::makeChild<QLabel>(&window);
        label->setGeometry(300, 10, 300, 30);
        label->setFont(platform::UiFont::system(20));
        label->setAlignment(Qt::AlignCenter);
        picture = platform::makeChild<QLabel>(&window);
        picture->setGeometry(0, 15, 20, 20);
        pane = std::make_unique<ZTView>(&window,
                                        QRect(QPoint(20, 60), q3::DashboardLayout::kPanelSize),
                                        roundCorner::top, false);
        AppParam::mainController = this;
    }
    ~PanelTestWindow() override { AppParam::mainController = nullptr; }

    // IMainViewController
    void setDialogMessageBox(std::shared_ptr<DialogMessageBox>) override {}
    std::shared_ptr<DialogMessageBox> dialogMessageBox() const override { return nullptr; }
    void PlugInKeyboard() override {}
    void PlugOffKeyboard() override {}
    // Passing false changes nothing here; the mask goes away through removeMaskView. masksLaid
    // counts every request to lay it, even when one is already up.
    void setDialogMask(bool enableMask) override {
        if (enableMask) {
            ++masksLaid;
            mask = true;
        }
    }
    bool hasMaskView() const override { return mask; }
    void removeMaskView() override { mask = false; }
    // Counts each call, including those that pass false, so a test can tell a repeated mark from a
    // single one.
    void setKeyboardSettingsChanged(bool changed) override {
        settingsChanged = changed;
        ++marks;
    }
    void updateKeyboardSettingsChanged() override {}
    void stopDevicePolling() override {
        ++pollingStops;
        doPoling = false;
    }
    void startDevicePolling() override {
        ++pollingStarts;
        doPoling = true;
    }
    // No base window or frame is reported although `window` exists, so callers get the answer for
    // a missing window.
    QWidget* baseWindow() const override { return nullptr; }
    std::optional<platform::Rect> baseWindowFrame() const override { return std::nullopt; }
    void toggleFullScreen() override {}

    // IPanelHost
    void setRerirezedDeviceError(std::int64_t location) override {
        deviceErrors.push_back(location);
    }
    void setNowDeviceName(const std::string& name) override { nowDeviceName = name; }
    void setNowHardNumber(const std::string& number) override { nowHardNumber_ = number; }
    std::string nowHardNumber() const override { return nowHardNumber_; }
    QLabel* labelDeviceName() override { return label; }
    QLabel* connectionTypeImage() override { return picture; }
    // Sets the same flag as starting and stopping do, but leaves their counters alone.
    void setPollingRun(bool run) override { doPoling = run; }
    bool isPollingPassRunning() const override { return resume; }
    int runDialogEditText(const QString& title, const QString& text, int mode,
                          QString& editText) override {
        // The call is recorded before a reply is looked up, so a cancelled dialog leaves a trace
        // too. The mask state is captured now because the caller may remove the mask as soon as
        // this returns.
        editDialogs.push_back({title, text, mode, mask});
        if (editReplies.empty()) {
            return 0;
        }
        // Copied, not referenced, because pop_front destroys the queued element.
        const EditReply reply = editReplies.front();
        editReplies.pop_front();
        if (reply.result == 1) {
            editText = reply.text;
        }
        return reply.result;
    }
    std::optional<EcoModeCustomChoice> runDialogEcoModeCustom() override {
        ++ecoDialogs;
        // There are two ways to cancel: leave the queue empty, or queue an empty optional. Only
        // the second still runs beforeEcoWrite.
        if (ecoReplies.empty()) {
            return std::nullopt;
        }
        const auto reply = ecoReplies.front();
        ecoReplies.pop_front();
        // Runs after the choice is taken and before the panel receives it, which lets a test
        // change the state just ahead of the panel's next step.
        if (beforeEcoWrite) {
            beforeEcoWrite();
        }
        return reply;
    }
    void runDialogPreview(AppParam::PreviewMode mode) override {
        ++previews;
        previewModes.push_back(mode);
    }

    struct EditDialog {
        QString title;
        QString text;
        int mode;
        bool masked;
    };

    // Must stay declared before `pane`: members are destroyed in reverse, so the pane leaves its
    // parent before the window deletes its remaining children, the label and the picture.
    QWidget window;
    QLabel* label = nullptr;
    QLabel* picture = nullptr;
    std::unique_ptr<ZTView> pane;
    bool mask = false;
    int masksLaid = 0;
    bool settingsChanged = false;
    int marks = 0;
    int pollingStops = 0;
    int pollingStarts = 0;
    bool doPoling = true;
    // Nothing in this class changes it; a test sets it to make a polling pass appear to be under
    // way.
    bool resume = false;
    int ecoDialogs = 0;
    int previews = 0;
    std::vector<AppParam::PreviewMode> previewModes;
    std::vector<std::int64_t> deviceErrors;
    std::string nowDeviceName;
    std::vector<EditDialog> editDialogs;
    std::deque<EditReply> editReplies;
    std::deque<std::optional<EcoModeCustomChoice>> ecoReplies;
    std::function<void()> beforeEcoWrite;

  private:
    std::string nowHardNumber_;
};

}  // namespace kalvero::test
