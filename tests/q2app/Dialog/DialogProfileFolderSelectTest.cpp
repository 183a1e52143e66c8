/*
 * Checks how the folder dialog turns a typed path into an accepted profile folder, and what it
 * does with a path it refuses. Text is put into the path field, OK is pressed, and the outcome is
 * read from the run's code, filePath, the recorded messages and the file system. The last test
 * scripts the file panel, first to choose a folder and then to stay open while the dialog is
 * closed beneath it.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "CommonSource/Device/AppUtilFiles.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Dialog/DialogProfileFolderSelect.h"
#include "q2app/Dialog/Q2DialogTestSupport.h"
#include "support/ScriptedFilePanel.h"

namespace kalvero::q2::test {
namespace {

using DialogProfileFolderTest = Q2DialogTest;

TEST_F(DialogProfileFolderTest, AcceptsWritableFoldersEndingInOneSlash) {
    struct Case {
        std::string typed;
        std::string accepted;
    };
    const std::string base = user.path();
    // A missing slash is added and an existing one is not doubled. In the third row neither new
    // nor deeper exists yet, so OK has to create both levels.
    for (const Case& c : std::vector<Case>{{base, base + "/"},
                                           {base + "/", base + "/"},
                                           {base + "/new/deeper", base + "/new/deeper/"}}) {
        // Starts from an unrelated path, so a matching filePath can come from the typed text
        // alone.
        DialogProfileFolderSelect dialog("/start");
        dialog.folderPathLabel->setText(QString::fromStdString(c.typed));
        EXPECT_EQ(runWhileUp(dialog, [&dialog] { dialog.okButton->click(); }), 1) << c.typed;
        EXPECT_EQ(dialog.filePath, c.accepted);
        EXPECT_TRUE(std::filesystem::is_directory(c.accepted));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(DialogProfileFolderTest, RefusesPathsThatNameNoWritableFolderBeforeCreatingAnything) {
    const std::string base = user.path();
    // The last path lies below a regular file that the loop creates, so no folder can be made
    // there.
    for (const std::string& typed :
         {base + "/a:b", std::string("relative/x"), std::string("~/x"), base + "/file/below"}) {
        // Each path starts from a fresh folder, so nothing left by the previous one can affect the
        // checks.
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        std::ofstream(base + "/file") << "x";
        messages.clear();
        DialogProfileFolderSelect dialog(base);
        dialog.folderPathLabel->setText(QString::fromStdString(typed));
        // Calls the handler without a modal run, so no run has to be ended after the refusal.
        dialog.pushOK();
        EXPECT_EQ(messages, (std::vector<std::string>{"CanNotWriteToThisFolder"})) << typed;
        EXPECT_EQ(dialog.folderPathLabel->text().toStdString(), typed);
        EXPECT_FALSE(std::filesystem::exists(base + "/a:b"));
        // Relative names resolve against the working directory, so a folder created too early
        // would turn up there and not under base.
        EXPECT_FALSE(std::filesystem::exists("relative"));
        EXPECT_FALSE(std::filesystem::exists("~"));
    }
    // An empty field is the root folder, taken only when it can be written to.
    messages.clear();
    DialogProfileFolderSelect dialog(base);
    dialog.folderPathLabel->clear();
    dialog.pushOK();
    // The expectation depends on the account running the test: no message if it may write to the
    // root folder, otherwise a message.
    EXPECT_EQ(messages.empty(), kalvero::AppUtil::isEnableFoldrWrite("/"));
}

TEST_F(DialogProfileFolderTest, ChooserFillsTheFieldAndUnplugClosesIt) {
    kalvero::test::ScriptedFilePanels panels;
    // The answer is queued before the click, because the panel's result is checked as soon as
    // click returns.
    panels.choose(QString::fromStdString(user.path() + "/chosen"));
    DialogProfileFolderSelect dialog(user.path() + "/start/");
    dialog.selectButton->click();
    EXPECT_EQ(panels.requests.at(0).directory.toStdString(), user.path() + "/start/");
    // The chosen path goes into the field as it is, without a closing slash.
    EXPECT_EQ(dialog.folderPathLabel->text().toStdString(), user.path() + "/chosen");

    DialogProfileFolderSelect unplugged(user.path());
    // The callback closes the dialog while its panel is still open, so the panel has to go down
    // with it.
    panels.stayUntilClosed([&unplugged] { unplugged.closeAllWindow(); });
    EXPECT_EQ(runWhileUp(unplugged, [&unplugged] { unplugged.selectButton->click(); }), 0);
    EXPECT_EQ(panels.closedFromOutside, 1);
    EXPECT_EQ(unplugged.filePath, user.path());
}

}  // namespace
}  // namespace kalvero::q2::test
