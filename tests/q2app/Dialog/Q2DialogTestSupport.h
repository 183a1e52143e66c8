#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/Clock.h"
#include "platform/core/Folders.h"
#include "platform/core/TempFolder.h"
#include "platform/ui/UiTestSupport.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Device/Q2Rig.h"
#include "q2app/Dialog/Q2Dialog.h"
#include "q2app/Utility/AppParam.h"
#include "support/QtMainLoop.h"

namespace kalvero::q2::test {

// The main window's stand-in: a frame to place dialogs under, the mask, and
// the unplug path, which ends the dialog it is given as the real window does.
class DialogHostController : public IMainController {
  public:
    void updateKeyboardSettingsChanged() override { ++updates; }
    QWidget* baseWindow() const override { return nullptr; }
    std::optional<platform::Rect> baseWindowFrame() const override {
        return platform::Rect{{100, 100}, {1000, 700}};
    }
    void PlugInKeyboard() override {}
    void PlugOffKeyboard() override {}
    void setRerirezedDeviceError(std::int32_t location) override {
        errors.push_back(location);
        if (openDialog != nullptr && openDialog->window() != nullptr) {
            openDialog->closeAllWindow();
        }
    }
    void setDialogMask(bool enableMask) override { mask = enableMask; }
    bool hasMaskView() const override { return mask; }
    void removeMaskView() override { mask = false; }
    void setDialogMessageBox(std::shared_ptr<DialogMessageBox>) override {}
    bool isExistSameDeviceType() const override { return false; }

    Q2Dialog* openDialog = nullptr;
    std::vector<std::int32_t> errors;
    int updates = 0;
    bool mask = false;
};

// The dialogs of the older program over the simulated keyboard and mice, with
// the profile folder and the resources' profiles in private folders and the
// message box replaced by a recorder that answers OK.
class Q2DialogTest : public ::testing::Test {
  protected:
    Q2DialogTest() { kalvero::test::uiApplication(); }

    void SetUp() override {
        original_ = *platform::Folders::resources();
        definitions_ = original_ + "/Profile/";
        if (privateResources) {
            std::filesystem::create_directories(resources.path() + "/Profile");
            setenv("KALVERO_RESOURCES", resources.path().c_str(), 1);
        }
        AppParam::mainController = &main;
        AppParam::userProfileFilePath = user.path() + "/";
        kalvero::AppUtil::setMessageBoxPresenter(
            [this](const std::string& message, const std::string&, const std::string&) {
                messages.push_back(message);
                return 1;
            });
    }
    void TearDown() override {
        kalvero::AppUtil::setMessageBoxPresenter(nullptr);
        setenv("KALVERO_RESOURCES", original_.c_str(), 1);
    }

    std::shared_ptr<KeyboardEntry> connectKeyboard() {
        auto keyboard = std::make_shared<KeyboardEntry>();
        EXPECT_EQ(keyboard->loadProfile(definitions_ + "TX1234AB.key"), kalvero::AppError::NoError);
        EXPECT_EQ(keyboard->open(kKeyboardLocation), kalvero::AppError::NoError);
        AppParam::setDevice(keyboard);
        AppParam::selectDeviceLocation = static_cast<std::int32_t>(kKeyboardLocation);
        rig.device()->frameLog().clear();
        return keyboard;
    }
    std::shared_ptr<MouseEntry> connectMouse() {
        auto mouse = std::make_shared<MouseEntry>();
        EXPECT_EQ(mouse->loadProfile(definitions_ + "KM10A14B.mou"), kalvero::AppError::NoError);
        EXPECT_EQ(mouse->open(kNewerMouseLocation), kalvero::AppError::NoError);
        AppParam::setDevice(mouse);
        AppParam::selectDeviceLocation = static_cast<std::int32_t>(kNewerMouseLocation);
        return mouse;
    }

    std::string userFile(const std::string& name) const { return user.path() + "/" + name; }
    std::string resourceFile(const std::string& name) const {
        return resources.path() + "/Profile/" + name;
    }

    // Runs the dialog as the main window does; `whileUp` runs once its
    // window is active. Returns the code the run ended with.
    int runWhileUp(Q2Dialog& dialog, std::function<void()> whileUp) {
        main.openDialog = &dialog;
        QTimer::singleShot(0, [&dialog, whileUp] {
            kalvero::test::pumpUntil(
                [&dialog] {
                    return dialog.window() != nullptr &&
                           QApplication::activeWindow() == dialog.window();
                },
                kalvero::test::kDialogWait, kalvero::test::Rounds::WithInput);
            whileUp();
        });
        const int code = dialog.runFromMainWindow();
        main.openDialog = nullptr;
        return code;
    }

    // The command bytes the keyboard received.
    std::vector<std::uint8_t> commands() {
        std::vector<std::uint8_t> list;
        for (const auto& frame : rig.hostFrames()) {
            list.push_back(frame[3]);
        }
        return list;
    }

    // Ready-made profiles come from `resources` (the texts then show as keys).
    bool privateResources = true;
    Q2Rig rig;
    DialogHostController main;
    platform::TempFolder user;
    platform::TempFolder resources;
    std::vector<std::string> messages;

  private:
    std::string original_;
    std::string definitions_;
};

}  // namespace kalvero::q2::test
