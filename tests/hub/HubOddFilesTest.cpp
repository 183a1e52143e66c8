// The hub's choosers handed things that are not plain files: a named pipe,
// a socket, a device, a folder, an unreadable and an oversized file. Each is
// refused at once with its message, through clicks on the real dialogs;
// nothing reaches the keyboard and no lock stays held.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommonSource/Controls/DialogMessageBox.h"
#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/MessageBoxPresenter.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Device/DeviceLockFirmupdate.h"
#include "CommonSource/Device/IDeviceEntry.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/XML/RerirezProfile.h"
#include "devsim/SimRig.h"
#include "hub/DeviceInfoController.h"
#include "hub/DeviceInfoListViewController.h"
#include "hub/DialogFirmwareFileSelect.h"
#include "hub/DialogSettings.h"
#include "hub/FirmwareFile.h"
#include "hub/HubActivity.h"
#include "hub/MainViewController.h"
#include "platform/core/Folders.h"
#include "platform/hid/HidBackend.h"
#include "platform/ui/ImageLibrary.h"
#include "support/HangWatch.h"
#include "support/OddFile.h"
#include "support/QtMainLoop.h"
#include "support/ScriptedFilePanel.h"
#include "support/WindowInput.h"
#include "tests/hub/HubWindowRig.h"

namespace kalvero::hub {
namespace {

namespace fs = std::filesystem;
using test::OddFile;
using test::OddKind;

constexpr std::int64_t kLocation = rig::kQ4Usb;

class HubOddFiles : public rig::HubWindowRig {
  protected:
    MainViewController& started() {
        MainViewController& hub = start();
        EXPECT_TRUE(kalvero::test::pumpUntil(
            [&] {
                return cardsShown(rig::kDevices.size()) && !HubActivity::isBusy() &&
                       hub.mainView->window()->windowHandle() != nullptr;
            },
            kalvero::test::kInputWait, kalvero::test::Rounds::WithInput));
        return hub;
    }
    DeviceInfoController& card(std::int64_t location) {
        for (const auto& card : cards()) {
            if (card && card->deviceLocation == location) {
                return *card;
            }
        }
        throw std::runtime_error("no card");
    }

    // Once the message box shows, notes its text and presses its OK.
    std::unique_ptr<test::input::WhenShown> answerBox(QString& shown) {
        return std::make_unique<test::input::WhenShown>(
            [this](QWidget& window) {
                const auto box = controller->dialogMessageBox();
                return box && box->window() == &window;
            },
            [this, &shown](QWidget&) {
                const auto box = controller->dialogMessageBox();
                shown = box->messageLabel->text();
                EXPECT_TRUE(test::input::click(*box->okButton));
            });
    }

    bool firmwareLockHeld() const {
        return fs::exists(*platform::Folders::sharedFolder() + "/.lockDevices/" +
                          DeviceLockFirmupdate::kFirmupdatePrefix + std::to_string(kLocation));
    }
    bool updateCommandSent() {
        for (const auto& frame : sim.server->device(kLocation)->frameLog().hostFrames(0)) {
            for (std::size_t i = 0; i + 2 < frame.size(); ++i) {
                if (frame[i] == 0xAA && frame[i + 1] == 0xAA) {
                    if (frame[i + 2] >= 0xE0 && frame[i + 2] <= 0xE3) {
                        return true;
                    }
                    break;
                }
            }
        }
        return false;
    }

    test::ScriptedFilePanels panels;
};

// The firmware button's dialog: Select takes the odd file, Update shows the
// message and leaves the dialog up; Cancel then ends the run with the
// keyboard closed and its firmware lock free.
TEST_F(HubOddFiles, TheFirmwareDialogRefusesEachAtOnceAndLetsTheKeyboardGo) {
    MainViewController& hub = started();
    const std::string path = platform::Folders::documents() + "/fw.kvb";
    for (const OddKind kind : test::allOddKinds()) {
        SCOPED_TRACE(test::nameOf(kind));
        const test::HangWatch watch("the firmware dialog with a " + test::nameOf(kind));
        const OddFile odd(kind, path, FirmwareFile::kHeaderSize + FirmwareFile::kMaximumImage + 1);
        const QString expected = Theme::localized(
            kind == OddKind::Oversized ? "FirmwareFileInvaliedOrCorrupted" : "FailedToAccessFile");
        panels.choose(QString::fromStdString(path));
        QString shown;
        bool stayedOpen = false;
        bool lockedMeanwhile = false;
        test::input::WhenShown dialogUp(
            [&](QWidget& window) {
                return hub.dialogFirmSelect && hub.dialogFirmSelect->window() == &window;
            },
            [&](QWidget&) {
                DialogFirmwareFileSelect& dialog = *hub.dialogFirmSelect;
                lockedMeanwhile = firmwareLockHeld();
                const auto box = answerBox(shown);
                EXPECT_TRUE(test::input::click(*dialog.selectButton));
                EXPECT_TRUE(test::input::click(*dialog.updateButton));
                EXPECT_TRUE(box->done());
                stayedOpen = dialog.window()->isVisible();
                EXPECT_TRUE(test::input::click(*dialog.cancelButton));
            });
        sim.server->device(kLocation)->frameLog().clear();
        ASSERT_TRUE(test::input::click(*card(kLocation).buttonFWUpdate));
        EXPECT_TRUE(dialogUp.done());
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(lockedMeanwhile);
        EXPECT_FALSE(hub.dialogFirmSelect);
        EXPECT_FALSE(firmwareLockHeld());
        EXPECT_FALSE(AppParam::device() && AppParam::device()->hidIsOpened());
        EXPECT_FALSE(updateCommandSent());
    }
}

// Whether `window` is the picture dialog that the settings dialog `settings`
// opened (both carry "RerirezSaveButton").
std::function<bool(QWidget&)> pictureDialogOver(QWidget* settings) {
    return [settings](QWidget& window) {
        const QString save = Theme::localized("RerirezSaveButton");
        const auto buttons = window.findChildren<ZTButton*>();
        return &window != settings &&
               std::any_of(buttons.begin(), buttons.end(),
                           [&](const ZTButton* button) { return button->text() == save; });
    };
}

// The settings dialog's picture. A chosen file is refused with the picture
// dialog's message before that dialog shows; a stored picture that has
// become such a thing opens the picture dialog empty after the same message.
// The settings dialog answers throughout.
TEST_F(HubOddFiles, TheUserPictureRefusesEachAtOnce) {
    MainViewController& hub = started();
    const std::string path = platform::Folders::documents() + "/pic.png";
    const QString expected = Theme::localized("MsgFileIsInvalidOrCorrupted");
    for (const OddKind kind : test::allOddKinds()) {
        SCOPED_TRACE(test::nameOf(kind));
        const test::HangWatch watch("the user picture with a " + test::nameOf(kind));
        const OddFile odd(kind, path, platform::ImageLibrary::kMaxPictureSize + 1);
        QString chosenMessage;
        QString storedMessage;
        bool shownForChoice = false;
        bool shownEmptyForStored = false;
        test::input::WhenShown settingsUp(
            [&](QWidget& window) {
                return hub.dialogSettings && hub.dialogSettings->window() == &window;
            },
            [&](QWidget&) {
                DialogSettings& settings = *hub.dialogSettings;
                {
                    panels.choose(QString::fromStdString(path));
                    const auto box = answerBox(chosenMessage);
                    test::input::WhenShown picture(pictureDialogOver(settings.window()),
                                                   [&](QWidget&) { shownForChoice = true; });
                    EXPECT_TRUE(test::input::click(*settings.userIconButton));
                    EXPECT_TRUE(box->done());
                }
                AppParam::appUserImagePath = path;
                QImage stored(8, 8, QImage::Format_ARGB32);
                stored.fill(Qt::red);
                ASSERT_TRUE(stored.save(QString::fromStdString(DialogSettings::userImagePath())));
                const auto box = answerBox(storedMessage);
                test::input::WhenShown picture(
                    pictureDialogOver(settings.window()), [&](QWidget& window) {
                        const auto labels = window.findChildren<QLabel*>();
                        shownEmptyForStored =
                            std::none_of(labels.begin(), labels.end(), [&](const QLabel* label) {
                                return label->text().toStdString() == path;
                            });
                        EXPECT_TRUE(test::input::click(
                            *test::input::withText(Theme::localized("Cancel"), &window)));
                    });
                EXPECT_TRUE(test::input::click(*settings.userIconButton));
                EXPECT_TRUE(box->done());
                EXPECT_TRUE(picture.done());
                EXPECT_TRUE(settings.window()->isVisible());
                EXPECT_TRUE(test::input::click(*settings.buttonCancel));
            });
        ASSERT_TRUE(test::input::click(*hub.mainMenuViewController->menu[3]));
        EXPECT_TRUE(settingsUp.done());
        EXPECT_EQ(chosenMessage, expected);
        EXPECT_FALSE(shownForChoice);
        EXPECT_EQ(storedMessage, expected);
        EXPECT_TRUE(shownEmptyForStored);
        // Cancel took back the picture written while the dialog was up.
        EXPECT_FALSE(fs::exists(DialogSettings::userImagePath()));
        AppParam::appUserImagePath.clear();
    }
}

// Named pipes nobody writes to, in place of the settings files, the user
// picture and definitions, are passed over at start: the settings keep their
// defaults, every card shows and the side menu shows the default picture.
TEST_F(HubOddFiles, NamedPipesInPlaceOfItsFilesDoNotHoldTheStart) {
    const std::string shared = *platform::Folders::sharedFolder();
    std::vector<std::unique_ptr<OddFile>> pipes;
    for (const std::string& path :
         {shared + "/Common.ini", shared + "/KALVERO_RERIREZ.ini", shared + "/UserImage.png",
          platform::Folders::computerSharedFolder() + "/TX99.key",
          platform::Folders::computerSharedFolder() + "/KM99.mou"}) {
        pipes.push_back(std::make_unique<OddFile>(OddKind::Fifo, path));
    }
    const test::HangWatch watch("the hub's start on named pipes");
    RerirezProfile().load();
    MainViewController& hub = started();
    EXPECT_EQ(hub.ApplyUserIcon(), AppError::FileRead);
    EXPECT_FALSE(hub.mainMenuViewController->userImage->pixmap().isNull());
}

}  // namespace
}  // namespace kalvero::hub
