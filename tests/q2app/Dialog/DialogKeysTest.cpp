#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Controls/CustomKeyTextField.h"
#include "q2app/Controls/DialogMessageBox.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Dialog/DialogAppendKeyboard.h"
#include "q2app/Dialog/DialogCustomKeySetting.h"
#include "q2app/Dialog/DialogFirmwareCheck.h"
#include "q2app/Dialog/DialogFirmwareFileSelect.h"
#include "q2app/Dialog/DialogIndicatorLedSettings.h"
#include "q2app/Dialog/DialogMProfileLoad.h"
#include "q2app/Dialog/DialogMProfileSave.h"
#include "q2app/Dialog/DialogProfileFolderSelect.h"
#include "q2app/Dialog/DialogProfileLoad.h"
#include "q2app/Dialog/DialogProfileSave.h"
#include "q2app/Dialog/Q2DialogTestSupport.h"
#include "support/WindowInput.h"

namespace kalvero::q2::test {
namespace {

// A dialog as its opener builds it, with the buttons the keys may press.
struct Opened {
    std::shared_ptr<ThemedDialog> dialog;
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancel = nullptr;
};

template <class D, class... Args>
Opened open(Args&&... args) {
    auto dialog = std::make_shared<D>(std::forward<Args>(args)...);
    return {dialog, dialog->okButton, dialog->cancelButton};
}

enum class Device { Keyboard, Mouse };
enum class Pressed { None, Ok, Cancel };

struct KeyCase {
    std::string name;
    Device device;
    std::function<Opened()> open;
    // What Return and Escape press.
    Pressed onReturn;
    Pressed onEscape;
};

std::string caseName(const ::testing::TestParamInfo<KeyCase>& info) {
    return info.param.name;
}

class DialogKeys : public Q2DialogTest, public ::testing::WithParamInterface<KeyCase> {
  protected:
    // Opens the case's dialog, presses `key` in it where the user's keys go,
    // and says which of its buttons that pressed; a dialog still up then is
    // ended.
    Pressed press(Qt::Key key) {
        const KeyCase& c = GetParam();
        if (c.device == Device::Keyboard) {
            connectKeyboard();
        } else {
            connectMouse();
        }
        Opened opened = c.open();
        Pressed pressed = Pressed::None;
        QObject::connect(opened.ok, &QAbstractButton::clicked, [&] { pressed = Pressed::Ok; });
        QObject::connect(opened.cancel, &QAbstractButton::clicked,
                         [&] { pressed = Pressed::Cancel; });
        ThemedDialog& dialog = *opened.dialog;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(waitFor([&] {
                return dialog.window() != nullptr &&
                       QApplication::activeWindow() == dialog.window();
            }));
            kalvero::test::input::key(*dialog.window(), key);
            stillUp = dialog.window() != nullptr && dialog.window()->isVisible();
            dialog.endModal(0);
        });
        dialog.runModal();
        dialog.closeWindow();
        return pressed;
    }

    bool stillUp = false;
};

TEST_P(DialogKeys, ReturnPressesTheDefaultButtonAndEscapeTheCancelOne) {
    EXPECT_EQ(press(Qt::Key_Return), GetParam().onReturn);
    EXPECT_EQ(press(Qt::Key_Escape), GetParam().onEscape);
}

// Every dialog and message box of the program. The key capture takes
// Return and Escape as keys: only its buttons end it.
INSTANTIATE_TEST_SUITE_P(
    EveryDialog, DialogKeys,
    ::testing::Values(
        KeyCase{"FirmwareNotice", Device::Keyboard, [] { return open<DialogFirmwareCheck>(); },
                // One answer: Escape dismisses it too.
                Pressed::Ok, Pressed::Ok},
        KeyCase{"IndicatorLedSettings", Device::Keyboard,
                [] { return open<DialogIndicatorLedSettings>(); }, Pressed::Ok, Pressed::Cancel},
        KeyCase{"SaveTheProfile", Device::Keyboard, [] { return open<DialogProfileSave>(); },
                Pressed::Ok, Pressed::Cancel},
        KeyCase{"SaveTheMouseProfile", Device::Mouse, [] { return open<DialogMProfileSave>(); },
                Pressed::Ok, Pressed::Cancel},
        // OK waits for a chosen profile.
        KeyCase{"LoadTheProfile", Device::Keyboard, [] { return open<DialogProfileLoad>(); },
                Pressed::None, Pressed::Cancel},
        KeyCase{"LoadTheMouseProfile", Device::Mouse, [] { return open<DialogMProfileLoad>(); },
                Pressed::None, Pressed::Cancel},
        KeyCase{"FirmwareFile", Device::Keyboard,
                [] { return open<DialogFirmwareFileSelect>(std::string()); }, Pressed::Ok,
                Pressed::Cancel},
        KeyCase{"ProfileFolder", Device::Keyboard,
                [] { return open<DialogProfileFolderSelect>(std::string()); }, Pressed::Ok,
                Pressed::Cancel},
        KeyCase{"AppendKeyboard", Device::Keyboard,
                [] { return open<DialogAppendKeyboard>(std::string()); }, Pressed::Ok,
                Pressed::Cancel},
        KeyCase{"CustomKeyCapture", Device::Mouse, [] { return open<DialogCustomKeySetting>(); },
                Pressed::None, Pressed::None},
        KeyCase{"YesNoQuestion", Device::Keyboard,
                [] { return open<DialogMessageBox>("ApplicationExitCheck", "Yes", "No"); },
                Pressed::Ok, Pressed::Cancel},
        // OK alone: Escape has no button to press.
        KeyCase{"Message", Device::Keyboard,
                [] { return open<DialogMessageBox>("FailedToAccessFile", "OK", ""); }, Pressed::Ok,
                Pressed::None}),
    caseName);

// The capture shows the keys it took.
TEST_F(Q2DialogTest, TheCustomKeyCaptureShowsReturnAndEscapeAsKeys) {
    connectMouse();
    DialogCustomKeySetting dialog;
    std::vector<QString> shown;
    const int code = runWhileUp(dialog, [&] {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            EXPECT_TRUE(kalvero::test::input::click(*dialog.textCustomKey));
            kalvero::test::input::key(*dialog.window(), key);
            shown.push_back(dialog.textCustomKey->text());
        }
        EXPECT_TRUE(kalvero::test::input::click(*dialog.cancelButton));
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].contains("Enter")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains("Esc")) << shown[1].toStdString();
}

}  // namespace
}  // namespace kalvero::q2::test
