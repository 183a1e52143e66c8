#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Device/SimKeyboard.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "support/QtMainLoop.h"

namespace kalvero::test {

// The dialogs run over a real main window, in English, with the message box
// replaced by a recorder that answers OK.
class DialogTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        AppParam::appLanguage = AppLanguage::English;
        AppParam::applicationType = ApplicationType::Q3;
        AppParam::mainController = &main;
        AppUtil::setMessageBoxPresenter(
            [this](const std::string& message, const std::string&, const std::string&) {
                messages.push_back(message);
                return 1;
            });
    }
    void TearDown() override {
        AppUtil::setMessageBoxPresenter(nullptr);
        AppParam::mainController = nullptr;
        ControlsTest::TearDown();
    }

    // Runs the dialog modally from the main window; `whileUp` runs once its
    // window is active. Returns the code the run ended with.
    static int runWhileUp(ThemedDialog& dialog, std::function<void()> whileUp) {
        QTimer::singleShot(0, [&dialog, whileUp] {
            pumpUntil(
                [&dialog] {
                    return dialog.window() != nullptr &&
                           QApplication::activeWindow() == dialog.window();
                },
                kDialogWait, Rounds::WithInput);
            whileUp();
        });
        return dialog.runFromMainWindow(true);
    }

    // The main window's word that the keyboard was unplugged.
    static void unplug() {
        platform::NotificationCenter::defaultCenter().post(
            std::string(AppParam::PLUGINOFF_CLOSE_DIALOG), {});
    }

    // One key event to the active window's focus, as X delivers it: with its
    // scan code (Linux input code + 8) when given.
    static void key(QEvent::Type type, int qtKey, unsigned scanCode = 0, bool repeat = false) {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) {
            target = QApplication::activeWindow();
        }
        ASSERT_NE(target, nullptr);
        QKeyEvent event(type, qtKey, Qt::NoModifier, scanCode, 0, 0, QString(), repeat);
        QApplication::sendEvent(target, &event);
    }
    static void tap(int qtKey, unsigned scanCode = 0) {
        key(QEvent::KeyPress, qtKey, scanCode);
        key(QEvent::KeyRelease, qtKey, scanCode);
    }

    UiMainController main;
    std::vector<std::string> messages;
};

// The dialogs over a connected simulated Q4 keyboard.
class KeyboardDialogTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        sim.keyboard->profilePath = "loaded";
        AppParam::setDevice(sim.keyboard);
    }
    void TearDown() override {
        AppParam::setDevice(nullptr);
        DialogTest::TearDown();
    }

    SimKeyboard sim{"Q4HA1E1102"};
};

}  // namespace kalvero::test
