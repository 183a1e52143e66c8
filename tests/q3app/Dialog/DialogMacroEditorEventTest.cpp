/*
 * Exercises a dialog that has two forms, one for a delay with its unit and one for a key, picked
 * by the event type given to the constructor. A delay meets two limits: the field refuses digits
 * beyond the unit's length, and Return or a change of unit brings the number into range. A key
 * comes from the popup's lists or from key events, and OK stays off until there is one. The tests
 * act inside runWhileUp() or call the handlers directly, then read the choice through the getters.
 */
#include <QMenu>
#include <QTest>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTEditMode.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Utility/KeyMap.h"
#include "platform/core/NotificationCenter.h"
#include "q3app/Dialog/DialogMacroEditorEvent.h"
#include "q3app/Dialog/DialogTestSupport.h"
#include "support/WindowInput.h"

namespace kalvero::test {
namespace {

using EventMode = DialogMacroEditorEvent::EventMode;
using Unit = MacroEventDelayUnit;

class DialogMacroEditorEventTest : public DialogTest {
  protected:
    // Inserts one character at a time, so that each is accepted or refused by itself: "1500" in
    // milliseconds leaves "150".
    static void type(ZTEditMode* field, const QString& text) {
        for (const QChar character : text) {
            field->insert(character);
        }
    }
};

TEST_F(DialogMacroEditorEventTest, DelayFormLimitsTheValueOnReturnAndUnitChange) {
    DialogMacroEditorEvent add(MacroEventType::delay, 30, Unit::ms, EventMode::add);
    EXPECT_EQ(add.timeEditText->text(), QString("30"));
    EXPECT_EQ(add.timeUnitPopup->currentIndex(), 0);
    EXPECT_TRUE(add.keycodePopup->isHidden());
    EXPECT_EQ(runWhileUp(add, [&] { add.pushOK(); }), 1);
    EXPECT_EQ(add.getDelayTime(), 30);
    EXPECT_EQ(add.getDelayUnit(), Unit::ms);

    // In seconds Return pulls the number into 1 to 30, so 45 becomes 30 and 0 becomes 1. In
    // milliseconds a 0 stays as typed and turns OK off instead.
    const struct {
        Unit unit;
        const char* typed;
        const char* afterReturn;
        bool okEnabled;
    } cases[] = {
        {Unit::ms, "1500", "150", true},  // a fourth digit does not fit
        {Unit::ms, "0", "0", false},
        {Unit::sec, "45", "30", true},
        {Unit::sec, "0", "1", true},
    };
    for (const auto& c : cases) {
        DialogMacroEditorEvent edit(MacroEventType::delay, 0, c.unit, EventMode::edit);
        // Empties the field first, or the typed digits would join the initial 0.
        edit.timeEditText->setStringValue("");
        type(edit.timeEditText, c.typed);
        edit.actionTextChange();
        EXPECT_EQ(edit.timeEditText->text(), QString(c.afterReturn)) << c.typed;
        EXPECT_EQ(edit.okButton->isEnabled(), c.okEnabled) << c.typed;
    }

    DialogMacroEditorEvent unit(MacroEventType::delay, 500, Unit::ms, EventMode::edit);
    // A change of unit limits the number but does not convert it: 500 ms becomes 30 s, and going
    // back leaves 30 ms. The field's length follows the unit, two digits for seconds and three for
    // milliseconds.
    unit.timeUnitPopup->setCurrentIndex(1);
    unit.changeTimeUnitPopup();
    EXPECT_EQ(unit.timeEditText->text(), QString("30"));
    EXPECT_EQ(unit.timeEditText->maxChar, 2u);
    unit.timeUnitPopup->setCurrentIndex(0);
    unit.changeTimeUnitPopup();
    EXPECT_EQ(unit.timeEditText->text(), QString("30"));
    EXPECT_EQ(unit.timeEditText->maxChar, 3u);

    // OK without Return hands 45 s on; the macro's delay word limits it.
    DialogMacroEditorEvent unlimited(MacroEventType::delay, 0, Unit::sec, EventMode::edit);
    unlimited.timeEditText->setStringValue("45");
    EXPECT_EQ(runWhileUp(unlimited, [&] { unlimited.pushOK(); }), 1);
    EXPECT_EQ(unlimited.getDelayTime(), 45);
    EXPECT_EQ(unlimited.getDelayUnit(), Unit::sec);
}

// No delay or unit is given, since the key form does not use them; its time field is hidden.
TEST_F(DialogMacroEditorEventTest, KeyFormChoosesFromItsListsOrByPressing) {
    DialogMacroEditorEvent dialog(MacroEventType::down, std::nullopt, std::nullopt, EventMode::add);
    // Stops the test here if there is no menu, because the next line goes through this pointer.
    ASSERT_NE(dialog.keycodePopup->popupMenu(), nullptr);
    const auto lists = dialog.keycodePopup->popupMenu()->actions();
    ASSERT_EQ(lists.size(), 3);
    EXPECT_EQ(lists[0]->text(), QString("Basic"));
    EXPECT_EQ(lists[2]->text(), QString("Multimedia"));
    EXPECT_TRUE(dialog.timeEditText->isHidden());
    const int code = runWhileUp(dialog, [&] {
        EXPECT_FALSE(dialog.okButton->isEnabled());
        // This key code yields no usage, so the selection stays 0 and OK stays off.
        key(QEvent::KeyPress, 0, 472);  // Fn
        EXPECT_EQ(dialog.getSelectKeyUsage(), 0);
        EXPECT_FALSE(dialog.okButton->isEnabled());
        key(QEvent::KeyPress, 0, 38);  // A
        EXPECT_EQ(dialog.getSelectKeyUsage(), 4);
        // The pressed key appears as a fixed title on the popup, with the same label that KeyMap
        // gives for usage 4.
        EXPECT_EQ(dialog.keycodePopup->cell().fixedTitle,
                  QString::fromStdString(KeyMap::usage2text(4)));
        EXPECT_TRUE(dialog.okButton->isEnabled());
        // A consumer key from the Multimedia list.
        QAction* first = lists[2]->menu()->actions().front();
        first->trigger();
        // Consumer usages lie at 0xC000 and above, which keeps them apart from ordinary key usages
        // such as 4.
        EXPECT_GE(dialog.getSelectKeyUsage(), 0xC000);
        dialog.pushOK();
    });
    EXPECT_EQ(code, 1);
}

// The key form takes every key with a label as the event, Return and Escape
// included, so only its buttons end it; the delay form answers Return with
// OK and Escape with Cancel as every dialog does.
TEST_F(DialogMacroEditorEventTest, ReturnAndEscapeAreKeysInTheKeyFormAndAnswersInTheDelayForm) {
    DialogMacroEditorEvent keyForm(MacroEventType::down, std::nullopt, std::nullopt,
                                   EventMode::add);
    std::vector<QString> shown;
    bool stillUp = true;
    const int code = runWhileUp(keyForm, [&] {
        // The title is recorded after each key, so a key that ended the dialog or was ignored
        // would show in the list or in stillUp.
        for (const Qt::Key pressed : {Qt::Key_A, Qt::Key_Return, Qt::Key_Escape}) {
            input::key(*keyForm.window(), pressed);
            shown.push_back(keyForm.keycodePopup->cell().fixedTitle.value_or(QString()));
            stillUp = stillUp && keyForm.window()->isVisible();
        }
        // Escape was taken as a key, so the run has to be ended through the button.
        EXPECT_TRUE(input::click(*keyForm.cancelButton));
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(shown, (std::vector<QString>{"A", "Enter", "Esc"}));

    const struct {
        Qt::Key key;
        int code;
    } answers[] = {{Qt::Key_Return, 1}, {Qt::Key_Escape, 0}};
    // A new dialog for each answer, because either key ends the run.
    for (const auto& answer : answers) {
        DialogMacroEditorEvent delayForm(MacroEventType::delay, 30, Unit::ms, EventMode::add);
        EXPECT_EQ(runWhileUp(delayForm, [&] { input::key(*delayForm.window(), answer.key); }),
                  answer.code)
            << answer.key;
    }
}

TEST_F(DialogMacroEditorEventTest, UnplugEndsWithZero) {
    DialogMacroEditorEvent dialog(MacroEventType::delay, 30, Unit::ms, EventMode::add);
    const int code = runWhileUp(dialog, [] {
        // Posted while the dialog is running. It handles this notice itself, and the unplug ends
        // its run with the same code as Cancel.
        platform::NotificationCenter::defaultCenter().post(
            std::string(AppParam::PLUGINOFF_CLOSE_DIALOG), {});
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace kalvero::test
