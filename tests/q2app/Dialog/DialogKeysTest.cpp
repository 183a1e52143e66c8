/*
 * Opens the program's dialogs one after another, sends them Return, Escape or a termination
 * signal, and checks how they end. A table row names a dialog class, the device it needs, a
 * function that builds it and the button expected for each key. The parameterized fixture connects
 * that device, builds the dialog, runs it modally and notes which button reported a click. A
 * separate test holds the class names in the table against those found in the program, and the
 * last test looks at what the key capture shows for the same two keys.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>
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
#include "support/DialogUnderSignal.h"
#include "support/WindowInput.h"

namespace kalvero::q2::test {
namespace {

// A dialog as its opener builds it, with the buttons the keys may press.
struct Opened {
    // Keeps the dialog alive. The two pointers below are copied from its members, so they are to
    // be used while this is held.
    std::shared_ptr<ThemedDialog> dialog;
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancel = nullptr;
};

// Builds the dialog as its concrete class D, because the buttons are read from D's own members.
// The caller then needs no more than ThemedDialog and two plain buttons, whatever the row's class
// is.
template <class D, class... Args>
Opened open(Args&&... args) {
    auto dialog = std::make_shared<D>(std::forward<Args>(args)...);
    return {dialog, dialog->okButton, dialog->cancelButton};
}

enum class Device { Keyboard, Mouse };
// None means that neither button reported a click, whether or not the dialog used the key itself.
enum class Pressed { None, Ok, Cancel };

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores, as GoogleTest demands.
struct KeyCase {
    std::string name;
    std::string className;
    Device device;
    // A function and not a finished dialog: the table is filled during static initialization,
    // before an application or a device exists.
    std::function<Opened()> open;
    // What Return and Escape press.
    Pressed onReturn;
    Pressed onEscape;
};

std::string caseName(const ::testing::TestParamInfo<KeyCase>& info) {
    return info.param.name;
}

class EveryDialog : public Q2DialogTest, public ::testing::WithParamInterface<KeyCase> {
  protected:
    void connectDevice() {
        if (GetParam().device == Device::Keyboard) {
            connectKeyboard();
        } else {
            connectMouse();
        }
    }

    // Opens the case's dialog, presses `key` in it where the user's keys go,
    // and says which of its buttons that pressed; a dialog still up then is
    // ended.
    Pressed press(Qt::Key key) {
        // The device comes before the dialog, so the dialog finds it connected while it is being
        // built.
        connectDevice();
        Opened opened = GetParam().open();
        Pressed pressed = Pressed::None;
        QObject::connect(opened.ok, &QAbstractButton::clicked, [&] { pressed = Pressed::Ok; });
        QObject::connect(opened.cancel, &QAbstractButton::clicked,
                         [&] { pressed = Pressed::Cancel; });
        ThemedDialog& dialog = *opened.dialog;
        // runModal blocks until the dialog ends, so the key press is queued first and runs inside
        // the modal loop.
        QTimer::singleShot(0, [&] {
            // The key must wait until the dialog's window is the active one, otherwise it could
            // arrive before the dialog is ready to take it. ASSERT_TRUE leaves just this lambda on
            // failure, not the test.
            ASSERT_TRUE(kalvero::test::pumpUntil(
                [&] {
                    return dialog.window() != nullptr &&
                           QApplication::activeWindow() == dialog.window();
                },
                kalvero::test::kDialogWait, kalvero::test::Rounds::WithInput));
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

// Each call to press builds a dialog of its own, so Escape is tried on a fresh one and not on what
// Return left behind.
TEST_P(EveryDialog, ReturnPressesTheDefaultButtonAndEscapeTheCancelOne) {
    EXPECT_EQ(press(Qt::Key_Return), GetParam().onReturn);
    EXPECT_EQ(press(Qt::Key_Escape), GetParam().onEscape);
}

TEST_P(EveryDialog, SigtermEndsItAsCancelAndTheProgramQuits) {
    connectDevice();
    const KeyCase& c = GetParam();
    // Hands over a function, so the helper decides when the dialog is built. The reference to the
    // row stays valid because GoogleTest keeps the parameter for the whole test.
    kalvero::test::expectEndsAsCancelOnSigterm({c.name, [&c] { return c.open().dialog; }});
}

// Every dialog and message box of the program. The key capture takes
// Return and Escape as keys: only its buttons end it.
const std::vector<KeyCase> kEveryDialog = {
    {"FirmwareNotice", "DialogFirmwareCheck", Device::Keyboard,
     [] { return open<DialogFirmwareCheck>(); },
     // One answer: Escape dismisses it too.
     Pressed::Ok, Pressed::Ok},
    {"IndicatorLedSettings", "DialogIndicatorLedSettings", Device::Keyboard,
     [] { return open<DialogIndicatorLedSettings>(); }, Pressed::Ok, Pressed::Cancel},
    {"SaveTheProfile", "DialogProfileSave", Device::Keyboard,
     [] { return open<DialogProfileSave>(); }, Pressed::Ok, Pressed::Cancel},
    {"SaveTheMouseProfile", "DialogMProfileSave", Device::Mouse,
     [] { return open<DialogMProfileSave>(); }, Pressed::Ok, Pressed::Cancel},
    // OK waits for a chosen profile.
    {"LoadTheProfile", "DialogProfileLoad", Device::Keyboard,
     [] { return open<DialogProfileLoad>(); }, Pressed::None, Pressed::Cancel},
    {"LoadTheMouseProfile", "DialogMProfileLoad", Device::Mouse,
     [] { return open<DialogMProfileLoad>(); }, Pressed::None, Pressed::Cancel},
    {"FirmwareFile", "DialogFirmwareFileSelect", Device::Keyboard,
     [] { return open<DialogFirmwareFileSelect>(std::string()); }, Pressed::Ok, Pressed::Cancel},
    {"ProfileFolder", "DialogProfileFolderSelect", Device::Keyboard,
     [] { return open<DialogProfileFolderSelect>(std::string()); }, Pressed::Ok, Pressed::Cancel},
    {"AppendKeyboard", "DialogAppendKeyboard", Device::Keyboard,
     [] { return open<DialogAppendKeyboard>(std::string()); }, Pressed::Ok, Pressed::Cancel},
    {"CustomKeyCapture", "DialogCustomKeySetting", Device::Mouse,
     [] { return open<DialogCustomKeySetting>(); }, Pressed::None, Pressed::None},
    {"YesNoQuestion", "DialogMessageBox", Device::Keyboard,
     [] { return open<DialogMessageBox>("ApplicationExitCheck", "Yes", "No"); }, Pressed::Ok,
     Pressed::Cancel},
    // OK alone: Escape has no button to press.
    {"Message", "DialogMessageBox", Device::Keyboard,
     [] { return open<DialogMessageBox>("FailedToAccessFile", "OK", ""); }, Pressed::Ok,
     Pressed::None},
};

// Makes one instance of both parameterized tests per row, with names such as
// Table/EveryDialog.SigtermEndsItAsCancelAndTheProgramQuits/FirmwareNotice.
INSTANTIATE_TEST_SUITE_P(Table, EveryDialog, ::testing::ValuesIn(kEveryDialog), caseName);

// A dialog class added to the program joins the table, or this fails.
TEST(EveryDialogTable, HoldsEveryDialogClassOfTheProgram) {
    // A set, because a class may have several rows: DialogMessageBox stands in the table twice, as
    // YesNoQuestion and as Message, and counts once.
    std::set<std::string> classes;
    for (const KeyCase& c : kEveryDialog) {
        classes.insert(c.className);
    }
    // Equality fails in both directions: for a class without a row and for a row whose class is no
    // longer found.
    EXPECT_EQ(classes, kalvero::test::dialogClassesIn({"q2app"}));
}

// The capture shows the keys it took.
TEST_F(Q2DialogTest, TheCustomKeyCaptureShowsReturnAndEscapeAsKeys) {
    connectMouse();
    DialogCustomKeySetting dialog;
    std::vector<QString> shown;
    const int code = runWhileUp(dialog, [&] {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            // Clicking the field before each key puts the focus there, so the key reaches the
            // capture and not another control.
            EXPECT_TRUE(kalvero::test::input::click(*dialog.textCustomKey));
            kalvero::test::input::key(*dialog.window(), key);
            // Noted after each key, so Return's text is kept before Escape changes the field.
            shown.push_back(dialog.textCustomKey->text());
        }
        // Escape was taken as a key, so the run needs a real click on Cancel to end, which gives
        // code 0.
        EXPECT_TRUE(kalvero::test::input::click(*dialog.cancelButton));
    });
    EXPECT_EQ(code, 0);
    // Stops here if the callback did not get through both keys, since the lines below index the
    // vector.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].contains("Enter")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains("Esc")) << shown[1].toStdString();
}

}  // namespace
}  // namespace kalvero::q2::test
