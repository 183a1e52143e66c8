/*
 * Drives the macro editor through its buttons, menu and list and compares the macro's 16-bit words
 * with what each action must leave behind. The fixture builds a manager from event text such as
 * "A+ 15ms A-". The event editor opens inside a command, so its answer is queued on a timer before
 * that command is called. The recording tests replace the editor's clock with a local variable,
 * which makes pauses exact however long the test takes. Two tests load and save through a
 * simulated keyboard and look at the pages it received.
 */
#include <QTest>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTEditMode.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Controls/ZTTableView.h"
#include "CommonSource/Device/SimKeyboard.h"
#include "CommonSource/Utility/MacroWords.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ModalSession.h"
#include "q3app/Dialog/DialogMacroEditor.h"
#include "q3app/Dialog/DialogMacroEditorEvent.h"
#include "q3app/Dialog/DialogTestSupport.h"
#include "q3app/Dialog/MacroParamManager.h"
#include "support/XKeyCodes.h"

#include <QAction>
#include <QMenu>

namespace kalvero::test {
namespace {

class DialogMacroEditorTest : public DialogTest {
  protected:
    // The default index matches the one the editors here are opened with. A test that keeps the
    // shared pointer can read back what the editor saved.
    std::shared_ptr<MacroParamManager> managerWith(const std::string& events, int index = 1) {
        auto manager = std::make_shared<MacroParamManager>(8, 48);
        manager->setMacro(index, macro(events));
        return manager;
    }

    // Answers the event editor the next command opens, once it is up.
    static void answerEventEditor(DialogMacroEditor& editor,
                                  std::function<void(DialogMacroEditorEvent&)> answer) {
        // The timer has to be queued before the command, because it fires in the event loop that
        // runs while the event editor is up. The callback is copied into the lambda, but the
        // editor is held by reference and must still exist when the timer fires.
        QTimer::singleShot(0, [&editor, answer] {
            // A failed ASSERT returns from this lambda only, so on a timeout the answer is skipped
            // and no null event editor is dereferenced.
            ASSERT_TRUE(pumpUntil(
                [&editor] {
                    return editor.eventEditor() != nullptr &&
                           QApplication::activeWindow() == editor.eventEditor()->window();
                },
                kDialogWait, Rounds::WithInput));
            answer(*editor.eventEditor());
        });
    }
};

// A key takes three slots of the 48 (press, delay, release), a wait takes one. With 45 events 48 -
// 45 = 3 slots are free and the key item is on; with 46 only two are left and it goes off. At 48
// the wait item still reads enabled, and it is the add item that is off.
TEST_F(DialogMacroEditorTest, MenuKeepsInsertionsInsideTheSlots) {
    const struct {
        int events;
        bool add, addKey, addWait;
    } cases[] = {{44, true, true, true},
                 {45, true, true, true},
                 {46, true, false, true},
                 {47, true, false, true},
                 {48, false, false, true}};
    for (const auto& c : cases) {
        auto manager = managerWith("");
        // Zero words count as unused slots, so the end row follows the last non-zero word and not
        // the array's size.
        manager->getMacro(1)->macroArray.assign(48, 0);
        for (int i = 0; i < c.events; ++i) {
            manager->getMacro(1)->macroArray[i] = static_cast<std::uint16_t>(0xA001 + i);
        }
        DialogMacroEditor editor(manager, 1);
        EXPECT_EQ(editor.selectedRow(), c.events);  // opens on the end row
        editor.menuWillOpen();
        EXPECT_EQ(editor.addMenuItem->isEnabled(), c.add) << c.events;
        EXPECT_EQ(editor.addEventMenuItem->isEnabled(), c.addKey) << c.events;
        EXPECT_EQ(editor.addWaitMenuItem->isEnabled(), c.addWait) << c.events;
        // The end row holds no event, so there is nothing to edit or delete while it is the only
        // row selected.
        EXPECT_FALSE(editor.editMenuItem->isEnabled());
        EXPECT_FALSE(editor.deleteMenuItem->isEnabled());
    }

    DialogMacroEditor keys(managerWith("A+ 15ms A- B+ B-"), 1);
    // Rows 0 and 2 are A+ and A-. Keys can be deleted but not edited, so Edit stays off until a
    // delay joins the selection.
    keys.selectRow(0);
    keys.selectRow(2, true);
    keys.menuWillOpen();
    EXPECT_FALSE(keys.editMenuItem->isEnabled());
    EXPECT_TRUE(keys.deleteMenuItem->isEnabled());
    // The second argument adds the row to the selection. The 15ms in row 1 is enough to turn Edit
    // on, even with two keys selected beside it.
    keys.selectRow(1, true);
    keys.menuWillOpen();
    EXPECT_TRUE(keys.editMenuItem->isEnabled());
}

TEST_F(DialogMacroEditorTest, AddingAKeyAtTheEndRowFillsTheLastThreeSlots) {
    auto manager = managerWith("");
    for (int i = 0; i < 45; ++i) {
        manager->getMacro(1)->macroArray[i] = 0xA00A;
    }
    DialogMacroEditor editor(manager, 1);
    answerEventEditor(editor, [](DialogMacroEditorEvent& event) {
        // OK stays off until a key has been picked from the menu.
        EXPECT_FALSE(event.okButton->isEnabled());
        event.clickKeyMenuItem(0x05);
        event.pushOK();
    });
    editor.addKeyEvent();
    const auto& filled = editor.editmacro().macroArray;
    // A press is the bare key code, a release is the code with 0x2000 added, and a delay is 0xA000
    // plus the milliseconds, here 0xA000 + 15.
    EXPECT_EQ(filled[45], 0x0005);
    EXPECT_EQ(filled[46], 0xA00F);
    EXPECT_EQ(filled[47], 0x2005);
    EXPECT_EQ(editor.selectedRow(), 48);  // still the end row
    EXPECT_EQ(editor.eventRestCount->text(), QString("0 events left"));

    // A consumer key goes in as a media press and release.
    DialogMacroEditor media(managerWith("A+ A-"), 1);
    // New events go in before the selected row. Three words inserted at row 1 push A- to row 4,
    // and the selection moves along with it.
    media.selectRow(1);
    answerEventEditor(media, [](DialogMacroEditorEvent& event) {
        event.clickKeyMenuItem(0xC0E9);
        event.pushOK();
    });
    media.addKeyEvent();
    EXPECT_EQ(events(media.editmacro()), words("A+ #+E9 15ms #-E9 A-"));
    EXPECT_EQ(media.selectedRow(), 4);
}

TEST_F(DialogMacroEditorTest, EditSetsEverySelectedDelayAndCancelChangesNothing) {
    DialogMacroEditor editor(managerWith("A+ 15ms A- 20ms B+ B-"), 1);
    // Row 0 is a key and rows 1 and 3 are delays. The edit must change both delays, leave the key
    // alone and keep all three rows selected.
    editor.selectRow(0);
    editor.selectRow(1, true);
    editor.selectRow(3, true);
    answerEventEditor(editor, [](DialogMacroEditorEvent& event) {
        EXPECT_EQ(event.timeEditText->text(), QString("20"));  // the last run's delay
        // Index 1 of the unit popup is seconds and index 0 is milliseconds, so "2" becomes 2s in
        // both rows.
        event.timeUnitPopup->setCurrentIndex(1);
        event.timeEditText->setStringValue("2");
        event.pushOK();
    });
    editor.editEvent();
    EXPECT_EQ(events(editor.editmacro()), words("A+ 2s A- 2s B+ B-"));
    EXPECT_EQ(editor.selectedRows(), (std::vector<int>{0, 1, 3}));

    answerEventEditor(editor, [](DialogMacroEditorEvent& event) {
        event.timeEditText->setStringValue("500");
        event.pushCancel();
    });
    editor.editEvent();
    EXPECT_EQ(events(editor.editmacro()), words("A+ 2s A- 2s B+ B-"));

    // A double click on a delay edits it; on a key it opens nothing.
    editor.selectRow(3);
    answerEventEditor(editor, [](DialogMacroEditorEvent& event) {
        EXPECT_EQ(event.timeEditText->text(), QString("2"));
        EXPECT_EQ(event.timeUnitPopup->currentIndex(), 1);
        event.timeUnitPopup->setCurrentIndex(0);
        event.timeEditText->setStringValue("500");
        event.pushOK();
    });
    editor.listDoubleClicked();
    EXPECT_EQ(events(editor.editmacro()), words("A+ 2s A- 500ms B+ B-"));
    editor.selectRow(0);
    editor.listDoubleClicked();
    EXPECT_EQ(editor.eventEditor(), nullptr);
}

// Removing one half of a key pair removes the other half too, so no press is left without its
// release. Deleting A+ from "A+ 15ms A- B+ B-" also takes A-, while the delay between them stays.
TEST_F(DialogMacroEditorTest, DeletingRowsTakesThePartnersAlong) {
    DialogMacroEditor editor(managerWith("A+ 15ms A- B+ B-"), 1);
    editor.selectRow(0);
    editor.deleteEvent();
    EXPECT_EQ(events(editor.editmacro()), words("15ms B+ B-"));
    EXPECT_EQ(editor.selectedRow(), 0);

    // Backspace in the list deletes; the last event selected leaves the end row.
    editor.selectRow(2);
    QTest::keyClick(editor.macroListView, Qt::Key_Backspace);
    EXPECT_EQ(events(editor.editmacro()), words("15ms"));
    EXPECT_EQ(editor.selectedRow(), 1);
    editor.deleteEvent();  // the end row is never removed
    EXPECT_EQ(events(editor.editmacro()), words("15ms"));
}

// Page 12 holds the macro's name and page 13 its first events. Changing both the name and the
// events must therefore write exactly these two pages.
TEST_F(DialogMacroEditorTest, SaveWritesOnlyChangedPagesAndMarksTheSettings) {
    SimKeyboard sim("Q4HA1E1102");
    AppParam::setDevice(sim.keyboard);
    auto manager = std::make_shared<MacroParamManager>(8, 48);
    manager->loadMacroFromKeyboard(*sim.keyboard);
    DialogMacroEditor editor(manager, 1);

    editor.pushMacroSave();  // nothing changed
    EXPECT_TRUE(sim.writtenPages().empty());
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);

    // The blanks around the name are trimmed on saving, so the manager ends up with "Two".
    editor.nameEditText->setStringValue("  Two  ");
    editor.selectRow(0);
    answerEventEditor(editor, [](DialogMacroEditorEvent& event) {
        event.pushOK();  // 30 ms
    });
    editor.addDelayEvent();
    editor.pushMacroSave();
    EXPECT_EQ(sim.writtenPages(), (std::vector<int>{12, 13}));
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(manager->getMacro(1)->name, "Two");
    // The event editor's untouched default is stored as 0xA000 + 30, which is 0xA01E.
    EXPECT_EQ(sim.romWord(13, 0), 0xA01E);

    // Revert goes back to the saved macro; Cancel keeps it.
    editor.nameEditText->setStringValue("Other");
    editor.deleteEvent();
    editor.pushMacroUndo();
    EXPECT_EQ(editor.nameEditText->text(), QString("Two"));
    EXPECT_EQ(events(editor.editmacro()), words("30ms"));
    const int code = runWhileUp(editor, [&] { editor.pushCancel(); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(events(*manager->getMacro(1)), words("30ms"));
    // The device is a static of AppParam and would otherwise outlast this test's simulated
    // keyboard.
    AppParam::setDevice(nullptr);
}

// One key event for the recorder. The scan code identifies the key, and `repeat` marks an event
// made by auto-repeat.
struct Stroke {
    double at;  // seconds into the recording
    QEvent::Type type;
    unsigned scan;
    bool repeat = false;
};

class MacroRecordingTest : public DialogMacroEditorTest {
  protected:
    // Records the strokes with the radio chosen and stops; the macro recorded.
    MacroParam record(const std::vector<Stroke>& strokes, int radio = 0) {
        // The editor starts with a macro that is not empty, so the check after the first
        // pushCapture shows that recording clears the old events.
        DialogMacroEditor editor(managerWith("A+ A-"), 1);
        double now = 0;
        // The editor reads its time from here. Setting `now` before a stroke fixes the pause
        // recorded ahead of that stroke.
        editor.clock = [&now] { return now; };
        ZTRadioButton* radios[] = {editor.eventDelayNormalRadio, editor.eventDelayFixedRadio,
                                   editor.eventDelayNoRadio};
        editor.pushDelayRadio(radios[radio]);
        runWhileUp(editor, [&] {
            editor.pushCapture();
            EXPECT_TRUE(events(editor.editmacro()).empty());
            EXPECT_FALSE(editor.okButton->isEnabled());
            for (const Stroke& stroke : strokes) {
                now = stroke.at;
                key(stroke.type, 0, stroke.scan, stroke.repeat);
            }
            // pushCapture both starts and stops. If the recording has already ended by itself, a
            // second push would start a new one.
            if (editor.isCapturing()) {
                editor.pushCapture();
            }
            EXPECT_TRUE(editor.okButton->isEnabled());
            editor.pushCancel();
        });
        // Cancel only closes the dialog; the recorded events are still in the editor's working
        // macro and are returned as a copy.
        return editor.editmacro();
    }
};

constexpr auto kDown = QEvent::KeyPress;
constexpr auto kUp = QEvent::KeyRelease;

// Radio 0 keeps the real pause, radio 1 puts 15ms in its place and radio 2 leaves delays out.
TEST_F(MacroRecordingTest, PausesBecomeDelaysByTheRadio) {
    const std::vector<Stroke> tap = {{0, kDown, XKeyCodes::kA}, {0.25, kUp, XKeyCodes::kA}};
    EXPECT_EQ(events(record(tap, 0)), words("A+ 250ms A-"));
    EXPECT_EQ(events(record(tap, 1)), words("A+ 15ms A-"));
    EXPECT_EQ(events(record(tap, 2)), words("A+ A-"));
    // Whole seconds and the remaining milliseconds become separate words, so 2.5 s is recorded as
    // 2s and 500ms.
    EXPECT_EQ(events(record({{0, kDown, XKeyCodes::kA}, {2.5, kUp, XKeyCodes::kA}})),
              words("A+ 2s 500ms A-"));
    // A pause is cut to 30 s, and the 1.2 s beyond that is dropped.
    EXPECT_EQ(events(record({{0, kDown, XKeyCodes::kA}, {31.2, kUp, XKeyCodes::kA}})),
              words("A+ 30s A-"));
    // Half a millisecond is too short to give a delay word.
    EXPECT_EQ(events(record({{0, kDown, XKeyCodes::kA}, {0.0005, kUp, XKeyCodes::kA}})),
              words("A+ A-"));
}

TEST_F(MacroRecordingTest, HeldKeysRepeatsAndModifiers) {
    // Auto-repeat records one press.
    EXPECT_EQ(events(record({{0, kDown, XKeyCodes::kA},
                             {0.05, kDown, XKeyCodes::kA, true},
                             {0.1, kDown, XKeyCodes::kA, true},
                             {0.2, kUp, XKeyCodes::kA}})),
              words("A+ 200ms A-"));
    // Keys still held are released at the end, the last pressed first.
    EXPECT_EQ(events(record({{0, kDown, XKeyCodes::kA}, {0.1, kDown, XKeyCodes::kB}})),
              words("A+ 100ms B+ 15ms B- 15ms A-"));
    // Right Shift is its own key; Fn and Caps Lock record nothing.
    EXPECT_EQ(
        events(record({{0, kDown, XKeyCodes::kRightShift}, {0.1, kUp, XKeyCodes::kRightShift}}, 2)),
        (std::vector<std::uint16_t>{0x00E5, 0x20E5}));
    // Fn has no release here. If it were recorded as held, the end of the recording would add one
    // and the macro would not be empty.
    EXPECT_TRUE(events(record({{0, kDown, XKeyCodes::kFn},
                               {0.1, kDown, XKeyCodes::kCapsLock},
                               {0.2, kUp, XKeyCodes::kCapsLock}}))
                    .empty());
    // Backspace is recorded, not obeyed.
    EXPECT_EQ(
        events(record({{0, kDown, XKeyCodes::kBackspace}, {0.1, kUp, XKeyCodes::kBackspace}}, 2)),
        (std::vector<std::uint16_t>{0x002A, 0x202A}));
}

// With fixed delays the first stroke takes one slot and each later one two, so n strokes fill 2n -
// 1. After 24 strokes 47 slots are used, and the 25th has room for its delay but not for its key.
TEST_F(MacroRecordingTest, TheFortyEighthSlotStopsTheRecordingNormalised) {
    DialogMacroEditor editor(managerWith(""), 1);
    double now = 0;
    editor.clock = [&now] { return now; };
    editor.pushDelayRadio(editor.eventDelayFixedRadio);
    int strokes = 0;
    runWhileUp(editor, [&] {
        editor.pushCapture();
        const unsigned letters[] = {38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46};
        // Each letter is pressed and released before the next one. The bound of 60 ends the loop
        // even if the recording does not stop by itself.
        for (int i = 0; editor.isCapturing() && i < 60; ++i) {
            now += 0.1;
            key(i % 2 == 0 ? kDown : kUp, 0, letters[(i / 2) % 12]);
            ++strokes;
        }
        editor.pushCancel();
    });
    EXPECT_FALSE(editor.isCapturing());
    const MacroParam& recorded = editor.editmacro();
    EXPECT_LE(recorded.getEventRecordsCount(), 48);
    EXPECT_GE(recorded.getEventRecordsCount(), 45);
    // The 15 ms before the 25th stroke took the last slot: it went, the
    // stroke found no room, and the recording ends on the release before it.
    EXPECT_EQ(strokes, 25);
    EXPECT_EQ(MacroParam::eventTypeOf(recorded.macroArray[recorded.getEventRecordsCount() - 1]),
              MacroEventType::up);
}

TEST_F(MacroRecordingTest, KeysOfAnotherWindowAreNotTaken) {
    DialogMacroEditor editor(managerWith(""), 1);
    QWidget other;
    runWhileUp(editor, [&] {
        editor.pushCapture();
        other.show();
        other.activateWindow();
        // Activation goes through the event loop, so the keys must wait until the other window is
        // really the active one.
        pumpUntil([&] { return QApplication::activeWindow() == &other; }, kDialogWait,
                  Rounds::WithInput);
        key(kDown, 0, XKeyCodes::kA);
        key(kUp, 0, XKeyCodes::kA);
        EXPECT_TRUE(events(editor.editmacro()).empty());
        editor.window()->activateWindow();
        pumpUntil([&] { return QApplication::activeWindow() == editor.window(); }, kDialogWait,
                  Rounds::WithInput);
        editor.pushCapture();
        editor.pushOK();
    });
    EXPECT_TRUE(events(editor.editmacro()).empty());
}

// Follows a recording from the key events through OK to the stored pages. The presses and releases
// are 0.1 s apart, and the time before the first press is not recorded.
TEST_F(MacroRecordingTest, RecordedMacroReachesTheKeyboardsStoredPages) {
    SimKeyboard sim("Q4HA1E1102");
    AppParam::setDevice(sim.keyboard);
    auto manager = std::make_shared<MacroParamManager>(8, 48);
    manager->loadMacroFromKeyboard(*sim.keyboard);
    DialogMacroEditor editor(manager, 1);
    double now = 0;
    editor.clock = [&now] { return now; };
    const int code = runWhileUp(editor, [&] {
        editor.pushCapture();
        for (const unsigned letter : {XKeyCodes::kA, XKeyCodes::kB}) {
            now += 0.1;
            key(kDown, 0, letter);
            now += 0.1;
            key(kUp, 0, letter);
        }
        editor.pushCapture();
        editor.nameEditText->setStringValue("ab");
        QTest::mouseClick(editor.okButton, Qt::LeftButton);
    });
    EXPECT_EQ(code, 1);
    // The stored pages are read only after this command, which follows the write made by OK.
    ASSERT_EQ(sim.keyboard->CMD_RegistSetting(), AppError::NoError);
    const auto name = sim.storedRomPage(12);
    // The length of 3 takes in the zero byte after "ab", so the comparison also checks that the
    // name is terminated.
    EXPECT_EQ(std::string(name.begin(), name.begin() + 3), std::string("ab\0", 3));
    const auto expected = words("A+ 100ms A- 100ms B+ 100ms B-");
    // A page holds 16 words with the high byte first. Word 3 is in bytes 6 and 7 of page 13, and
    // word 16 would start page 14.
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const auto page = sim.storedRomPage(13 + static_cast<int>(k / 16));
        EXPECT_EQ(page[(k % 16) * 2] << 8 | page[(k % 16) * 2 + 1], expected[k]) << k;
    }
    AppParam::setDevice(nullptr);
}

}  // namespace
}  // namespace kalvero::test
