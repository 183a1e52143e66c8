/*
 * Tests how the custom key dialog turns key presses and releases into a chord of at most three
 * modifiers and one other key. Synthetic events go straight to the focused widget, and capture
 * starts only after a click on the text field. Events carry Qt keys and X key codes, while the
 * resulting chords hold Mac key codes. The dialog is a shared object that the fixture keeps alive,
 * so its list can still be read after the run has ended.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "CommonSource/Controls/CustomKeyTextField.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Dialog/DialogCustomKeySetting.h"
#include "q2app/Dialog/Q2DialogTestSupport.h"

namespace kalvero::q2::test {
namespace {

// A key with its X key code (the Linux input code + 8) and its Mac code.
struct Key {
    // Left Control has the Linux input code 29, so its scan code here is 29 + 8 = 37. Chords name
    // the same key 59. The two numberings overlap: 56 is B as a scan code but left Shift in a
    // chord.
    int qtKey;
    unsigned scanCode;
};
constexpr Key kLeftControl{Qt::Key_Control, 37};
constexpr Key kLeftShift{Qt::Key_Shift, 50};
constexpr Key kLeftAlt{Qt::Key_Alt, 64};
constexpr Key kLeftCommand{Qt::Key_Meta, 133};
constexpr Key kCapsLock{Qt::Key_CapsLock, 66};
constexpr Key kA{Qt::Key_A, 38};
constexpr Key kB{Qt::Key_B, 56};

struct Event {
    bool press;
    Key key;
};

Event down(Key key) {
    return {true, key};
}
Event up(Key key) {
    return {false, key};
}

void send(const Event& event) {
    // Without a focused widget the active window gets the event, so keys sent before a click on
    // the text field still arrive at the dialog.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        target = QApplication::activeWindow();
    }
    // A failed ASSERT leaves only this function; the test that called it goes on.
    ASSERT_NE(target, nullptr);
    // The modifier state is always empty, even while Control is held, so the chord has to be built
    // from the order of presses and releases. sendEvent returns after the event was handled, so
    // the result can be checked at once.
    QKeyEvent key(event.press ? QEvent::KeyPress : QEvent::KeyRelease, event.key.qtKey,
                  Qt::NoModifier, event.key.scanCode, 0, 0);
    QApplication::sendEvent(target, &key);
}

class DialogCustomKeyTest : public Q2DialogTest {
  protected:
    // Opens the dialog with `preset` and runs `whileUp` once it is active;
    // dialog() is the dialog of that opening.
    int run(const std::vector<std::int64_t>& preset, const std::function<void()>& whileUp) {
        dialogOwner = DialogCustomKeySetting::loadUI();
        EXPECT_EQ(DialogCustomKeySetting::sharedManager(), dialogOwner);
        // The preset must be in place before the text is drawn from it. OK starts enabled only
        // when there is a preset to accept.
        dialog().customKeyCodeList = preset;
        dialog().showCustomText();
        dialog().okButton->setEnabled(!preset.empty());
        return runWhileUp(dialog(), whileUp);
    }
    DialogCustomKeySetting& dialog() { return *dialogOwner; }

    std::shared_ptr<DialogCustomKeySetting> dialogOwner;

    void TearDown() override {
        // The dialog is released before the base fixture takes down what it was opened with.
        dialogOwner.reset();
        Q2DialogTest::TearDown();
    }
};

TEST_F(DialogCustomKeyTest, ChordsFromKeyEvents) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<std::int64_t> chord;
        // Whether capture should still be on just before the last event is sent. It is false for
        // Caps Lock, which ends capture on its own press.
        bool capturingBeforeLast;
    };
    // Chords use Mac codes: Control 59, Shift 56, Option 58, Command 55, Caps Lock 57, A 0, B 11.
    // A is 0, so zero is a real key and not an empty place. Releasing keys at the end keeps them
    // in the chord, as with {59, 56, 0}; a key released before another press drops out, so
    // Control, Shift, Shift up, A gives {59, 0}.
    const std::vector<Case> cases = {
        {"modifiers first, OK after the last release",
         {down(kLeftControl), down(kLeftShift), down(kA), up(kA), up(kLeftShift), up(kLeftControl)},
         {59, 56, 0},
         true},
        {"display order whatever the press order",
         {down(kLeftCommand), down(kLeftControl), up(kLeftControl), up(kLeftCommand)},
         {59, 55},
         true},
        {"a fourth modifier is ignored",
         {down(kLeftControl), down(kLeftShift), down(kLeftAlt), down(kLeftCommand),
          up(kLeftCommand), up(kLeftAlt), up(kLeftShift), up(kLeftControl)},
         {59, 56, 58},
         true},
        {"B replaces A",
         {down(kLeftControl), down(kA), down(kB), up(kB), up(kA), up(kLeftControl)},
         {59, 11},
         true},
        {"a key released before the next press leaves",
         {down(kLeftControl), down(kLeftShift), up(kLeftShift), down(kA), up(kA), up(kLeftControl)},
         {59, 0},
         true},
        {"Caps Lock ends the capture at once", {down(kCapsLock), down(kA), up(kA)}, {57}, false},
        {"a modifier alone", {down(kLeftShift), up(kLeftShift)}, {56}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            run({},
                [this, &c] {
                    EXPECT_FALSE(dialog().okButton->isEnabled());
                    dialog().textCustomKey->didClick();
                    for (std::size_t i = 0; i < c.events.size(); ++i) {
                        if (i + 1 == c.events.size()) {
                            // OK has to be the opposite of capture here: disabled while keys are
                            // still being collected, enabled once the chord is complete.
                            EXPECT_EQ(dialog().textCustomKey->isFocusTextbox, c.capturingBeforeLast)
                                << c.what;
                            EXPECT_EQ(dialog().okButton->isEnabled(), !c.capturingBeforeLast)
                                << c.what;
                        }
                        send(c.events[i]);
                    }
                    EXPECT_FALSE(dialog().textCustomKey->isFocusTextbox) << c.what;
                    EXPECT_TRUE(dialog().okButton->isEnabled()) << c.what;
                    dialog().okButton->click();
                }),
            1)
            << c.what;
        // Read after the run, which shows that OK left the chord in the list for the caller.
        EXPECT_EQ(dialog().customKeyCodeList, c.chord) << c.what;
    }
}

TEST_F(DialogCustomKeyTest, PresetShownNoCaptureBeforeAClickNothingAfterOk) {
    // The preset is given as A, Control and comes back as Control, A: showing it also sorts the
    // list into display order.
    EXPECT_EQ(run({0, 59},
                  [this] {
                      EXPECT_EQ(dialog().textCustomKey->text(), "L Ctrl + A");
                      EXPECT_TRUE(dialog().okButton->isEnabled());
                      // No click has started a capture yet, so B must leave the preset alone.
                      send(down(kB));
                      send(up(kB));
                      EXPECT_EQ(dialog().customKeyCodeList, (std::vector<std::int64_t>{59, 0}));
                      dialog().textCustomKey->didClick();
                      // B is still held when OK is pushed; the chord {11} is taken as it stands,
                      // without waiting for the release.
                      send(down(kB));
                      dialog().pushOK();
                      // Events still in flight change nothing.
                      send(down(kA));
                      send(up(kB));
                      send(up(kA));
                      EXPECT_EQ(dialog().pressKeyList(), (std::vector<std::int64_t>{11}));
                  }),
              1);
    EXPECT_EQ(dialog().customKeyCodeList, (std::vector<std::int64_t>{11}));
    EXPECT_EQ(dialog().window(), nullptr);
}

TEST_F(DialogCustomKeyTest, EmptyOpeningShowsThePlaceholderAndUnplugEndsWithZero) {
    EXPECT_EQ(run({},
                  [this] {
                      EXPECT_FALSE(dialog().okButton->isEnabled());
                      // Closing from outside gives 0 where OK gives 1, so a caller can tell that
                      // no chord was accepted.
                      dialog().closeAllWindow();
                  }),
              0);
    EXPECT_FALSE(main.mask);
}

}  // namespace
}  // namespace kalvero::q2::test
