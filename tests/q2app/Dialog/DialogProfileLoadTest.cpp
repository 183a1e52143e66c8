/*
 * Checks which parts of a stored profile the load dialogs send to the device, and what they report
 * when the file or the device fails. The fixture connects a simulated keyboard, writes two
 * profiles for its model and clears the frame log, so the commands counted later come from the
 * dialog. The ticked parts live in a static map that outlasts a dialog; the fixture resets the
 * keyboard dialog's map before each test, while the mouse test restores its own.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "platform/ui/UiFont.h"
#include "q2app/Controls/MessageBoxPresenter.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTCheckBox.h"
#include "q2app/Dialog/DialogMProfileLoad.h"
#include "q2app/Dialog/DialogProfileLoad.h"
#include "q2app/Dialog/Q2DialogTestSupport.h"
#include "q2app/XML/UserMProfile.h"
#include "q2app/XML/UserProfile.h"

#include <QFontMetricsF>

namespace kalvero::q2::test {
namespace {

// Command bytes that count() looks for among those sent. Loading a profile gives three of each
// while its part is ticked, and none of the first when the keyboard lacks that part.
constexpr std::uint8_t kApcPerKey = 0x21;
constexpr std::uint8_t kLockPerKey = 0x80;

class DialogProfileLoadTest : public Q2DialogTest {
  protected:
    void SetUp() override {
        Q2DialogTest::SetUp();
        // The map is static and would carry one test's choice into the next: the cancel test, for
        // one, leaves KeyLock off.
        DialogProfileLoad::profileLoad = {{ProfileEntry::Apc, true}, {ProfileEntry::KeyLock, true}};
        keyboard = connectKeyboard();
        model = keyboard->profileExt();
        ASSERT_EQ(UserProfile::Write(userFile("first.prf"), model, *keyboard, "one"),
                  AppError::NoError);
        // Sorts before "first", so this profile is row 0 and "first" is row 1 in the tests below.
        ASSERT_EQ(
            UserProfile::Write(userFile("a much longer profile name.prf"), model, *keyboard, ""),
            AppError::NoError);
        // Drops the traffic of the setup, so commands() starts out empty.
        rig.device()->frameLog().clear();
    }
    std::size_t count(std::uint8_t command) {
        const auto sent = commands();
        return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), command));
    }

    std::shared_ptr<KeyboardEntry> keyboard;
    std::string model;
};

TEST_F(DialogProfileLoadTest, OkNeedsARowAndAPart) {
    DialogProfileLoad dialog;
    ASSERT_EQ(dialog.fileNameList,
              (std::vector<std::string>{"a much longer profile name", "first"}));
    EXPECT_EQ(dialog.selectedRow(), -1);
    EXPECT_FALSE(dialog.okButton->isEnabled());
    dialog.selectRow(1);
    EXPECT_EQ(dialog.scrollView->toPlainText(), "one");
    EXPECT_TRUE(dialog.okButton->isEnabled());
    // With both boxes off there is nothing to load and OK is disabled; ticking one of them again
    // is enough to enable it.
    dialog.checkBoxApcButton->click();
    dialog.checkBoxKeyLockButton->click();
    EXPECT_FALSE(dialog.okButton->isEnabled());
    dialog.checkBoxKeyLockButton->click();
    EXPECT_TRUE(dialog.okButton->isEnabled());
    // A double click below the rows does nothing.
    dialog.listboxFileList_MouseDoubleClick(-1);
    // Choosing rows and ticking boxes sends nothing to the keyboard.
    EXPECT_TRUE(commands().empty());
    // The column holds the widest name with five points to spare, besides
    // the cell's own margins.
    const QFontMetricsF metrics(platform::UiFont::system(13));
    const double widest = metrics.horizontalAdvance("a much longer profile name") + 5;
    EXPECT_GE(dialog.listboxFileList->columnWidth(0), widest);
    EXPECT_LE(dialog.listboxFileList->columnWidth(0), widest + 20);
}

TEST_F(DialogProfileLoadTest, ApplySendsTheChosenPartsAndMarksTheChange) {
    DialogProfileLoad dialog;
    EXPECT_EQ(runWhileUp(dialog,
                         [&dialog] {
                             dialog.selectRow(1);
                             dialog.okButton->click();
                         }),
              1);
    EXPECT_EQ(count(kApcPerKey), 3u);
    EXPECT_EQ(count(kLockPerKey), 3u);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(main.updates, 1);
}

TEST_F(DialogProfileLoadTest, CancelRemembersThePartsForTheNextDialog) {
    {
        DialogProfileLoad dialog;
        // Changes the box and then cancels: the choice is expected to be kept although nothing is
        // loaded.
        dialog.checkBoxKeyLockButton->setChecked(false);
        EXPECT_EQ(runWhileUp(dialog, [&dialog] { dialog.cancelButton->click(); }), 0);
    }
    EXPECT_FALSE(DialogProfileLoad::profileLoad[ProfileEntry::KeyLock]);
    DialogProfileLoad next;
    EXPECT_FALSE(next.checkBoxKeyLockButton->isChecked());
    EXPECT_TRUE(next.checkBoxApcButton->isChecked());
}

TEST_F(DialogProfileLoadTest, KeyboardWithoutApcNeverGetsLevels) {
    // Set before the dialog is built, since its box is checked straight after construction.
    keyboard->supportAPC = false;
    DialogProfileLoad dialog;
    EXPECT_FALSE(dialog.checkBoxApcButton->isEnabled());
    EXPECT_FALSE(dialog.checkBoxApcButton->isChecked());
    dialog.selectRow(0);
    // A double click on a row loads it at once, without OK.
    dialog.listboxFileList_MouseDoubleClick(0);
    EXPECT_EQ(count(kApcPerKey), 0u);
    EXPECT_EQ(count(kLockPerKey), 3u);
    // Cancel stores the boxes as they stand, so the unticked one replaces the true that SetUp put
    // into the map.
    dialog.pushCancel();
    EXPECT_FALSE(DialogProfileLoad::profileLoad[ProfileEntry::Apc]);
}

TEST_F(DialogProfileLoadTest, VanishedMemberFailsAndSendsNothing) {
    DialogProfileLoad dialog;
    dialog.selectRow(1);
    // Write adds to an existing profile file, so the old file must go first; otherwise this
    // keyboard's own entry would still be in it. The dialog still lists "first", but the file now
    // holds another model's profile.
    std::filesystem::remove(userFile("first.prf"));
    ASSERT_EQ(UserProfile::Write(userFile("first.prf"), "OTHERMODEL", *keyboard, ""),
              AppError::NoError);
    rig.device()->frameLog().clear();
    dialog.pushOK();
    EXPECT_EQ(messages, (std::vector<std::string>{"FailedToLoadProfile"}));
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

TEST_F(DialogProfileLoadTest, DeviceFailureEndsTheDialogWithTheBoxUp) {
    // Puts the program's own message box in place, so the failure raises a box over the dialog and
    // the run has to end with it open.
    MessageBoxPresenter::install();
    rig.addFault(devsim::FaultKind::WriteError, 50);
    DialogProfileLoad dialog;
    EXPECT_EQ(runWhileUp(dialog,
                         [&dialog] {
                             dialog.selectRow(1);
                             dialog.okButton->click();
                         }),
              0);
    // The failure reaches the main window once, with the location of the keyboard.
    EXPECT_EQ(main.errors,
              (std::vector<std::int32_t>{static_cast<std::int32_t>(kKeyboardLocation)}));
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

TEST_F(DialogProfileLoadTest, MouseDialogAppliesMouseProfiles) {
    auto mouse = connectMouse();
    ASSERT_EQ(UserMProfile::Write(userFile("m.mprf"), mouse->profileExt(), *mouse, "mouse"),
              AppError::NoError);
    DialogMProfileLoad dialog;
    // The two keyboard profiles from SetUp lie in the same folder but are not listed here.
    ASSERT_EQ(dialog.fileNameList, (std::vector<std::string>{"m"}));
    dialog.selectRow(0);
    EXPECT_EQ(dialog.scrollView->toPlainText(), "mouse");
    // Turns off three of the four parts. OK stays enabled because the fourth, SensorLoD, is still
    // ticked.
    for (ZTCheckBox* box :
         {dialog.checkBoxButtonButton, dialog.checkBoxLedButton, dialog.checkBoxSensorDpiButton}) {
        box->click();
    }
    EXPECT_TRUE(dialog.okButton->isEnabled());
    dialog.pushOK();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_FALSE(DialogMProfileLoad::profileLoad[MProfileEntry::LED]);
    // SetUp resets the keyboard dialog's map but not this one, so the test puts all four parts
    // back for whatever runs next.
    DialogMProfileLoad::profileLoad = {{MProfileEntry::Button, true},
                                       {MProfileEntry::LED, true},
                                       {MProfileEntry::SensorDPI, true},
                                       {MProfileEntry::SensorLoD, true}};
}

}  // namespace
}  // namespace kalvero::q2::test
