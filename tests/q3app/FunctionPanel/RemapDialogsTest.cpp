/*
 * Opens the remap panel's dialogs for real, works them while they are modal, and checks the
 * panel's lists and the simulated keyboard's stored bytes afterwards. Opening a dialog blocks
 * until it closes, so withDialog schedules the test's steps on a timer that fires inside the
 * dialog's own event loop. Around the editors the polling counters must show one stop before and
 * one start after. Values reach the stored ROM with CMD_RegistSetting, so the ROM is read after
 * that call.
 */
#include <QApplication>
#include <QDrag>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "CommonSource/Controls/CustomKeyTextField.h"
#include "CommonSource/Controls/ThemedButton.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTEditMode.h"
#include "CommonSource/Controls/ZTSegmentedControl.h"
#include "CommonSource/Controls/ZTTextButton.h"
#include "RemapPanelFixture.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ModalSession.h"
#include "q3app/Dialog/DialogEditText.h"
#include "q3app/Dialog/DialogMacroEditor.h"
#include "q3app/Dialog/DialogShortcutEditor.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "support/QtMainLoop.h"

namespace kalvero::test {
namespace {

constexpr std::uint8_t kGeneralRequest = 0xC0;

class RemapDialogsTest : public RemapPanelTest {
  protected:
    // Runs `whileUp` with the dialog the panel opens next, once its modal run
    // is going; `open` opens it.
    template <class Dialog>
    void withDialog(const std::function<void()>& open,
                    const std::function<void(Dialog&)>& whileUp) {
        // A failed ASSERT inside the timer's lambda leaves just that lambda. The flag lets the
        // outer function notice that the steps never ran.
        bool ran = false;
        // Must be queued before open(), which does not return while the dialog is up. For the same
        // reason the locals captured by reference are still alive when the timer fires.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(pumpUntil(
                [&] {
                    // Gives null while no dialog is open or one of another type is. The steps also
                    // wait for the window and its modal session, since ending a run that has not
                    // begun would have no effect on the later one.
                    auto* dialog = dynamic_cast<Dialog*>(panel->openedDialog.get());
                    return dialog != nullptr && dialog->window() != nullptr &&
                           platform::ModalSession::isRunning(*dialog->window());
                },
                kDialogWait, Rounds::WithInput));
            auto& dialog = dynamic_cast<Dialog&>(*panel->openedDialog);
            whileUp(dialog);
            ran = true;
            // A run the steps did not end would hold the test forever.
            if (!pumpUntil(
                    [&] {
                        return dialog.window() == nullptr ||
                               !platform::ModalSession::isRunning(*dialog.window());
                    },
                    kDialogWait, Rounds::WithInput)) {
                ADD_FAILURE() << "the dialog is still up";
                // Ends the run by force so that open() returns and the remaining tests can go on
                // after the failure.
                dialog.endModal(0);
            }
        });
        open();
        EXPECT_TRUE(ran);
    }

    // Entries keep their usage as decimal text, so 0x10E2 is looked up as \"4322\". Returns -1
    // when no entry matches, which callers check before using the row as an index.
    int rowOf(const PanelRemapController::Entries& entries, std::uint16_t usage) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->usage == std::to_string(usage)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST_F(RemapDialogsTest, PlusAsksForAHexCodeAndCancelAddsNothing) {
    connectKeyboard(kQ4Model);
    withDialog<DialogEditText>([&] { panel->mouseDownButtonView(panel->buttonAdd); },
                               [&](DialogEditText& entry) {
                                   EXPECT_EQ(entry.editMode(), DialogEditText::EditMode::Hex2);
                                   EXPECT_TRUE(main().hasMaskView());
                                   // A single lower-case digit is accepted and comes out as two
                                   // upper-case ones: \"a\" becomes \"0A\".
                                   entry.textEdit->insert("a");
                                   entry.pushOK();
                               });
    EXPECT_EQ(AppParam::KeyMappingOther, std::vector<std::string>{"0A"});
    EXPECT_FALSE(main().hasMaskView());
    EXPECT_EQ(main().pollingStops, 0);  // the text entry talks to no device

    withDialog<DialogEditText>([&] { panel->mouseDownButtonView(panel->buttonAdd); },
                               [&](DialogEditText& entry) {
                                   entry.textEdit->insert("1F");
                                   entry.pushCancel();
                               });
    EXPECT_EQ(AppParam::KeyMappingOther, std::vector<std::string>{"0A"});
}

TEST_F(RemapDialogsTest, ShortcutSetThroughThePanelReachesTheStoredRom) {
    KeyboardEntryQ3& q4 = connectKeyboard(kQ4Model);
    // The flag is raised after the keyboard was connected, so the entries and then the list have
    // to be loaded again before the shortcut rows can be found.
    q4.keyboardSupport_ShortcutKey = true;
    panel->LoadKeyMapData();
    panel->remapFunctionList->reloadData();
    const int row = rowOf(panel->functionEntry, 0x10E2);  // Shortcut3
    ASSERT_GE(row, 0);
    panel->remapFunctionList->selectRow(row);
    ASSERT_TRUE(panel->buttonShortcutEdit->isEnabled());
    withDialog<DialogShortcutEditor>([&] { panel->buttonShortcutEdit->click(); },
                                     [&](DialogShortcutEditor& editor) {
                                         // Tags count from zero, so Shortcut3 has tag 2.
                                         EXPECT_EQ(editor.Tag, 2);
                                         EXPECT_EQ(main().pollingStops, 1);
                                         EXPECT_EQ(main().pollingStarts, 0);
                                         // The click makes the field take keys before any are
                                         // sent. The modifier goes down before B and comes up
                                         // after it, which is what makes the two one chord.
                                         editor.textCustomKey->didClick();
                                         editor.keys().flagsChanged(59, 0x0001);  // left Control
                                         editor.keys().keyDown(11);               // B
                                         editor.keys().keyUp(11);
                                         editor.keys().flagsChanged(59, 0);
                                         editor.pushOK();
                                     });
    EXPECT_EQ(main().pollingStarts, 1);
    // The list shows the chord and keeps the row selected.
    const std::string text = panel->stringShortcutKey(2);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(panel->functionEntry[static_cast<std::size_t>(row)]->keyButtonName.find(text),
              std::string::npos);
    EXPECT_EQ(panel->remapFunctionList->selectedRowIndexes(), std::vector<int>{row});
    // Send stores it on the keyboard.
    ASSERT_EQ(q4.CMD_RegistSetting(), AppError::NoError);
    rig().device()->withModel([](devsim::DeviceModel& model) {
        const auto& rom = dynamic_cast<devsim::KeyboardQ3Model&>(model).storedRom();
        // The ROM is one flat array, so page 45 starts at 45 * 32. Each shortcut has two bytes,
        // placing tag 2 at offset 4: first the modifier bits (0x01, left Control), then the HID
        // usage of the key (0x05, B).
        EXPECT_EQ(rom[45 * 32 + 4], 0x01);
        EXPECT_EQ(rom[45 * 32 + 5], 0x05);
    });
}

TEST_F(RemapDialogsTest, MacroEditorRunsWithPollingStoppedAndTheListsFollowIt) {
    connectKeyboard(kQ4Model);
    panel->remapMacroList->selectRow(7);
    withDialog<DialogMacroEditor>([&] { panel->buttonMacroEdit->click(); },
                                  [&](DialogMacroEditor& editor) {
                                      EXPECT_EQ(editor.Tag, 7);
                                      EXPECT_EQ(main().pollingStops, 1);
                                      // Saving stores the name, and Cancel then ends the run
                                      // without taking it back. Row 7 is shown as M8 because the
                                      // visible numbers start at one.
                                      editor.nameEditText->setStringValue("Paste");
                                      editor.pushMacroSave();
                                      editor.pushCancel();
                                  });
    EXPECT_EQ(main().pollingStarts, 1);
    EXPECT_FALSE(main().hasMaskView());
    EXPECT_EQ(panel->macroEntry[7]->keyButtonName, "M8 Paste");
    EXPECT_EQ(panel->remapMacroList->selectedRowIndexes(), std::vector<int>{7});

    // Unplugging closes it the same way.
    withDialog<DialogMacroEditor>(
        [&] { panel->showDialogMacroSettings(0); },
        [&](DialogMacroEditor& editor) {
            // A notification posted before the editor has registered for it would reach nobody,
            // and the dialog would stay open.
            ASSERT_TRUE(pumpUntil([&] { return editor.isListeningForUnplug(); }, kDialogWait,
                                  Rounds::WithInput));
            platform::NotificationCenter::defaultCenter().post(
                std::string(AppParam::PLUGINOFF_CLOSE_DIALOG), {});
        });
    EXPECT_EQ(main().pollingStarts, 2);
    EXPECT_EQ(panel->macroEntry[7]->keyButtonName, "M8 Paste");
}

TEST_F(RemapDialogsTest, MacroEditButtonOpensNothingWithoutAMacroRow) {
    connectKeyboard(kQ4Model);
    panel->pushButtonMacroEdit();  // no row picked yet
    // Now a row is selected, but its usage is not one the panel accepts as a macro, so the second
    // push must be refused for a different reason than the first.
    panel->remapMacroList->entry[2]->usage = "4296";
    panel->remapMacroIndexSet = {2};
    panel->pushButtonMacroEdit();
    EXPECT_EQ(panel->openedDialog, nullptr);
    EXPECT_EQ(main().pollingStops, 0);
}

// On the Q4: surface 3, "B" dragged onto a key of the picture, macros on, Send.
TEST_F(RemapDialogsTest, RemapOfAKeyOnSurfaceCIsStoredBySend) {
    KeyboardEntryQ3& q4 = connectKeyboard(kQ4Model);
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    QWidget picture;
    picture.resize(1000, 400);
    KeyboardView view(&picture);
    view.setGeometry(0, 0, 1000, 400);
    view.initView();
    int redraws = 0;
    panel->updateKeyboardView = [&redraws] { ++redraws; };

    // "Remap3" is the third of four 60-point segments.
    QTest::mouseClick(panel->keymapDisplaySide, Qt::LeftButton, Qt::NoModifier, QPoint(150, 12));
    EXPECT_EQ(AppParam::keymapDispSurface, KeymapSurface::C_Surface);
    EXPECT_EQ(redraws, 1);

    const int b = rowOf(panel->basicEntry, 0x05);
    ASSERT_GE(b, 0);
    // The drag is built but never started, which avoids a blocking drag loop. Its MIME data goes
    // straight to the view, and since the drag owns that data it has to outlive the drop.
    std::unique_ptr<QDrag> drag = panel->remapBasicList->makeDrag({b});
    const auto key = std::find_if(q4.keytopList.begin(), q4.keytopList.end(),
                                  [](const KeytopEntryQ3& k) { return k.code == 20; });
    ASSERT_NE(key, q4.keytopList.end());
    const auto& f = key->frame.front();
    // Key frames measure y from the bottom edge while Qt measures from the top, so the centre is
    // mirrored in the view's height of 400. A centre at 120 from the bottom is dropped at y = 280.
    view.performDragOperation(
        drag->mimeData(),
        QPointF(f.origin.x + f.size.width / 2, 400 - (f.origin.y + f.size.height / 2)),
        panel->remapBasicList);

    // The click toggles, so it turns macros on only if the switch starts out off.
    ASSERT_FALSE(panel->remapMacroEnableSwitch->isChecked());
    panel->remapMacroEnableSwitch->click();
    ASSERT_EQ(q4.CMD_RegistSetting(), AppError::NoError);
    rig().device()->withModel([](devsim::DeviceModel& model) {
        const auto& rom = dynamic_cast<devsim::KeyboardQ3Model&>(model).storedRom();
        // The chosen surface is stored counting from zero, so the third one is 2.
        EXPECT_EQ(rom[49 * 32], 2);
        // Key 20 is word 19 of the layer: page 147, bytes 6 and 7.
        EXPECT_EQ(rom[147 * 32 + 6], 0x00);
        // Words are stored high byte first. Word 19 starts 38 bytes into the layer, one full page
        // plus 6, so the layer itself begins on page 146.
        EXPECT_EQ(rom[147 * 32 + 7], 0x05);
        EXPECT_EQ(rom[7 * 32], 1);
    });
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
}

}  // namespace
}  // namespace kalvero::test
