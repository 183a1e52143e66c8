/*
 * Drives the dialog that adds a keyboard definition file: where its chooser starts, which files
 * its check accepts and how its run ends. Real archives are packed into the user folder and handed
 * over through scripted file panels, so no native chooser is needed. The check returns an error
 * code and also reports refusals as messages, which the tests read from a list shared through the
 * base fixture. That list grows until it is cleared.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <fstream>

#include "CommonSource/XML/DeviceProfile.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Dialog/DialogAppendKeyboard.h"
#include "q2app/Dialog/Q2DialogTestSupport.h"
#include "resources/definitions/ResourcePacker.h"
#include "support/ScriptedFilePanel.h"

namespace kalvero::q2::test {
namespace {

class DialogAppendKeyboardTest : public Q2DialogTest {
  protected:
    // A keyboard definition archive of the model with the version text.
    std::string definition(const std::string& name, const std::string& model,
                           const std::string& version) {
        // The model goes into both ProfileExt and ModelNumber, so the two agree in these files. An
        // empty string from the packer means success.
        const std::string path = userFile(name);
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KeyboardProfile><Type>Keyboard</Type>"
            "<Name>fixture</Name><ProfileExt>" +
            model + "</ProfileExt><ProfileVersion>" + version +
            "</ProfileVersion><VendorID>4B56</VendorID><ProductID>0250</ProductID><ModelNumber>" +
            model + "</ModelNumber></KeyboardProfile>\n";
        EXPECT_EQ(resgen::ResourcePacker::pack(path, {{"Profile.xml", xml}}, {}), "");
        return path;
    }
    // Chooses the file in the dialog's chooser and presses Append.
    AppError check(const std::string& path) {
        // The panel's answer is queued before the click, because the click opens the chooser and
        // takes the answer. The check is then called directly, without running the dialog.
        kalvero::test::ScriptedFilePanels panels;
        panels.choose(QString::fromStdString(path));
        DialogAppendKeyboard dialog("");
        dialog.selectButton->click();
        return dialog.checkTargetFileType(dialog.filePath);
    }
};

TEST_F(DialogAppendKeyboardTest, ChooserStartsBesideARememberedFile) {
    kalvero::test::ScriptedFilePanels panels;
    // A remembered path ending in .kvb or .KEY yields its folder, so the ending counts in capitals
    // too; a path without such an ending is taken as the folder itself, and an empty one stays
    // empty.
    for (const auto& [remembered, start] :
         std::vector<std::pair<std::string, std::string>>{{"/a/b/fw.kvb", "/a/b"},
                                                          {"/a/b/def.KEY", "/a/b"},
                                                          {"/a/folder", "/a/folder"},
                                                          {"", ""}}) {
        DialogAppendKeyboard dialog(remembered);
        dialog.selectButton->click();
        EXPECT_EQ(panels.requests.back().directory.toStdString(), start) << remembered;
        EXPECT_EQ(panels.requests.back().nameFilters, QStringList{"(*.key)"});
    }
}

TEST_F(DialogAppendKeyboardTest, AddWithoutAChosenFileIsRefused) {
    // The remembered folder only tells the chooser where to start; it does not count as a chosen
    // file.
    DialogAppendKeyboard dialog(user.path());
    EXPECT_EQ(dialog.checkTargetFileType(dialog.filePath), AppError::FileNotExist);
    EXPECT_EQ(messages, (std::vector<std::string>{"FailedToAccessFile"}));
}

TEST_F(DialogAppendKeyboardTest, VersionRules) {
    auto inUse = std::make_shared<DeviceProfile>();
    inUse->modelNumber = "TX1";
    // The number matches Def_1_2_5 as 1 × 1000 + 2 + 5 / 1000 = 1002.005.
    inUse->dProfileVersion = 1002.005;
    AppParam::targetProfileList = {inUse};
    struct Case {
        std::string model;
        std::string version;
        AppError result;
    };
    // A new model needs at least Def_1_2_0: 1001.999 is refused, 1002.000 passes. A model in use
    // must not go below its present version, so 1002.005 passes as equal and 1002.004 fails. A
    // middle part of 1000 is refused; by the same sum it would give 2000, the number of Def_2_0_0.
    // Two parts or a letter are refused as well.
    for (const Case& c : std::vector<Case>{{"NEW", "Def_1_1_999", AppError::FileRead},
                                           {"NEW", "Def_1_2_0", AppError::NoError},
                                           {"TX1", "Def_1_2_5", AppError::NoError},
                                           {"TX1", "Def_1_2_4", AppError::FileRead},
                                           {"TX1", "Def_1_3_0", AppError::NoError},
                                           {"NEW", "Def_1_2", AppError::FileRead},
                                           {"NEW", "Def_1_1000_0", AppError::FileRead},
                                           {"NEW", "Def_x_2_0", AppError::FileRead}}) {
        // Cleared for each row, since a message left from the row before would make an accepted
        // file look refused.
        messages.clear();
        EXPECT_EQ(check(definition("d.key", c.model, c.version)), c.result)
            << c.model << " " << c.version;
        EXPECT_EQ(messages.empty(), c.result == AppError::NoError);
    }
    // A file that cannot be unpacked has no version to compare, so it gets a message of its own;
    // the exact error code is left open.
    std::ofstream(userFile("broken.key")) << "not an archive";
    messages.clear();
    EXPECT_NE(check(userFile("broken.key")), AppError::NoError);
    EXPECT_EQ(messages, (std::vector<std::string>{"FirmwareFileInvaliedOrCorrupted"}));
}

TEST_F(DialogAppendKeyboardTest, AcceptedFileEndsTheRunAndUnplugEndsItWithZero) {
    kalvero::test::ScriptedFilePanels panels;
    const std::string path = definition("ok.key", "NEW", "Def_1_2_0");
    panels.choose(QString::fromStdString(path));
    DialogAppendKeyboard dialog("");
    // The file has to be chosen before OK is clicked. A run ended by an accepted file returns 1.
    EXPECT_EQ(runWhileUp(dialog,
                         [&dialog] {
                             dialog.selectButton->click();
                             dialog.okButton->click();
                         }),
              1);
    EXPECT_EQ(dialog.filePath, path);

    DialogAppendKeyboard unplugged("");
    // The dialog is closed while its chooser is still up. The chooser has to be closed from
    // outside as well, or the run could not return its 0.
    panels.stayUntilClosed([&unplugged] { unplugged.closeAllWindow(); });
    EXPECT_EQ(runWhileUp(unplugged, [&unplugged] { unplugged.selectButton->click(); }), 0);
    EXPECT_EQ(panels.closedFromOutside, 1);
}

}  // namespace
}  // namespace kalvero::q2::test
