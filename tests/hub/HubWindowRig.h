/*
 * Drives the hub's main controller against a simulated device server, so tests can plug and unplug
 * devices while its window runs. SetUp resets the process-wide AppParam values and makes the
 * simulated backend current before a controller exists; start() then builds the controller and
 * runs its two start-up calls. The cards follow from the event loop, so tests wait with pumpUntil
 * on cardsShown before they read cards().
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Controls/MessageBoxPresenter.h"
#include "CommonSource/Controls/ProgramLook.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/XML/RerirezProfile.h"
#include "devsim/SimRig.h"
#include "hub/DeviceInfoController.h"
#include "hub/DeviceInfoListViewController.h"
#include "hub/MainViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/Folders.h"
#include "platform/core/Pump.h"
#include "platform/hid/HidBackend.h"
#include "support/QtMainLoop.h"

namespace kalvero::hub::rig {

// These must equal the third field of the matching line in kDevices, as tests look devices up by
// location.
inline constexpr std::int64_t kQ4Usb = 0x01100000;
inline constexpr std::int64_t kQ3S = 0x01200000;
inline constexpr std::int64_t kQ4Bluetooth = 0x3A5B7C01;
inline constexpr std::int64_t kMouse = 0x01300000;

inline const std::vector<std::string> kDevices = {
    "keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05", "keyboard-q3 Q3SB1A1002 0x01200000 usb 01.02",
    "keyboard-q3 Q4HA1E1102 0x3A5B7C01 bluetooth 01.05", "mouse KM1A 0x01300000 usb 01.10"};

inline bool pumpUntil(const std::function<bool()>& done, double seconds = 400.0) {
    return kalvero::test::pumpUntil(done, seconds);
}

// The hub's window run in the test's process on the simulated devices above,
// with its message boxes shown as the program shows them.
class HubWindowRig : public ::testing::Test {
  protected:
    // The application comes first because Qt allows no widget without one.
    static void SetUpTestSuite() {
        kalvero::test::uiApplication();
        ProgramLook::install();
        RerirezProfile::setLocalizedText(
            [](const std::string& key) { return Theme::localized(key).toStdString(); });
    }
    static void TearDownTestSuite() { RerirezProfile::setLocalizedText(nullptr); }

    void SetUp() override {
        AppParam::resetForTesting();
        AppParam::appLanguage = AppLanguage::English;
        AppParam::appTheme = AppTheme::Light;
        std::error_code ec;
        // With the error code, a folder that does not exist or cannot be removed does not throw.
        std::filesystem::remove_all(*platform::Folders::userApplicationSupport() + "/Danovik", ec);
        platform::HidBackend::setCurrent(sim.backend);
        MessageBoxPresenter::install();
    }
    void TearDown() override {
        // The controller goes while its backend is still the current one.
        controller.reset();
        platform::HidBackend::setCurrent(nullptr);
        DeviceLockFile::deletefolder();
        AppParam::resetForTesting();
    }

    MainViewController& start() {
        controller = std::make_unique<MainViewController>();
        controller->viewDidLoad();
        controller->viewWillAppear();
        return *controller;
    }
    // A new hub in the given look; Common.ini would overrule the chosen look,
    // as the hub reads it at its start.
    MainViewController& startIn(AppTheme theme, AppLanguage language) {
        AppParam::appTheme = theme;
        AppParam::appLanguage = language;
        // The old hub must go first: start() builds the new one before the assignment would
        // destroy the old.
        controller.reset();
        std::filesystem::create_directories(*platform::Folders::sharedFolder());
        RerirezProfile().SaveCommonProfile(theme, language);
        return start();
    }
    // A pointer here turns null when its card is destroyed, so check it after the loop has run.
    std::vector<QPointer<DeviceInfoController>> cards() const {
        return controller->deviceInfoList->deviceInfos();
    }
    // cards() dereferences the list, hence the test before it.
    bool cardsShown(std::size_t count) const {
        return controller->deviceInfoList && cards().size() == count;
    }

    devsim::test::SimRig sim{kDevices};
    std::unique_ptr<MainViewController> controller;
};

}  // namespace kalvero::hub::rig
