// KALVERO Q3 Software's choosers handed things that are not plain files: a
// named pipe, a socket, a device, a folder, an unreadable and an oversized
// file. Each is refused at once with its message, through clicks on the real
// dialogs, and the dialog goes on answering.
#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTTableView.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/SimKeyboard.h"
#include "CommonSource/Device/UserProfile.h"
#include "platform/core/Folders.h"
#include "platform/files/ZipArchive.h"
#include "platform/ui/ImageLibrary.h"
#include "q3app/Dialog/DialogProfileManager.h"
#include "q3app/Dialog/DialogSettings.h"
#include "q3app/Dialog/DialogTestSupport.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "support/HangWatch.h"
#include "support/OddFile.h"
#include "support/ScriptedFilePanel.h"
#include "support/WindowInput.h"

namespace kalvero::test {
namespace {

namespace fs = std::filesystem;

// Whether `window` is the picture dialog opened over `settings` (both carry
// "SettingsSave").
std::function<bool(QWidget&)> pictureDialogOver(QWidget* settings) {
    return [settings](QWidget& window) {
        return &window != settings &&
               input::withText(Theme::localized("SettingsSave"), &window) != nullptr;
    };
}

class OddFilesTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        fs::remove_all(*platform::Folders::sharedFolder());
        AppParam::setDevice(sim.keyboard);
    }
    void TearDown() override {
        AppParam::setDevice(nullptr);
        DialogTest::TearDown();
    }

    SimKeyboard sim{"Q4HA1E1102"};
    ScriptedFilePanels panels;
};

// Both pictures of the settings dialog. A chosen file is refused before the
// picture dialog shows; a stored source picture that has become such a thing
// opens the picture dialog empty after the same message, and that dialog's
// own Select refuses it the same way.
TEST_F(OddFilesTest, TheSettingsPicturesRefuseEachAtOnce) {
    AppParam::KeyboardTopPanelCustomSupport = true;
    q3::KeyboardViewController view;
    const std::string path = platform::Folders::documents() + "/pic.png";
    struct Picture {
        const char* what;
        std::string& source;
        const char* file;
        ZTButton* q3::DialogSettings::*button;
    };
    const Picture pictures[] = {
        {"background", AppParam::appBackgroundImagePath, "AppBackgroundImage.png",
         &q3::DialogSettings::backImageEditButton},
        {"panel", AppParam::appPanelImagePath, "PanelImage.png",
         &q3::DialogSettings::panelImageEditButton},
    };
    for (const OddKind kind : allOddKinds()) {
        for (const Picture& picture : pictures) {
            SCOPED_TRACE(nameOf(kind) + " as the " + picture.what);
            const HangWatch watch(std::string("the ") + picture.what + " picture with a " +
                                  nameOf(kind));
            const OddFile odd(kind, path, platform::ImageLibrary::kMaxPictureSize + 1);
            messages.clear();
            bool shownForChoice = false;
            bool shownEmptyForStored = false;
            q3::DialogSettings dialog(&view);
            dialog.InitDialogItem();
            runWhileUp(dialog, [&] {
                ZTButton& edit = *(dialog.*picture.button);
                panels.choose(QString::fromStdString(path));
                {
                    input::WhenShown shown(pictureDialogOver(dialog.window()),
                                           [&](QWidget&) { shownForChoice = true; });
                    EXPECT_TRUE(input::click(edit));
                }
                picture.source = path;
                QImage stored(8, 8, QImage::Format_ARGB32);
                stored.fill(Qt::red);
                const std::string file = *platform::Folders::sharedFolder() + "/" + picture.file;
                fs::create_directories(fs::path(file).parent_path());
                ASSERT_TRUE(stored.save(QString::fromStdString(file)));
                input::WhenShown shown(pictureDialogOver(dialog.window()), [&](QWidget& window) {
                    const auto labels = window.findChildren<QLabel*>();
                    shownEmptyForStored = std::none_of(
                        labels.begin(), labels.end(),
                        [&](const QLabel* label) { return label->text().toStdString() == path; });
                    // Its own Select, with the same thing: told, and the dialog stays.
                    panels.choose(QString::fromStdString(path));
                    EXPECT_TRUE(input::click(
                        *input::withText(Theme::localized("ImageSelectSelect"), &window)));
                    EXPECT_TRUE(window.isVisible());
                    EXPECT_TRUE(
                        input::click(*input::withText(Theme::localized("Cancel"), &window)));
                });
                EXPECT_TRUE(input::click(edit));
                EXPECT_TRUE(shown.done());
                EXPECT_TRUE(input::click(*dialog.buttonCancel));
            });
            EXPECT_EQ(messages, std::vector<std::string>(3, "MsgFileIsInvalidOrCorrupted"));
            EXPECT_FALSE(shownForChoice);
            EXPECT_TRUE(shownEmptyForStored);
            picture.source.clear();
        }
    }
}

class ProfileOddFilesTest : public OddFilesTest {
  protected:
    void SetUp() override {
        OddFilesTest::SetUp();
        folder = fs::path(std::getenv("HOME")) / "profiles";
        fs::remove_all(folder);
        fs::create_directories(folder);
        AppParam::userProfileFilePath = folder.string() + "/";
        sim.keyboard->profilePath = "loaded";
        type = sim.keyboard->profileExt();
    }
    void TearDown() override {
        fs::remove_all(folder);
        OddFilesTest::TearDown();
    }
    // Replaces the name field's text by typing, as a user does.
    static void typeName(ZTTextField& field, const QString& name) {
        EXPECT_TRUE(input::click(field));
        input::key(field, Qt::Key_A, Qt::ControlModifier);
        input::type(field, name);
    }
    static ::testing::AssertionResult clickRow(QTableView& table, int row) {
        const QRect cell = table.visualRect(table.model()->index(row, 0));
        return input::click(*table.viewport(), cell.center());
    }

    fs::path folder;
    std::string type;
};

// The profile manager: such a thing named like a profile is not listed; an
// export under its name and an import of a listed profile that has become
// such a thing each end in their message, and the file is left as it was.
TEST_F(ProfileOddFilesTest, TheProfileManagerRefusesEachAtOnce) {
    for (const OddKind kind : allOddKinds()) {
        SCOPED_TRACE(nameOf(kind));
        const HangWatch watch("the profile manager with a " + nameOf(kind));
        ASSERT_EQ(UserProfile::Write((folder / "Listed.prf").string(), type, *sim.keyboard, ""),
                  AppError::NoError);
        const OddFile odd(kind, (folder / "Odd.prf").string(),
                          platform::ZipArchive::kMaxArchiveSize + 1);
        messages.clear();
        DialogProfileManager dialog;
        EXPECT_EQ(dialog.fileNameList(), std::vector<std::string>{"Listed"});
        runWhileUp(dialog, [&] {
            typeName(*dialog.exportName, "Odd");
            EXPECT_TRUE(input::click(*dialog.exportButton));
            EXPECT_TRUE(clickRow(*dialog.listboxFileList, 0));
            fs::remove(folder / "Listed.prf");
            const OddFile replaced(kind, (folder / "Listed.prf").string(),
                                   platform::ZipArchive::kMaxArchiveSize + 1);
            EXPECT_TRUE(input::click(*dialog.importButton));
            EXPECT_TRUE(dialog.window()->isVisible());
            EXPECT_TRUE(input::click(*dialog.closeButton));
        });
        EXPECT_EQ(messages, (std::vector<std::string>{"ProfilemngrFailedToSaveTheProfile",
                                                      "ProfilemngrFailedToLoadTheProfile"}));
        EXPECT_FALSE(AppParam::keyboardSettingsChanged);
    }
}

}  // namespace
}  // namespace kalvero::test
