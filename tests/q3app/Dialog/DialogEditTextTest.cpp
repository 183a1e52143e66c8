#include <QLabel>
#include <QTest>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTEditMode.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ModalSession.h"
#include "q3app/Dialog/DialogEditText.h"
#include "q3app/Dialog/DialogTestSupport.h"

namespace kalvero::test {
namespace {

using Mode = DialogEditText::EditMode;

class DialogEditTextTest : public DialogTest {};

TEST_F(DialogEditTextTest, FieldTakesOnlyTheModesCharactersUpToItsLimit) {
    const struct {
        Mode mode;
        const char* initial;
        const char* typed;
        const char* shown;
    } cases[] = {
        {Mode::Hex2, "", "dF3", "dF"},  // a third character is refused
        {Mode::Hex2, "", "1G", "1"},    // G is no digit
        {Mode::Hex4, "", "12345", "1234"},
        {Mode::Ascii16, "", "a b\xC3\xA9", "a b"},  // an accented letter is refused
        {Mode::Ascii32, "", "\x7F", ""},            // DEL never reaches a device name
    };
    for (const auto& c : cases) {
        DialogEditText dialog;
        dialog.setDialogEditText("Title", c.initial, c.mode);
        for (const QChar character : QString::fromUtf8(c.typed)) {
            dialog.textEdit->insert(character);  // typed one by one
        }
        EXPECT_EQ(dialog.textEdit->text(), QString::fromUtf8(c.shown)) << c.typed;
    }

    // A paste of two characters, one of them not hexadecimal, is refused whole.
    DialogEditText paste;
    paste.setDialogEditText("Title", "", Mode::Hex2);
    paste.textEdit->insert("1G");
    EXPECT_EQ(paste.textEdit->text(), QString());

    // A stored name longer than the limit is shown; no change may keep it long.
    DialogEditText stored;
    stored.setDialogEditText("Title", "ABCDEFGHIJKLMNOPQRS", Mode::Ascii16);
    EXPECT_EQ(stored.textEdit->text(), QString("ABCDEFGHIJKLMNOPQRS"));
    QTest::keyClick(stored.textEdit, Qt::Key_Backspace);
    EXPECT_EQ(stored.textEdit->text().size(), 19);
}

TEST_F(DialogEditTextTest, OkFollowsTheTextAndTheCaptionMovesTheField) {
    DialogEditText dialog;
    dialog.editTextTitle = "Code";
    const QRect before = dialog.textEdit->geometry();
    dialog.setDialogEditText("Title", "", Mode::Hex2);
    EXPECT_FALSE(dialog.okButton->isEnabled());
    EXPECT_EQ(dialog.textEditLabel->text(), QString("Code"));
    EXPECT_EQ(dialog.textEdit->geometry().left(), before.left() + dialog.textEditLabel->width());
    EXPECT_EQ(dialog.textEdit->geometry().right(), before.right());
    QTest::keyClicks(dialog.textEdit, "a");
    EXPECT_TRUE(dialog.okButton->isEnabled());
    QTest::keyClick(dialog.textEdit, Qt::Key_Backspace);
    EXPECT_FALSE(dialog.okButton->isEnabled());
}

TEST_F(DialogEditTextTest, OkChecksTheRangeAndTrimsBeforeAccepting) {
    const struct {
        Mode mode;
        const char* text;
        int okPresses;  // presses before the run ends
        const char* accepted;
    } accepted[] = {{Mode::Hex2, "DF", 1, "DF"},
                    {Mode::Hex2, "df", 1, "df"},
                    {Mode::Ascii32, " name ", 2, "name"}};
    for (const auto& c : accepted) {
        DialogEditText dialog;
        dialog.setDialogEditText("Title", c.text, c.mode);
        int presses = 0;
        const int code = runWhileUp(dialog, [&] {
            while (dialog.window() != nullptr &&
                   platform::ModalSession::isRunning(*dialog.window()) && presses < 3) {
                ++presses;
                dialog.pushOK();
            }
        });
        EXPECT_EQ(code, 1) << c.text;
        EXPECT_EQ(presses, c.okPresses) << c.text;
        EXPECT_EQ(dialog.editText(), c.accepted);
    }
    EXPECT_TRUE(messages.empty());

    DialogEditText range;
    range.setDialogEditText("Title", "E0", Mode::Hex2);
    const int code = runWhileUp(range, [&] {
        range.pushOK();
        EXPECT_TRUE(platform::ModalSession::isRunning(*range.window()));
        EXPECT_EQ(range.textEdit->text(), QString("E0"));
        range.pushCancel();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(messages, std::vector<std::string>{"MsgInputRange"});
    EXPECT_TRUE(range.editText().empty());
}

TEST_F(DialogEditTextTest, LostKeyboardHidesAtOnceAndEndsOnlyItsOwnRunLater) {
    DialogEditText dialog;
    dialog.setDialogEditText("Title", "name", Mode::Ascii16);
    bool hiddenAtOnce = false;
    bool boxOutlivedTheDelay = false;
    const int code = runWhileUp(dialog, [&] {
        // The unplug notice does not reach it, nor anything it queued; the
        // main window calls it.
        platform::NotificationCenter::defaultCenter().post(
            std::string(AppParam::PLUGINOFF_CLOSE_DIALOG), {});
        EXPECT_TRUE(pumpPastQueue(kDialogWait, Rounds::WithInput));
        EXPECT_TRUE(dialog.window()->isVisible());
        EXPECT_TRUE(platform::ModalSession::isRunning(*dialog.window()));
        dialog.closeAllWindow();
        hiddenAtOnce = dialog.window()->isHidden();
        // The lost-keyboard message comes up over it and must stay.
        QWidget box;
        QTimer::singleShot(0, [&] {
            // Past the dialog's delayed end, whose timer started before this one.
            EXPECT_TRUE(pumpPastTimer(1.0, kDialogWait, Rounds::WithInput));
            boxOutlivedTheDelay = platform::ModalSession::isRunning(box);
            platform::ModalSession::stop(box, 1);
        });
        platform::ModalSession::run(box);
        // Its own run has ended by then; one left going would hold the test.
        if (platform::ModalSession::isRunning(*dialog.window())) {
            ADD_FAILURE() << "the dialog's own run did not end";
            dialog.endModal(0);
        }
    });
    EXPECT_TRUE(hiddenAtOnce);
    EXPECT_TRUE(boxOutlivedTheDelay);
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace kalvero::test
