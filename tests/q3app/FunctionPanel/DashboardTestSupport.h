#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/KeyboardRig.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/UiTestSupport.h"
#include "q3app/FunctionPanel/PanelTestWindow.h"

namespace kalvero::test {

// Each panel test starts from the store's initial values with a simulated
// keyboard served in process, bound, opened and loaded as the main window does.
class DashboardTest : public ::testing::Test {
  protected:
    DashboardTest() { uiApplication(); }

    void SetUp() override { AppParam::resetForTesting(); }
    void TearDown() override {
        window.reset();
        if (keyboard) {
            keyboard->close(true);
        }
        AppParam::setDevice(nullptr);
        keyboard.reset();
        rig.reset();
        AppParam::resetForTesting();
    }

    void connectKeyboard(const std::string& model, const std::string& transport = "usb") {
        rig = std::make_unique<KeyboardRig>(std::vector<std::string>{
            "keyboard-q3 " + model + " 0x01100000 " + transport + " 01.05"});
        keyboard = std::make_shared<KeyboardEntryQ3>();
        connect(*keyboard, model);
        AppParam::setDevice(keyboard);
        AppParam::selectDeviceLocation = kRigLocation;
        window = std::make_unique<PanelTestWindow>();
        rig->clearLog();
    }

    // A simulator control (press, battery, pairing, slot) on the keyboard.
    void control(const std::string& name, std::vector<std::int64_t> arguments) {
        std::string error;
        ASSERT_TRUE(rig->device()->control(name, arguments, error)) << error;
    }

    // The pages the host wrote since the log was last cleared.
    std::vector<int> writtenPages() { return rig->pages(0xC2); }

    // The keytop numbers of the definition's Button keys, in key-list order.
    std::vector<int> buttonKeys() const {
        std::vector<int> codes;
        for (const auto& keytop : keyboard->keytopList) {
            if (keytop.type == KeytopEntryType::Button && keytop.code >= 1 && keytop.code <= 128) {
                codes.push_back(keytop.code);
            }
        }
        return codes;
    }

    std::unique_ptr<KeyboardRig> rig;
    std::shared_ptr<KeyboardEntryQ3> keyboard;
    std::unique_ptr<PanelTestWindow> window;
};

}  // namespace kalvero::test
