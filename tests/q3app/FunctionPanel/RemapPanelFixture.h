#pragma once

#include <gtest/gtest.h>

#include <QScrollArea>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/KeyboardRig.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/UiTestSupport.h"
#include "q3app/FunctionPanel/PanelRemapController.h"
#include "q3app/FunctionPanel/RemapTableView.h"
#include "q3app/KeyboardView/KeyCodeDrag.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "support/TestMainController.h"

namespace kalvero::test {

using q3::KeyboardView;
using q3::KeyCodeDrag;
using q3::ListItemEntry;
using q3::PanelRemapController;
using q3::RemapTableView;

constexpr std::uint8_t kWriteRomCommand = 0xC2;
// The model number of the simulator's Q4 keyboard.
inline constexpr const char* kQ4Model = "Q4HA1E1102";

// A main window that notes, at each stop and start of the polling, how many
// ROM pages the keyboard had received, so a test sees whether a write fell
// between the two.
class PollingMainController : public TestMainController {
  public:
    std::function<std::size_t()> writes;
    std::vector<std::size_t> writesAtStop;
    std::vector<std::size_t> writesAtStart;
    void stopDevicePolling() override {
        TestMainController::stopDevicePolling();
        writesAtStop.push_back(writes ? writes() : 0);
    }
    void startDevicePolling() override {
        TestMainController::startDevicePolling();
        writesAtStart.push_back(writes ? writes() : 0);
    }
};

// The remap panel on a simulated keyboard served in process, connected as the
// main window connects it.
class RemapPanelTest : public ::testing::Test {
  protected:
    RemapPanelTest() { uiApplication(); }

    void SetUp() override {
        AppParam::resetForTesting();
        AppParam::mainController = &main_;
        // Dialogs are placed over the main window's frame.
        main_.frame = platform::Rect{{100, 100}, {1280, 820}};
        panel = std::make_unique<PanelRemapController>();
    }

    void TearDown() override {
        panel.reset();
        AppParam::setDevice(nullptr);
        AppParam::resetForTesting();
        if (keyboard) {
            keyboard->close(true);
        }
        keyboard.reset();
        rig_.reset();
    }

    // Plugs in a keyboard of the model, connects it and sets the panel up.
    KeyboardEntryQ3& connectKeyboard(const std::string& model, bool initPanel = true) {
        rig_ = std::make_unique<KeyboardRig>(model);
        keyboard = std::make_shared<KeyboardEntryQ3>();
        connect(*keyboard, model);
        AppParam::setDevice(keyboard);
        main_.writes = [this] { return rig_->pages(kWriteRomCommand).size(); };
        rig_->clearLog();
        if (initPanel) {
            panel->initControler();
        }
        return *keyboard;
    }

    KeyboardRig& rig() { return *rig_; }
    PollingMainController& main() { return main_; }

    // The labels a list shows, through its model as the table paints them.
    static std::vector<std::string> shown(RemapTableView& table) {
        std::vector<std::string> rows;
        for (int row = 0; row < table.model()->rowCount(); ++row) {
            rows.push_back(table.model()->index(row, 0).data().toString().toStdString());
        }
        return rows;
    }

    static std::vector<std::string> usages(const PanelRemapController::Entries& entries) {
        std::vector<std::string> list;
        for (const auto& entry : entries) {
            list.push_back(entry->usage);
        }
        return list;
    }

    std::unique_ptr<PanelRemapController> panel;
    std::shared_ptr<KeyboardEntryQ3> keyboard;

  private:
    PollingMainController main_;
    std::unique_ptr<KeyboardRig> rig_;
};

}  // namespace kalvero::test
