/*
 * Drives the shortcut editor with simulated clicks and key events over a simulated keyboard, then
 * checks what it shows and what reaches the keyboard's ROM. A slot's chord is a byte pair on page
 * 45: a modifier mask, then a key usage. Most tests go through edit(), which loads the slot into
 * the editor, clears the write log and runs the dialog modally while a lambda plays the keys. The
 * lambda has to end the dialog itself, by OK, Cancel or the unplug notice, because edit() returns
 * only once the modal run is over.
 */
#include <QTest>

#include "CommonSource/Controls/CustomKeyTextField.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Device/SimKeyboard.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ModalSession.h"
#include "q3app/Dialog/DialogShortcutEditor.h"
#include "q3app/Dialog/DialogTestSupport.h"
#include "support/XKeyCodes.h"

namespace kalvero::test {
namespace {

// Builds the expected chord text from the app's own key names. The lookup result is dereferenced
// unchecked, so pass only codes that have a name.
QString names(std::initializer_list<int> codes) {
    QStringList list;
    for (const int code : codes) {
        list << QString::fromStdString(*AppUtil::getKeyName(code, false));
    }
    return list.join(" + ");
}

class DialogShortcutEditorTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        AppParam::setDevice(sim.keyboard);
    }
    void TearDown() override {
        // Detach the keyboard while the fixture still owns it, so that AppParam is not left
        // holding a device whose simulator is gone.
        AppParam::setDevice(nullptr);
        DialogTest::TearDown();
    }

    // Each slot takes two bytes, so slot 3 lands in bytes 6 and 7.
    void setSlot(int slot, int modifiers, int usage) {
        sim.keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 45, 2 * slot, modifiers);
        sim.keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 45, 2 * slot + 1, usage);
    }

    // Opens the editor for `slot` as the remap panel does and runs `keys`
    // with it up; returns the run's code.
    int edit(DialogShortcutEditor& editor, int slot, const std::function<void()>& keys) {
        // The preset loads the slot that Tag selects, so Tag has to be set first.
        editor.Tag = slot;
        editor.presetFromKeyboard(*sim.keyboard);
        // Cleared last, so that writtenPages() reports only what the run itself writes.
        sim.clearLog();
        return runWhileUp(editor, keys);
    }

    SimKeyboard sim{"Q4HA1E1102"};
};

TEST_F(DialogShortcutEditorTest, OpensOnTheSlotsChordAndListsItInBrackets) {
    setSlot(3, 0x03, 0x04);
    DialogShortcutEditor editor;
    editor.Tag = 3;
    editor.presetFromKeyboard(*sim.keyboard);
    // Mask 0x03 is 0x01 (left Ctrl, code 59) plus 0x02 (left Shift, code 56), and usage 0x04 is A,
    // code 0. Modifiers come before the key.
    const QString chord = names({59, 56, 0});
    EXPECT_EQ(editor.textCustomKey->text(), chord);
    EXPECT_TRUE(editor.okButton->isEnabled());
    EXPECT_EQ(DialogShortcutEditor::stringShortcutKey(*sim.keyboard, 3),
              "(" + chord.toStdString() + ")");

    // Slot 4 was not set, so it has to show the prompt, keep OK disabled and give an empty string
    // rather than empty brackets.
    DialogShortcutEditor empty;
    empty.Tag = 4;
    empty.presetFromKeyboard(*sim.keyboard);
    EXPECT_EQ(empty.textCustomKey->text(), QString("Click here, then press the keys"));
    EXPECT_FALSE(empty.okButton->isEnabled());
    EXPECT_EQ(DialogShortcutEditor::stringShortcutKey(*sim.keyboard, 4), "");
}

TEST_F(DialogShortcutEditorTest, CapturesChordsFromThePhysicalKeys) {
    // Each case plays raw presses and releases and gives the two bytes expected in the slot.
    // Modifier bits add up, as in 0x01 + 0x02 + 0x04 = 0x07 for left Ctrl, Shift and Alt; a chord
    // of modifiers alone has usage 0.
    const struct {
        const char* name;
        std::vector<std::pair<QEvent::Type, unsigned>> keys;
        int modifiers;
        int usage;
    } cases[] = {
        {"left Command alone",
         {{QEvent::KeyPress, XKeyCodes::kLeftMeta}, {QEvent::KeyRelease, XKeyCodes::kLeftMeta}},
         0x08,
         0},
        {"a fourth modifier is not added",
         {{QEvent::KeyPress, XKeyCodes::kLeftCtrl},
          {QEvent::KeyPress, XKeyCodes::kLeftShift},
          {QEvent::KeyPress, XKeyCodes::kLeftAlt},
          {QEvent::KeyPress, XKeyCodes::kRightCtrl},
          {QEvent::KeyRelease, XKeyCodes::kRightCtrl},
          {QEvent::KeyRelease, XKeyCodes::kLeftAlt},
          {QEvent::KeyRelease, XKeyCodes::kLeftShift},
          {QEvent::KeyRelease, XKeyCodes::kLeftCtrl}},
         0x07,
         0},
        {"A released before B leaves the chord",
         {{QEvent::KeyPress, XKeyCodes::kLeftCtrl},
          {QEvent::KeyPress, XKeyCodes::kA},
          {QEvent::KeyRelease, XKeyCodes::kA},
          {QEvent::KeyPress, XKeyCodes::kB},
          {QEvent::KeyRelease, XKeyCodes::kB},
          {QEvent::KeyRelease, XKeyCodes::kLeftCtrl}},
         0x01,
         0x05},
        {"right Shift is its own modifier",
         {{QEvent::KeyPress, XKeyCodes::kRightShift},
          {QEvent::KeyPress, XKeyCodes::kA},
          {QEvent::KeyRelease, XKeyCodes::kA},
          {QEvent::KeyRelease, XKeyCodes::kRightShift}},
         0x20,
         0x04},
        {"Fn and the application key never join",
         {{QEvent::KeyPress, XKeyCodes::kFn},
          {QEvent::KeyPress, XKeyCodes::kCompose},
          {QEvent::KeyRelease, XKeyCodes::kCompose},
          {QEvent::KeyPress, XKeyCodes::kB},
          {QEvent::KeyRelease, XKeyCodes::kB}},
         0x00,
         0x05},
        {"Caps Lock ends the capture as the key",
         {{QEvent::KeyPress, XKeyCodes::kLeftCtrl},
          {QEvent::KeyPress, XKeyCodes::kCapsLock},
          {QEvent::KeyRelease, XKeyCodes::kCapsLock},
          {QEvent::KeyRelease, XKeyCodes::kLeftCtrl}},
         0x01,
         0x39},
        {"Escape is a key, not an answer",
         {{QEvent::KeyPress, XKeyCodes::kEscape}, {QEvent::KeyRelease, XKeyCodes::kEscape}},
         0x00,
         0x29},
        {"Return is a key, not an answer",
         {{QEvent::KeyPress, XKeyCodes::kReturn}, {QEvent::KeyRelease, XKeyCodes::kReturn}},
         0x00,
         0x28},
    };
    for (const auto& c : cases) {
        // Blank the slot in the map and write the page out, so that a chord left by the previous
        // case cannot pass for this one's result.
        setSlot(2, 0, 0);
        sim.keyboard->_CMD_WriteWithUpdateROM(45);
        DialogShortcutEditor editor;
        bool stillUp = false;
        const int code = edit(editor, 2, [&] {
            QTest::mouseClick(editor.textCustomKey, Qt::LeftButton);
            for (const auto& [type, scan] : c.keys) {
                // The Qt key is 0, which leaves the editor only the scan code to identify the key
                // by.
                key(type, 0, scan);
            }
            // Sampled before OK, since the run ends there. It shows that keys such as Escape and
            // Return were captured without closing the dialog.
            stillUp = platform::ModalSession::isRunning(*editor.window());
            editor.pushOK();
        });
        EXPECT_TRUE(stillUp) << c.name;
        EXPECT_EQ(code, 1) << c.name;
        // Slot 2 occupies bytes 2 * 2 = 4 and 5.
        const auto page = sim.romPage(45);
        EXPECT_EQ(page[4], c.modifiers) << c.name;
        EXPECT_EQ(page[5], c.usage) << c.name;
    }
}

TEST_F(DialogShortcutEditorTest, OkWritesTheSlotAndMarksTheSettings) {
    DialogShortcutEditor editor;
    const int code = edit(editor, 2, [&] {
        QTest::mouseClick(editor.textCustomKey, Qt::LeftButton);
        // The click starts a new capture, and OK stays disabled until a chord is complete, which
        // here means after both keys are released.
        EXPECT_FALSE(editor.okButton->isEnabled());
        key(QEvent::KeyPress, 0, XKeyCodes::kLeftCtrl);
        key(QEvent::KeyPress, 0, XKeyCodes::kB);
        EXPECT_FALSE(editor.okButton->isEnabled());  // still capturing
        key(QEvent::KeyRelease, 0, XKeyCodes::kB);
        key(QEvent::KeyRelease, 0, XKeyCodes::kLeftCtrl);
        EXPECT_EQ(editor.textCustomKey->text(), names({59, 11}));
        EXPECT_TRUE(editor.okButton->isEnabled());
        QTest::mouseClick(editor.okButton, Qt::LeftButton);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(sim.writtenPages(), std::vector<int>{45});
    EXPECT_EQ(sim.romPage(45)[4], 0x01);
    EXPECT_EQ(sim.romPage(45)[5], 0x05);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
}

TEST_F(DialogShortcutEditorTest, AFailedWriteIsLoggedAndMarksNothing) {
    DialogShortcutEditor editor;
    // The run returns 1 even when the write fails, so the printed error and the unset flag are
    // what reveal the failure.
    testing::internal::CaptureStdout();
    const int code = edit(editor, 1, [&] {
        QTest::mouseClick(editor.textCustomKey, Qt::LeftButton);
        key(QEvent::KeyPress, 0, XKeyCodes::kA);
        key(QEvent::KeyRelease, 0, XKeyCodes::kA);
        // Armed after the capture and just before OK, so that the fault meets the write and not
        // the preset.
        sim.addFault(devsim::FaultKind::WriteError, 20);
        editor.pushOK();
    });
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_NE(log.find("Error: send_KeyboardParam"), std::string::npos) << log;
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

TEST_F(DialogShortcutEditorTest, UnplugEndsWithZeroAndWritesNothing) {
    DialogShortcutEditor editor;
    const int code = edit(editor, 1, [&] {
        QTest::mouseClick(editor.textCustomKey, Qt::LeftButton);
        // A is left pressed on purpose: the notice arrives in the middle of a capture, and the
        // unfinished chord must not be written.
        key(QEvent::KeyPress, 0, XKeyCodes::kA);
        platform::NotificationCenter::defaultCenter().post(
            std::string(AppParam::PLUGINOFF_CLOSE_DIALOG), {});
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sim.writtenPages().empty());
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

TEST_F(DialogShortcutEditorTest, KeysOfAnotherWindowOrBeforeTheClickAreNotTaken) {
    DialogShortcutEditor editor;
    QWidget other;
    const int code = edit(editor, 1, [&] {
        key(QEvent::KeyPress, 0, XKeyCodes::kA);  // before the click
        key(QEvent::KeyRelease, 0, XKeyCodes::kA);
        // Having the editor's window active is not enough; keys count only after the click on the
        // field.
        EXPECT_TRUE(editor.customKeyCodeList.empty());
        QTest::mouseClick(editor.textCustomKey, Qt::LeftButton);
        other.show();
        other.activateWindow();
        // key() sends to whatever has the focus or is active at that moment, so B must wait until
        // the other window has really taken over, or it would go to the editor.
        pumpUntil([&] { return QApplication::activeWindow() == &other; }, kDialogWait,
                  Rounds::WithInput);
        key(QEvent::KeyPress, 0, XKeyCodes::kB);
        key(QEvent::KeyRelease, 0, XKeyCodes::kB);
        EXPECT_TRUE(editor.customKeyCodeList.empty());
        editor.pushCancel();
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace kalvero::test
