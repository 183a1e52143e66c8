// KALVERO Q2 Software's choosers handed things that are not plain files: a
// named pipe, a socket, a device, a folder, an unreadable and an oversized
// file. Each is refused at once with its message, through clicks on the real
// dialogs; the dialog goes on answering and the device hears nothing of it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/ZipArchive.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Device/FirmwareFile.h"
#include "q2app/Dialog/DialogAppendKeyboard.h"
#include "q2app/Dialog/DialogFirmwareFileSelect.h"
#include "q2app/Dialog/DialogMProfileLoad.h"
#include "q2app/Dialog/DialogMProfileSave.h"
#include "q2app/Dialog/DialogProfileLoad.h"
#include "q2app/Dialog/DialogProfileSave.h"
#include "q2app/Dialog/Q2DialogTestSupport.h"
#include "q2app/XML/UserMProfile.h"
#include "q2app/XML/UserProfile.h"
#include "support/HangWatch.h"
#include "support/OddFile.h"
#include "support/ScriptedFilePanel.h"
#include "support/WindowInput.h"

namespace kalvero::q2::test {
namespace {

using kalvero::test::allOddKinds;
using kalvero::test::HangWatch;
using kalvero::test::nameOf;
using kalvero::test::OddFile;
using kalvero::test::OddKind;
namespace input = kalvero::test::input;

// The firmware and the definition choosers: like a folder, a pipe, socket or
// device is no file to access; an unreadable or oversized file fails as a
// file that cannot be read.
std::string refusalOf(OddKind kind) {
    return kind == OddKind::Unreadable || kind == OddKind::Oversized
               ? "FirmwareFileInvaliedOrCorrupted"
               : "FailedToAccessFile";
}

::testing::AssertionResult clickRow(QTableView& table, int row) {
    const QRect cell = table.visualRect(table.model()->index(row, 0));
    return input::click(*table.viewport(), cell.center());
}

class Q2OddFiles : public Q2DialogTest {
  protected:
    std::string path(const std::string& name) const { return user.path() + "/" + name; }

    // Saving under the name of such a thing ends in "FailedToSaveProfile" and
    // leaves it as it was; loading never lists it, and a listed profile that
    // has become such a thing ends in "FailedToLoadProfile". For the keyboard's
    // and the mouse's dialogs alike.
    template <class Save, class Load>
    void profileDialogsRefuseEachAtOnce(
        const std::string& extension, const std::function<void(const std::string&)>& writeProfile) {
        for (const OddKind kind : allOddKinds()) {
            SCOPED_TRACE(nameOf(kind) + " as " + extension);
            const HangWatch watch("the profile dialogs with a " + nameOf(kind));
            writeProfile(path("Listed" + extension));
            const OddFile odd(kind, path("Odd" + extension),
                              platform::ZipArchive::kMaxArchiveSize + 1);
            messages.clear();
            {
                Save save;
                EXPECT_EQ(save.fileNameList, std::vector<std::string>{"Listed"});
                runWhileUp(save, [&] {
                    EXPECT_TRUE(input::click(*save.profileName));
                    input::key(*save.profileName, Qt::Key_A, Qt::ControlModifier);
                    input::type(*save.profileName, "Odd");
                    EXPECT_TRUE(input::click(*save.okButton));
                    EXPECT_TRUE(save.window()->isVisible());
                    EXPECT_TRUE(input::click(*save.cancelButton));
                });
            }
            {
                Load load;
                EXPECT_EQ(load.fileNameList, std::vector<std::string>{"Listed"});
                runWhileUp(load, [&] {
                    EXPECT_TRUE(clickRow(*load.listboxFileList, 0));
                    std::filesystem::remove(path("Listed" + extension));
                    const OddFile replaced(kind, path("Listed" + extension),
                                           platform::ZipArchive::kMaxArchiveSize + 1);
                    EXPECT_TRUE(input::click(*load.okButton));
                    EXPECT_TRUE(load.window()->isVisible());
                    EXPECT_TRUE(input::click(*load.cancelButton));
                });
            }
            EXPECT_EQ(messages,
                      (std::vector<std::string>{"FailedToSaveProfile", "FailedToLoadProfile"}));
        }
    }

    kalvero::test::ScriptedFilePanels panels;
};

// The firmware dialog: "..." takes the thing, Update shows the message and
// the dialog stays up until Cancel.
TEST_F(Q2OddFiles, TheFirmwareDialogRefusesEachAtOnce) {
    connectKeyboard();
    for (const OddKind kind : allOddKinds()) {
        SCOPED_TRACE(nameOf(kind));
        const HangWatch watch("the firmware dialog with a " + nameOf(kind));
        const OddFile odd(kind, path("fw.kvb"),
                          FirmwareFile::kCheckBytes +
                              FirmwareFile::kMaximumBlocks * FirmwareFile::kBlockSize + 1);
        panels.choose(QString::fromStdString(odd.path()));
        messages.clear();
        DialogFirmwareFileSelect dialog(user.path());
        dialog.mainController = &main;
        bool stayedOpen = false;
        const int code = runWhileUp(dialog, [&] {
            EXPECT_TRUE(input::click(*dialog.selectButton));
            EXPECT_TRUE(input::click(*dialog.updateButton));
            stayedOpen = dialog.window()->isVisible();
            EXPECT_TRUE(input::click(*dialog.cancelButton));
        });
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(messages, std::vector<std::string>{refusalOf(kind)});
        EXPECT_TRUE(rig.hostFrames().empty()) << "the dialog sends nothing";
    }
}

// The dialog that adds a keyboard definition: a pipe, socket, device or
// folder is no file, as a missing one is; an unreadable or oversized file is
// no definition that reads.
TEST_F(Q2OddFiles, TheAppendDialogRefusesEachAtOnce) {
    for (const OddKind kind : allOddKinds()) {
        SCOPED_TRACE(nameOf(kind));
        const HangWatch watch("the append dialog with a " + nameOf(kind));
        const OddFile odd(kind, path("def.key"), platform::ZipArchive::kMaxArchiveSize + 1);
        panels.choose(QString::fromStdString(odd.path()));
        messages.clear();
        DialogAppendKeyboard dialog(user.path());
        bool stayedOpen = false;
        const int code = runWhileUp(dialog, [&] {
            EXPECT_TRUE(input::click(*dialog.selectButton));
            EXPECT_TRUE(input::click(*dialog.okButton));
            stayedOpen = dialog.window()->isVisible();
            EXPECT_TRUE(input::click(*dialog.cancelButton));
        });
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(messages, std::vector<std::string>{refusalOf(kind)});
    }
}

TEST_F(Q2OddFiles, TheKeyboardProfileDialogsRefuseEachAtOnce) {
    const auto keyboard = connectKeyboard();
    profileDialogsRefuseEachAtOnce<DialogProfileSave, DialogProfileLoad>(
        ".prf", [&](const std::string& file) {
            ASSERT_EQ(UserProfile::Write(file, keyboard->profileExt(), *keyboard, ""),
                      AppError::NoError);
        });
}

TEST_F(Q2OddFiles, TheMouseProfileDialogsRefuseEachAtOnce) {
    const auto mouse = connectMouse();
    profileDialogsRefuseEachAtOnce<DialogMProfileSave, DialogMProfileLoad>(
        ".mprf", [&](const std::string& file) {
            ASSERT_EQ(UserMProfile::Write(file, mouse->profileExt(), *mouse, ""),
                      AppError::NoError);
        });
}

}  // namespace
}  // namespace kalvero::q2::test
