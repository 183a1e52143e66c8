/*
 * Checks the names the save dialogs propose, refuse and overwrite, and what ends up in the profile
 * files. The fixture connects a simulated keyboard and offers helpers that write a profile for a
 * chosen model and read back the comment of its own. A profile file can hold entries for several
 * models, so most name checks turn on whether the file already has an entry for the connected one.
 * The plain text rules for names, comments and mouse prefixes are tested directly, without a
 * dialog.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <filesystem>

#include "platform/files/ZipArchive.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTCheckBox.h"
#include "q2app/Dialog/DialogMProfileSave.h"
#include "q2app/Dialog/DialogProfileSave.h"
#include "q2app/Dialog/ProfileSaveText.h"
#include "q2app/Dialog/Q2DialogTestSupport.h"
#include "q2app/XML/UserMProfile.h"
#include "q2app/XML/UserProfile.h"

namespace kalvero::q2::test {
namespace {

// Counts the direct entries of a folder, subfolders included, without descending into them.
// Comparing counts shows whether a save left anything behind.
std::size_t filesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

class DialogProfileSaveTest : public Q2DialogTest {
  protected:
    void SetUp() override {
        Q2DialogTest::SetUp();
        keyboard = connectKeyboard();
        model = keyboard->profileExt();
    }
    // Writes an entry for the model ext into the file at path. A failure ends this helper but not
    // the test that called it.
    void profile(const std::string& path, const std::string& ext, const std::string& comment = "") {
        ASSERT_EQ(UserProfile::Write(path, ext, *keyboard, comment), AppError::NoError);
    }
    // Reads the entry of the connected model. A failed read is reported with the path, and the
    // comment then comes from whatever read holds.
    std::string commentOf(const std::string& path) {
        UserProfileFile read;
        EXPECT_EQ(UserProfile::Read(path, model, read), AppError::NoError) << path;
        return read.comment;
    }

    std::shared_ptr<KeyboardEntry> keyboard;
    std::string model;
};

TEST_F(DialogProfileSaveTest, ProposesTheFirstFreeNumberAndSavesUnderIt) {
    profile(userFile("QWNKB_0000.prf"), "OTHERMODEL");
    profile(userFile("QWNKB_0002.prf"), "OTHERMODEL");
    DialogProfileSave dialog;
    // Numbers 0000 and 0002 are taken, so the gap at 0001 is proposed and not 0003. A file counts
    // as taken even if it holds another model's profile.
    EXPECT_EQ(dialog.profileName->text(), "QWNKB_0001");
    // Nothing of this model to overwrite.
    EXPECT_TRUE(dialog.fileNameList.empty());
    EXPECT_FALSE(dialog.checkOverWiteButton->isEnabled());
    EXPECT_EQ(runWhileUp(dialog, [&dialog] { dialog.okButton->click(); }), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(UserProfile::contains(userFile("QWNKB_0001.prf"), model));
    EXPECT_FALSE(main.mask);
}

TEST_F(DialogProfileSaveTest, NamesThatAreNoPlainFileNameAreRefused) {
    DialogProfileSave dialog;
    const std::size_t before = filesIn(user.path());
    // The last name consists of blanks and a tab, so nothing is left of it after trimming.
    for (const QString& name : {QString("a/b"), QString(".."), QString("."), QString("x:y"),
                                QString("../up"), QString(" \t ")}) {
        messages.clear();
        dialog.profileName->setText(name);
        dialog.pushOK();
        EXPECT_EQ(messages, (std::vector<std::string>{"FailedToSaveProfile"}))
            << name.toStdString();
    }
    EXPECT_EQ(filesIn(user.path()), before);
    // "../up" would land outside the folder, where the count above cannot see it.
    EXPECT_FALSE(std::filesystem::exists(user.path() + "/../up.prf"));
}

TEST_F(DialogProfileSaveTest, TrimsNameAndCommentAndEncodesTheComment) {
    DialogProfileSave dialog;
    dialog.profileName->setText(" \tmine\t ");
    // Spaces and tabs are trimmed at both ends but line breaks are not: the leading space and the
    // last tab go, while the newline before that tab stays.
    dialog.scrollView->setPlainText(QString::fromUtf8(" 50% ü\nok\n\t"));
    dialog.pushOK();
    EXPECT_TRUE(messages.empty());
    // The trimmed texts are also put back into the fields.
    EXPECT_EQ(dialog.profileName->text(), "mine");
    EXPECT_EQ(dialog.scrollView->toPlainText(), QString::fromUtf8("50% ü\nok\n"));
    EXPECT_EQ(commentOf(userFile("mine.prf")), "50% ü\nok\n");
    // The percent sign becomes %25, a space %20 and a newline %0A, while ü stays as it is. Reading
    // the profile above gave the plain text back.
    EXPECT_EQ(ProfileSaveText::percentEncode(QString::fromUtf8("50% ü\nok\n")),
              "50%25%20ü%0Aok%0A");
}

TEST_F(DialogProfileSaveTest, CommentHoldsAtMost1024Characters) {
    DialogProfileSave dialog;
    // Each "é" is two code units but one character.
    const QString full = QString::fromUtf8("e\xCC\x81").repeated(1023);
    dialog.scrollView->setPlainText(full);
    // setPlainText leaves the cursor at the start, and the next characters are expected at the
    // end.
    dialog.scrollView->moveCursor(QTextCursor::End);
    // 1023 characters are in the field, so x is the 1024th and is accepted, while y would be the
    // 1025th and is dropped.
    dialog.scrollView->insertPlainText("x");
    EXPECT_EQ(dialog.scrollView->toPlainText(), full + "x");
    dialog.scrollView->insertPlainText("y");
    EXPECT_EQ(dialog.scrollView->toPlainText(), full + "x");
    dialog.scrollView->setPlainText("start");
    // 5 and 1020 characters make 1025, one too many. The whole insertion is refused; it is not cut
    // down to what would fit.
    dialog.scrollView->insertPlainText(QString("p").repeated(1020));
    EXPECT_EQ(dialog.scrollView->toPlainText(), "start");
}

TEST_F(DialogProfileSaveTest, ResourceProfilesAreNeverOverwrittenButAddedTo) {
    profile(resourceFile("Ready.prf"), model);
    profile(resourceFile("Shared.prf"), "OTHERMODEL");
    DialogProfileSave dialog;
    // Shared is missing from the list because its file has no entry for the connected model.
    ASSERT_EQ(dialog.fileNameList, (std::vector<std::string>{"Ready"}));
    dialog.profileName->setText("Ready");
    dialog.pushOK();
    EXPECT_EQ(messages, (std::vector<std::string>{"FileAlreadyExists"}));

    messages.clear();
    // Overwrite mode takes the name from the list, yet a resource profile is refused there as
    // well.
    dialog.checkOverWiteButton->click();
    EXPECT_EQ(dialog.profileName->text(), "Ready");
    dialog.pushOK();
    EXPECT_EQ(messages, (std::vector<std::string>{"FileAlreadyExists"}));
    EXPECT_FALSE(std::filesystem::exists(userFile("Ready.prf")));

    messages.clear();
    dialog.checkOverWiteButton->click();
    // The resource file of this name holds just the other model, so saving is allowed. The new
    // user file then carries both entries, the resource's and the new one.
    dialog.profileName->setText("Shared");
    dialog.pushOK();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(UserProfile::contains(userFile("Shared.prf"), model));
    EXPECT_TRUE(UserProfile::contains(userFile("Shared.prf"), "OTHERMODEL"));
}

TEST_F(DialogProfileSaveTest, OverwriteModeFollowsTheListAndKeepsTheSelection) {
    // Written in reverse order, to show that the list is sorted: a is row 0 and b is row 1.
    profile(userFile("b.prf"), model, "second");
    profile(userFile("a.prf"), model, "first");
    DialogProfileSave dialog;
    EXPECT_FALSE(dialog.listboxFileList->isEnabled());
    dialog.checkOverWiteButton->click();
    EXPECT_TRUE(dialog.listboxFileList->isEnabled());
    EXPECT_FALSE(dialog.profileName->isEnabled());
    // Turning the mode on selects the first row, which fills in the name and the comment.
    EXPECT_EQ(dialog.selectedRow(), 0);
    EXPECT_EQ(dialog.profileName->text(), "a");
    EXPECT_EQ(dialog.scrollView->toPlainText(), "first");
    dialog.selectRow(1);
    EXPECT_EQ(dialog.scrollView->toPlainText(), "second");
    // A click below the rows keeps the selection.
    dialog.listboxFileList->clearSelection();
    EXPECT_EQ(dialog.selectedRow(), 1);

    // Leaving the mode proposes a new name and empties the comment. Entering it again goes back to
    // row 1, the row chosen before, and not to row 0.
    dialog.checkOverWiteButton->click();
    EXPECT_EQ(dialog.profileName->text(), "QWNKB_0000");
    EXPECT_TRUE(dialog.scrollView->toPlainText().isEmpty());
    dialog.checkOverWiteButton->click();
    EXPECT_EQ(dialog.profileName->text(), "b");

    dialog.scrollView->setPlainText("changed");
    dialog.pushOK();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(commentOf(userFile("b.prf")), "changed");
}

TEST_F(DialogProfileSaveTest, FailuresKeepTheDialogOpen) {
    // A folder already has the target's name, so the file cannot be written.
    std::filesystem::create_directory(userFile("dir.prf"));
    DialogProfileSave dialog;
    dialog.profileName->setText("dir");
    EXPECT_EQ(runWhileUp(dialog,
                         [&dialog] {
                             // OK fails and leaves the dialog up, so it takes the click on Cancel
                             // to end the run, with 0.
                             dialog.okButton->click();
                             dialog.cancelButton->click();
                         }),
              0);
    EXPECT_EQ(messages, (std::vector<std::string>{"FailedToSaveProfile"}));

    messages.clear();
    // A folder that does not exist gives a message of its own, different from that of a failed
    // write.
    AppParam::userProfileFilePath = user.path() + "/missing/";
    DialogProfileSave unwritable;
    unwritable.profileName->setText("x");
    unwritable.pushOK();
    EXPECT_EQ(messages, (std::vector<std::string>{"CanNotWriteToThisFolder"}));
}

TEST_F(DialogProfileSaveTest, UnplugEndsTheRunWithZeroWithoutSaving) {
    DialogProfileSave dialog;
    EXPECT_EQ(runWhileUp(dialog, [&dialog] { dialog.closeAllWindow(); }), 0);
    EXPECT_EQ(filesIn(user.path()), 0u);
}

TEST(ProfileSaveTextTest, ControlCharactersMakeANameUnsafe) {
    EXPECT_TRUE(ProfileSaveText::isSafeName(QString::fromUtf8("Profil é 1")));
    for (const QString& name :
         {QString("a") + QChar(0), QString("a\nb"), QString("\x7f"), QString("tab\there")}) {
        EXPECT_FALSE(ProfileSaveText::isSafeName(name)) << name.toStdString();
    }
}

TEST(ProfileSaveTextTest, MousePrefixKeepsLettersAndDigits) {
    struct Case {
        std::optional<std::string> model;
        std::string prefix;
    };
    // The prefix is the model's first four characters, with 0 for anything but a letter or digit
    // and 0 as filling: X1 becomes X100 and ../x becomes 000x. The é is two bytes but counts as
    // one character, giving 0ab0. Its literal is split because a and b would otherwise be read as
    // part of the hex escape. No model gives no prefix, while an empty one gives 0000.
    for (const Case& c : std::vector<Case>{{"KM10A14B", "KM10"},
                                           {"X1", "X100"},
                                           {"../x", "000x"},
                                           {"\xC3\xA9"
                                            "ab",
                                            "0ab0"},
                                           {"", "0000"},
                                           {std::nullopt, ""}}) {
        EXPECT_EQ(ProfileSaveText::modelPrefix(c.model), c.prefix) << c.model.value_or("none");
    }
}

TEST_F(DialogProfileSaveTest, MouseProfilesTakeTheModelPrefix) {
    auto mouse = connectMouse();
    // Another model's profile takes number 0000 under this prefix, so the dialog moves on to 0001.
    ASSERT_EQ(UserMProfile::Write(userFile("KM10_0000.mprf"), "OTHERMODEL", *mouse, ""),
              AppError::NoError);
    DialogMProfileSave dialog;
    EXPECT_EQ(dialog.profileName->text(), "KM10_0001");
    dialog.pushOK();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(UserMProfile::contains(userFile("KM10_0001.mprf"), mouse->profileExt()));
}

}  // namespace
}  // namespace kalvero::q2::test
