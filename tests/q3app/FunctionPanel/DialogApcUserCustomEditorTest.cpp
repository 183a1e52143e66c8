/*
 * Tests the editor for one user level of the actuation settings on a simulated keyboard, by moving
 * its slider and calling its button handlers directly. InitDialogItem chooses the level and loads
 * its stored value, so it comes before any slider move. What a save did is read from the
 * simulator, either as the bytes of pages 4 to 6 or as the list of written pages. The last test
 * opens the dialog through the panel, where it blocks until a timer ends it.
 */
#include <QTest>
#include <QTimer>

#include "ApcPanelRig.h"
#include "CommonSource/Controls/ZTApcUserButton.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "platform/ui/ModalSession.h"
#include "q3app/FunctionPanel/DialogApcUserCustomEditor.h"

namespace kalvero::test {
using namespace kalvero::q3;
namespace {

// The pages are joined in order, so with 32 bytes each, page 4 starts at offset 0, page 5 at 32
// and page 6 at 64.
std::vector<std::uint8_t> pages456(ApcPanelRig& rig) {
    std::vector<std::uint8_t> bytes;
    for (int page = 4; page <= 6; ++page) {
        const auto p = rig.sim.workingPage(page);
        bytes.insert(bytes.end(), p.begin(), p.end());
    }
    return bytes;
}

// The bytes of user level n: page 4 byte 2n, page 5 bytes 2n and 2n+1, page 6
// bytes 2n and 2n+1 (offsets into the three pages laid end to end).
std::vector<std::size_t> bytesOfLevel(int n) {
    // Level 4 gives 8 in page 4, 40 and 41 in page 5, and 72 and 73 in page 6.
    const auto b = static_cast<std::size_t>(2 * n);
    return {b, 32 + b, 32 + b + 1, 64 + b, 64 + b + 1};
}

// The slider counts hundredths of the shown value, and the stored number is split into a high and
// a low byte: 300 is 0x012C, so 0x01 and 0x2C, shown as "3.0". The value 255 needs the whole low
// byte and shows as "2.5".
struct SaveCase {
    int level;
    int slider;
    std::uint8_t high;
    std::uint8_t low;
    const char* shown;
};

TEST(DialogApcUserCustomEditorTest, SaveChangesOnlyTheLevelsActuationBytes) {
    ApcPanelRig rig(kThirdGenModel);
    const SaveCase cases[] = {
        {0, 80, 0x00, 0x50, "0.8"}, {15, 300, 0x01, 0x2C, "3.0"}, {4, 255, 0x00, 0xFF, "2.5"}};
    for (const auto& c : cases) {
        // Dynamic-mode values the Save must keep.
        Q3_ApcUserCustomParam param;
        rig.keyboard->Q3_GetApcUserCustomSetting(c.level, param);
        param.dynamicModeOffDistance = 7;
        param.dynamicModeOnDistance = 9;
        param.dynamicModeContinuousSwitch = true;
        ASSERT_EQ(rig.keyboard->Q3_SetApcUserCustomSetting(c.level, param), AppError::NoError);
        // Taken after the dynamic values were stored, so they are part of what the save must leave
        // alone.
        const auto before = pages456(rig);

        DialogApcUserCustomEditor dialog;
        dialog.panelController = rig.panel.get();
        dialog.InitDialogItem(c.level);
        EXPECT_EQ(dialog.window()->height(), DialogApcUserCustomEditor::kFullHeight / 2);
        dialog.sliderActuationPoint->setValue(c.slider);
        EXPECT_EQ(dialog.labelActuationPointValue->text(), QString(c.shown));
        dialog.pushSave();

        const auto after = pages456(rig);
        const auto level = bytesOfLevel(c.level);
        // Of the level's five offsets only the two in page 5 may change. For level 15 these are 62
        // and 63, the last two bytes of that page.
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (i == level[1]) {
                EXPECT_EQ(after[i], c.high);
            } else if (i == level[2]) {
                EXPECT_EQ(after[i], c.low);
            } else {
                EXPECT_EQ(after[i], before[i]) << "byte " << i << " of level " << c.level;
            }
        }
    }
}

TEST(DialogApcUserCustomEditorTest, UnchangedSaveSendsNothingButMarks) {
    ApcPanelRig rig(kThirdGenModel);
    DialogApcUserCustomEditor dialog;
    dialog.InitDialogItem(3);
    rig.sim.clearLog();
    // Cleared after the dialog has loaded, so that a true value below can only come from the save.
    AppParam::keyboardSettingsChanged = false;
    dialog.pushSave();
    EXPECT_TRUE(rig.writtenPages().empty());
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
}

TEST(DialogApcUserCustomEditorTest, RevertAndCloseDiscardTheSlider) {
    ApcPanelRig rig(kThirdGenModel);
    DialogApcUserCustomEditor dialog;
    dialog.InitDialogItem(2);
    dialog.sliderActuationPoint->setValue(200);
    dialog.pushSave();
    dialog.sliderActuationPoint->setValue(120);
    dialog.pushReset();
    // Reset goes back to the last saved value, 200, and not to the one the dialog was opened with.
    EXPECT_EQ(dialog.sliderActuationPoint->value(), 200);
    EXPECT_EQ(dialog.labelActuationPointValue->text(), QString("2.0"));

    rig.sim.clearLog();
    dialog.sliderActuationPoint->setValue(90);
    // OK closes without saving, so the 90 on the slider is dropped and the level keeps 200.
    dialog.pushOK();
    Q3_ApcUserCustomParam param;
    rig.keyboard->Q3_GetApcUserCustomSetting(2, param);
    EXPECT_EQ(param.actuationPoint, 200);
    EXPECT_TRUE(rig.writtenPages().empty());
}

TEST(DialogApcUserCustomEditorTest, EditOpensNothingWithoutAChosenLevel) {
    ApcPanelRig rig(kThirdGenModel);
    for (auto& control : rig.panel->apcUserControlList) {
        control.button->setChecked(false);
    }
    rig.panel->showDialogApcUserCustomEditor();  // returns at once: no dialog runs
    EXPECT_FALSE(rig.main.hasMaskView());
}

}  // namespace
}  // namespace kalvero::test

namespace kalvero::test {
using namespace kalvero::q3;
namespace {

// A double click opens the editor on the level its first click chose.
TEST(DialogApcUserCustomEditorTest, DoubleClickEditsTheLevelItsFirstClickChose) {
    ApcPanelRig rig(kThirdGenModel);
    Q3_ApcUserCustomParam param;
    rig.keyboard->Q3_GetApcUserCustomSetting(5, param);
    param.actuationPoint = 222;
    ASSERT_EQ(rig.keyboard->Q3_SetApcUserCustomSetting(5, param), AppError::NoError);
    // Stays at -1 if no dialog opens, which no stored value could be mistaken for.
    int shown = -1;
    bool masked = false;
    QTimer watch;
    // The double click does not return while the dialog is open, so the timer looks at it from
    // inside the modal loop. Ending the session here is what lets the test go on.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* window = platform::ModalSession::current()) {
            shown = window->findChild<ZTSlider*>()->value();
            masked = rig.main.hasMaskView();
            platform::ModalSession::stop(*window, 1);
        }
    });
    // It has to run before the clicks, because nothing after them is reached until the dialog has
    // closed.
    watch.start(10);
    auto* button = rig.panel->apcUserControlList[5].button;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QTest::mouseDClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    EXPECT_EQ(shown, 222);
    EXPECT_TRUE(masked);
    EXPECT_FALSE(rig.main.hasMaskView());
}

}  // namespace
}  // namespace kalvero::test
