/*
 * Provides the shared ground for the keyboard tab tests: a recording main window and a fixture
 * that connects a simulated keyboard to the program's global state. The fixture installs the
 * simulated HID backend, the window and a message box presenter in its constructor and takes them
 * out again in its destructor. A test calls connect() first, which loads the definition, opens and
 * reads the keyboard and makes it the current device. After that the helpers read or change the
 * simulated keyboard directly, or take apart the frames it received.
 */
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppUtil.h"
#include "devsim/KeyboardQ2Model.h"
#include "devsim/SimRig.h"
#include "platform/hid/HidBackend.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiTestSupport.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/KeyboardView/KeyboardView.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2::test {

// Location of the simulated keyboard; it has to equal the one written in the text that sets up
// sim, or open() and device() would look for a different device.
constexpr std::uint32_t kKeyboard = 0x01400000;

using Bytes = std::vector<std::uint8_t>;

// The main window as the keyboard tabs see it: a header, a tab bar with the
// three keyboard tab buttons and a body; it records what the tabs ask of it.
class KeyboardTabWindow : public IMainViewControllerQ2 {
  public:
    // Stacks the header at y 0 to 60, the tab bar to 100 and the body to 660 of a 1000 by 700
    // window. The tab buttons start at x = 20, 220 and 420. Tests compare menu positions with
    // these numbers, so changing them changes the expected values there. A QApplication must exist
    // before this runs.
    KeyboardTabWindow() {
        window_.resize(1000, 700);
        header_ = platform::makeChild<QWidget>(&window_);
        header_->setGeometry(0, 0, 1000, 60);
        tabBar_ = platform::makeChild<QWidget>(&window_);
        tabBar_->setGeometry(0, 60, 1000, 40);
        for (int i = 0; i < 3; ++i) {
            tabs_[i] = platform::makeChild<QWidget>(tabBar_);
            tabs_[i]->setGeometry(20 + i * 200, 0, 180, 40);
        }
        body_ = platform::makeChild<QWidget>(&window_);
        body_->setGeometry(0, 100, 1000, 560);
        window_.show();
    }

    void updateKeyboardSettingsChanged() override { ++updates; }
    std::optional<platform::Rect> baseWindowFrame() const override { return std::nullopt; }
    void PlugInKeyboard() override {}
    void PlugOffKeyboard() override {}
    void setRerirezedDeviceError(std::int32_t location) override { errors.push_back(location); }
    // Dialogs switch the mask through here; tests read the plain flag to see whether it is up
    // during a dialog and gone afterwards.
    void setDialogMask(bool enable) override { mask = enable; }
    bool hasMaskView() const override { return mask; }
    void removeMaskView() override { mask = false; }
    void setDialogMessageBox(std::shared_ptr<DialogMessageBox>) override {}

    // The window is held by value, so it is const inside a const method and needs the cast; the
    // other views are stored as pointers and do not.
    QWidget* baseWindow() const override { return const_cast<QWidget*>(&window_); }
    QWidget* closeButton() const override { return nullptr; }
    QWidget* mainView() const override { return body_; }
    QWidget* mainHeaderView() const override { return header_; }
    QWidget* tabBarView() const override { return tabBar_; }
    // The buttons follow the order in which the constructor lays them out: ApcSetting leftmost,
    // then GamingSetting, then OtherSetting. Other tabs have no button here and give nullptr.
    QWidget* tabView(FunctionTab tab) const override {
        switch (tab) {
            case FunctionTab::ApcSetting:
                return tabs_[0];
            case FunctionTab::GamingSetting:
                return tabs_[1];
            case FunctionTab::OtherSetting:
                return tabs_[2];
            default:
                return nullptr;
        }
    }
    void setApcTabMenuSelectTitle(const std::string& title) override { apcTitle = title; }
    std::size_t deviceListCount() const override { return 1; }
    bool isExistSameDeviceType() const override { return false; }
    void selectFunctionTab(FunctionTab) override {}
    // Stores the settings in the keyboard, as the send button does, unless
    // the test gives the answer (the user's No, a failed store).
    AppError onSaveTheKeyboard() override {
        // Counted before the answer is looked at, so a declined or failed store shows up as a save
        // request too.
        ++saves;
        if (saveAnswer) {
            return *saveAnswer;
        }
        const AppError result = fromShared(AppParam::device()->CMD_RegistSetting());
        // A failed store leaves the settings marked as changed, since the keyboard has not kept
        // them.
        if (result == AppError::NoError) {
            AppParam::keyboardSettingsChanged = false;
        }
        return result;
    }
    void execFirmwareUpdate() override { ++firmwareUpdates; }
    void appendKeyboardProfileList() override {}
    void setMSensorTabBodyImage(LoD) override {}
    void metMLedTabBodyImage(LedColor, Indicator, Logo) override {}
    void buttonSaveClick() override {}
    void buttonLoadClick() override {}
    void plugInOffKeyboard() override {}

    // Empty means that the store really goes to the simulated keyboard; a value is returned as the
    // result without a frame being sent.
    std::optional<AppError> saveAnswer;
    int updates = 0;
    int saves = 0;
    int firmwareUpdates = 0;
    bool mask = false;
    std::string apcTitle;
    std::vector<std::int32_t> errors;

  private:
    QWidget window_;
    QWidget* header_;
    QWidget* tabBar_;
    QWidget* tabs_[3] = {};
    QWidget* body_;
};

// The simulated older keyboard connected as the program connects it, with
// the main window's stand-in; message boxes answer `answer`.
class KeyboardTabTest : public ::testing::Test {
  protected:
    // The application object comes first because the window creates widgets. AppParam is reset
    // before the window is entered in it, so nothing from an earlier test remains and the new
    // pointer is not wiped.
    KeyboardTabTest() {
        kalvero::test::uiApplication();
        AppParam::resetForTesting();
        platform::HidBackend::setCurrent(sim.backend);
        window = std::make_unique<KeyboardTabWindow>();
        AppParam::mainController = window.get();
        // The presenter captures this fixture, so the destructor has to remove it before the
        // fixture is gone.
        kalvero::AppUtil::setMessageBoxPresenter(
            [this](const std::string& message, const std::string&, const std::string&) {
                messages.push_back(message);
                return answer;
            });
    }
    ~KeyboardTabTest() override {
        kalvero::AppUtil::setMessageBoxPresenter(nullptr);
        // A test may end without a connected keyboard. Closing comes before the backend is taken
        // away, while the simulated device can still be reached.
        if (keyboard) {
            keyboard->close(false);
        }
        // Runs while the window still exists, as members are destroyed after this body; AppParam
        // was given only a raw pointer to it.
        AppParam::resetForTesting();
        platform::HidBackend::setCurrent(nullptr);
    }

    // Opens the keyboard with its definition, reads it, makes it the program's
    // device; the frame log starts empty afterwards.
    void connect() {
        // The picture is as high as the main window's body.
        AppParam::mainFrame = platform::Rect{{0, 0}, {1000, 560}};
        keyboard = std::make_shared<KeyboardEntry>();
        const char* resources = std::getenv("KALVERO_RESOURCES");
        ASSERT_TRUE(resources);
        // The definition comes from the folder named by KALVERO_RESOURCES; without that variable
        // the check above fails the test instead of skipping it.
        ASSERT_EQ(keyboard->loadProfile(std::string(resources) + "/Profile/TX1234AB.key"),
                  kalvero::AppError::NoError);
        ASSERT_EQ(keyboard->open(kKeyboard), kalvero::AppError::NoError);
        ASSERT_EQ(keyboard->loadDeviceParam(), kalvero::AppError::NoError);
        AppParam::setDevice(keyboard);
        AppParam::selectDeviceLocation = static_cast<std::int32_t>(kKeyboard);
        clearLog();
    }
    std::shared_ptr<devsim::SimulatedDevice> device() { return sim.server->device(kKeyboard); }
    // Hands out the simulated keyboard's current settings by carrying a pointer out of the
    // callback. Writing through the reference changes the device without a frame, so neither the
    // log nor the entry shows it. The cast throws if the device has another model.
    devsim::KeyboardQ2Model::Settings& settings() {
        devsim::KeyboardQ2Model::Settings* result = nullptr;
        device()->withModel([&](devsim::DeviceModel& model) {
            result = &dynamic_cast<devsim::KeyboardQ2Model&>(model).settings();
        });
        return *result;
    }
    // The settings the model holds as stored, apart from the current ones that settings() gives;
    // const, so tests can only compare them.
    const devsim::KeyboardQ2Model::Settings& stored() {
        const devsim::KeyboardQ2Model::Settings* result = nullptr;
        device()->withModel([&](devsim::DeviceModel& model) {
            result = &dynamic_cast<devsim::KeyboardQ2Model&>(model).storedSettings();
        });
        return *result;
    }
    // The frames the keyboard received, whole.
    std::vector<Bytes> sent() {
        std::vector<Bytes> list;
        for (const auto& record : device()->frameLog().records()) {
            if (record.fromHost) {
                list.push_back(record.bytes);
            }
        }
        return list;
    }
    // Reduces each received frame to its command, byte 3, in order of arrival; every frame must
    // have at least four bytes.
    Bytes commands() {
        Bytes list;
        for (const Bytes& frame : sent()) {
            list.push_back(frame[3]);
        }
        return list;
    }
    // The values a three-packet per-key write carried, by key number.
    static Bytes perKeyValues(const std::vector<Bytes>& frames) {
        Bytes values;
        for (const Bytes& frame : frames) {
            // Byte 5 holds the number of values and they start at byte 6: with 3 in byte 5, bytes
            // 6, 7 and 8 are taken. The results are joined in frame order, so an index is a key
            // number only if the packets came in key order.
            values.insert(values.end(), frame.begin() + 6, frame.begin() + 6 + frame[5]);
        }
        return values;
    }
    void clearLog() { device()->frameLog().clear(); }
    void fail(devsim::FaultKind kind) { device()->addFault(devsim::Fault{kind, 1, 0, 1}); }
    // The Button keys of the definition with a device code.
    std::vector<KeytopEntry*> codedKeys() {
        // The pointers lead into the entry's own keytopList and hold only as long as that list is
        // not rebuilt.
        std::vector<KeytopEntry*> keys;
        for (KeytopEntry& key : keyboard->keytopList) {
            if (key.type == KeytopEntryType::Button && key.code < 128) {
                keys.push_back(&key);
            }
        }
        return keys;
    }

    // Shows the tab's picture over the body, as the main window does.
    static void showPicture(KeyboardView& picture) {
        picture.setGeometry(picture.parentWidget()->rect());
        picture.show();
    }
    // The middle of a key in the picture's y-up coordinates.
    static platform::Point centreOf(const KeytopEntry& key) {
        // Uses the first rectangle, so the key must have one. For an origin of (100, 40) and a
        // size of 40 by 40 this gives (120, 60).
        const platform::Rect& r = key.keytop.front();
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    // Two coded keys side by side in one row, left one first.
    std::pair<KeytopEntry*, KeytopEntry*> neighbours() {
        const auto keys = codedKeys();
        // Written as i + 1 < size because size - 1 would wrap round for an empty list. Only keys
        // that follow each other in the list are compared.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const platform::Rect& a = keys[i]->keytop.front();
            const platform::Rect& b = keys[i + 1]->keytop.front();
            // Both keys must be single rectangles of equal height in one row, with a gap of 0 to
            // 12: next to a key at x = 100 that is 40 wide, a start from 140 to 152 is accepted.
            if (keys[i]->keytop.size() == 1 && keys[i + 1]->keytop.size() == 1 &&
                a.origin.y == b.origin.y && a.size.height == b.size.height &&
                b.origin.x >= a.origin.x + a.size.width &&
                b.origin.x <= a.origin.x + a.size.width + 12) {
                return {keys[i], keys[i + 1]};
            }
        }
        // ASSERT macros need a void function, so the failure is only recorded and the caller
        // receives two null pointers.
        ADD_FAILURE() << "no neighbouring keys";
        return {nullptr, nullptr};
    }

    // Declared first, so it exists before the constructor body uses its backend and outlives the
    // window and the keyboard.
    devsim::test::SimRig sim{{"keyboard-q2 TX1234AB 0x01400000 usb 12.10"}};
    std::unique_ptr<KeyboardTabWindow> window;
    std::shared_ptr<KeyboardEntry> keyboard;
    std::vector<std::string> messages;
    // What message boxes return; 1 accepts, so a test has to set 0 to decline.
    int answer = 1;
};

}  // namespace kalvero::q2::test
