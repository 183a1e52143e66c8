// The hub's window on simulated devices: its cards, the settings dialog, the
// waits for KALVERO Q3 Software and the launches, seen on screen (offscreen),
// in the files and on the session bus.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Controls/DialogMessageBox.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/MessageBoxPresenter.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThinScrollBar.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Device/InterAppNotification.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/AppUtilLaunchSettings.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/ApplicationProfile.h"
#include "CommonSource/XML/RerirezProfile.h"
#include "CommonSource/XML/ZipUtil.h"
#include "devsim/InProcessLink.h"
#include "devsim/SimRig.h"
#include "hub/AppDelegate.h"
#include "hub/DeviceInfoController.h"
#include "hub/DeviceInfoListViewController.h"
#include "hub/DeviceInfoView.h"
#include "hub/DialogFirmwareFileSelect.h"
#include "hub/DialogFirmwareUpdate.h"
#include "hub/DialogSettings.h"
#include "hub/HubActivity.h"
#include "hub/InterAppRequest.h"
#include "hub/MainViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/Folders.h"
#include "platform/core/Pump.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/HidManager.h"
#include "platform/hid/SimHidBackend.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/ProgramInstance.h"
#include "platform/ui/ModalSession.h"
#include "support/ScriptedFilePanel.h"
#include "support/TextFit.h"
#include "support/WindowInput.h"
#include "support/WindowOwners.h"
#include "tests/hub/HubWindowRig.h"

namespace kalvero::hub {
namespace {

namespace fs = std::filesystem;
namespace input = kalvero::test::input;
using kalvero::test::cutTexts;

using namespace rig;

// Runs `step` on the main loop once `ready` holds (the modal dialogs run
// their own loops, so a test acts on them from inside).
void when(std::function<bool()> ready, std::function<void()> step) {
    // The timer belongs to the application, not to the caller's scope, and looks every 10 ms. It
    // copies both functions, but whatever they capture by reference must live until the step has
    // run. If `ready` never holds, the timer goes on polling and the step is not run.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ready, step] {
        if (ready()) {
            // Stopped before the step, which may run a dialog's loop of its own: a timer still
            // going would fire in that loop and run the step again. deleteLater leaves the timer
            // and this lambda alive until control is back in the loop that fired it.
            timer->stop();
            timer->deleteLater();
            step();
        }
    });
    timer->start(10);
}

std::string shared() {
    return *platform::Folders::sharedFolder();
}

// A file that cannot be opened gives an empty string and no error, so a test can poll for a file
// that a program has yet to write.
std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A failed assertion in here ends only this function; the calling test goes on with the failure
// recorded.
void writePng(const std::string& path, QColor colour) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

// Saves what the window shows when KALVERO_HUB_RENDER names a folder.
void render(QWidget& window, const std::string& name) {
    if (const char* folder = std::getenv("KALVERO_HUB_RENDER")) {
        window.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }
}

using HubWindow = HubWindowRig;

// The simulator lists the Q3S before the Bluetooth keyboard, while the cards put both Q4 keyboards
// first, so the order checked here is the hub's own. Each theme and language gets a new hub
// through startIn.
TEST_F(HubWindow, CardsShowTheDevicesInSeriesOrderWithTheNamesReadFromTheKeyboards) {
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
            MainViewController& hub = startIn(theme, language);
            ASSERT_TRUE(pumpUntil([&] { return cardsShown(4); }));
            const auto shown = cards();
            EXPECT_EQ(shown[0]->deviceLocation, kQ4Usb);
            EXPECT_EQ(shown[1]->deviceLocation, kQ4Bluetooth);
            EXPECT_EQ(shown[2]->deviceLocation, kQ3S);
            EXPECT_EQ(shown[3]->deviceLocation, kMouse);
            for (int i = 0; i < 3; ++i) {
                // Indexes 0 to 2 are the three keyboards in the hub's own list; the mouse, at 3,
                // has no name to be read from it.
                EXPECT_TRUE(
                    hub.devices.rerirezDeviceList[static_cast<std::size_t>(i)]->isDeviceNameCheck);
                EXPECT_FALSE(shown[static_cast<std::size_t>(i)]->deviceName->text().isEmpty());
            }
            EXPECT_FALSE(shown[1]->buttonFWUpdate->isEnabled()) << "Bluetooth: no update";
            EXPECT_TRUE(shown[0]->buttonFWUpdate->isEnabled());
            EXPECT_TRUE(shown[3]->buttonFWUpdate->isHidden()) << "the mouse has no firmware button";
            EXPECT_EQ(shown[3]->deviceType->text(), Theme::localized("DeviceListProductTypeMouse"));
            // The device is plugged in as KM1A and its card shows KM1A00. The Japanese text
            // differs in the colon too, which is the full-width one.
            EXPECT_EQ(shown[3]->model_Q2->text(), language == AppLanguage::English
                                                      ? QString("Model: KM1A00")
                                                      : QString::fromUtf8("型番：KM1A00"));
            // Compared with an empty list rather than by its size, so a failure prints the texts
            // that are cut.
            EXPECT_EQ(cutTexts(hub.baseWindow()), std::vector<std::string>{});
            render(*hub.baseWindow(), std::string("hub-") +
                                          (theme == AppTheme::Dark ? "dark" : "light") + "-" +
                                          (language == AppLanguage::Japanese ? "ja" : "en"));
        }
    }
}

// The settings entry carries its picture itself: pressing it and then the
// devices entry moves the selection mark but leaves the picture shown.
TEST_F(HubWindow, TheSettingsEntryKeepsItsPictureWhileTheMarkMoves) {
    MainViewController& hub = start();
    MainMenuViewController& menu = *hub.mainMenuViewController;
    menu.menuSelect(3);
    menu.menuSelect(0);
    EXPECT_FALSE(menu.menu[3]->image().isNull());
    EXPECT_TRUE(menu.menuArrow[3]->isHidden());
    EXPECT_FALSE(menu.menuArrow[0]->isHidden());
}

// A press on the settings entry opens the dialog; the devices entry keeps the
// one mark, while the dialog is up and after it closed.
TEST_F(HubWindow, TheSettingsEntryOpensTheDialogAndTheMarkStaysOnTheDevices) {
    MainViewController& hub = start();
    MainMenuViewController& menu = *hub.mainMenuViewController;
    const auto markedDevicesOnly = [&] {
        EXPECT_FALSE(menu.menuArrow[0]->isHidden());
        EXPECT_TRUE(menu.menuArrow[3]->isHidden());
        EXPECT_FALSE(menu.menu[3]->isChecked());
        EXPECT_NE(menu.menu[3]->titleColor, Theme::color(AppParam::FontColorCherryRed));
    };
    bool dialogSeen = false;
    // This has to be in place before the click below: the click runs the dialog's own loop and
    // returns only after the dialog has closed, so everything about the open dialog must be
    // checked from in here.
    input::WhenShown cancel(
        [&](QWidget& window) {
            return hub.dialogSettings && &window == hub.dialogSettings->window();
        },
        [&](QWidget&) {
            dialogSeen = true;
            markedDevicesOnly();
            // Ends the dialog's loop; without it the click on the settings entry would not come
            // back.
            EXPECT_TRUE(input::click(*hub.dialogSettings->buttonCancel));
        });
    EXPECT_TRUE(input::click(*menu.menu[3]));
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(hub.dialogSettings->window(), nullptr);
    markedDevicesOnly();
}

// The settings dialog belongs to the hub's window, its drop-down's list and a
// box opened over it to the dialog, each from the moment the window system
// makes its window.
TEST_F(HubWindow, TheSettingsDialogItsListAndItsBoxesBelongToTheWindowTheyOpenOver) {
    MainViewController& hub = start();
    // Set up before any dialog opens, so that it is there when their windows are made.
    kalvero::test::WindowOwners owners;
    QWindow* dialogHandle = nullptr;
    QWindow* dialogParent = nullptr;
    QWindow* listParent = nullptr;
    QWindow* boxParent = nullptr;
    input::WhenShown inDialog(
        [&](QWidget& window) {
            return hub.dialogSettings && &window == hub.dialogSettings->window();
        },
        [&](QWidget& dialog) {
            // Kept for the comparisons after the dialog has gone. From then on the pointer is only
            // compared, never followed.
            dialogHandle = dialog.windowHandle();
            dialogParent = owners.parentAtBirth(dialog);
            ZTPopupButton& language = *hub.dialogSettings->comboBoxLanguage;
            EXPECT_TRUE(input::click(language));
            EXPECT_TRUE(pumpUntil([] { return QApplication::activePopupWidget() != nullptr; }));
            // The wait above may have failed without ending the step, so the list is taken only if
            // there is one. listParent then stays null and the comparison at the end fails.
            if (QWidget* list = QApplication::activePopupWidget()) {
                listParent = owners.parentAtBirth(*list);
            }
            // The list is put away before the message box comes up, so that the box opens over the
            // dialog alone.
            language.hidePopup();
            // Nested in the dialog's step because messageBox below blocks in turn. The order is:
            // arm this, open the box, click its OK from inside, then cancel the dialog from the
            // outer step.
            input::WhenShown inBox(
                [&](QWidget& window) {
                    return hub.dialogMessageBox() && &window == hub.dialogMessageBox()->window();
                },
                [&](QWidget& box) {
                    boxParent = owners.parentAtBirth(box);
                    EXPECT_TRUE(input::click(*hub.dialogMessageBox()->okButton));
                });
            AppUtil::messageBox("FwUpdateErrorQ3AppExist", "OK", "");
            EXPECT_TRUE(input::click(*hub.dialogSettings->buttonCancel));
        });
    EXPECT_TRUE(input::click(*hub.mainMenuViewController->menu[3]));
    ASSERT_TRUE(inDialog.done());
    EXPECT_EQ(dialogParent, hub.baseWindow()->windowHandle());
    ASSERT_NE(dialogHandle, nullptr);
    EXPECT_EQ(listParent, dialogHandle);
    EXPECT_EQ(boxParent, dialogHandle);
    const std::vector<std::string> orphans = owners.orphans();
    // The message is built only when the check fails, which is when the list has a first entry to
    // read.
    EXPECT_TRUE(orphans.empty()) << orphans.front();
}

// Counts the page reads in the simulator's frame log, since the cards look the same whether a name
// came from the cache or from the keyboard.
TEST_F(HubWindow, NamesAreCachedByModelAndLocationAndReadAgainAfterAReplugElsewhere) {
    MainViewController& hub = start();
    ASSERT_TRUE(pumpUntil([&] { return cardsShown(4); }));
    // Host frames begin AA AA, then the command; 0xC1 reads a ROM page.
    static const std::vector<std::uint8_t> kMarker = {0xAA, 0xAA};
    // Counts the host's frames whose third byte from the marker on is 0xC1. AA AA C1 counts, with
    // or without bytes ahead of it; AA AA at the very end does not, since at + 2 is then the end
    // and there is no command to read.
    const auto romReads = [&](std::int64_t location) {
        std::size_t n = 0;
        for (const auto& record : sim.server->device(location)->frameLog().records()) {
            const auto& b = record.bytes;
            const auto at = std::search(b.begin(), b.end(), kMarker.begin(), kMarker.end());
            n += record.fromHost && at != b.end() && at + 2 < b.end() && at[2] == 0xC1 ? 1 : 0;
        }
        return n;
    };
    const auto readsBefore = romReads(kQ4Usb);
    // Without a first read, the equality below would hold with zero on both sides and prove
    // nothing.
    ASSERT_GT(readsBefore, 0U);
    hub.keyboardListChanged();
    EXPECT_EQ(romReads(kQ4Usb), readsBefore) << "a known name and number are not read again";

    // The same model and number comes back at 0x01400000 instead of 0x01200000, so only the
    // location part of the cache's key has changed.
    ASSERT_TRUE(sim.server->unplug(kQ3S));
    std::string error;
    ASSERT_TRUE(sim.server->plug(
        *devsim::DeviceSpec::parseLine("keyboard-q3 Q3SB1A1002 0x01400000 usb 01.02", error),
        error));
    // Four cards are also shown before the hub notices the change, so the count alone could end
    // the wait too early. The third card's location settles it, and its pointer is tested first
    // because the list may be rebuilt while the loop runs.
    ASSERT_TRUE(pumpUntil(
        [&] { return cardsShown(4) && cards()[2] && cards()[2]->deviceLocation == 0x01400000; }));
    EXPECT_GT(romReads(0x01400000), 0U) << "a keyboard at a new location is read";
}

// Uses the list controller alone on a bare widget, with made-up device entries, so the positions
// depend on the layout and not on any device.
TEST_F(HubWindow, CardsStack15PointsApartAndAnEmptyListShowsTheMessage) {
    QWidget area;
    DeviceInfoListViewController list(&area);
    // The scroll view gets 300 points of height.
    list.setFrame(QRect(0, 0, 640, 300 + 56 + 24));
    ASSERT_EQ(list.customerScrollView->height(), 300);
    EXPECT_FALSE(list.DeviceListNon->isHidden());
    HubDeviceList::InfoList five;
    for (int i = 0; i < 5; ++i) {
        // The locations 1 to 5 keep the five entries distinct although their model number is the
        // same.
        auto info = std::make_shared<RerirezDeviceInfo>();
        info->modelNumber = "Q4HA1E1102";
        info->deviceLocation = i + 1;
        five.push_back(info);
    }
    list.updateDeviceList(five);
    ASSERT_EQ(list.deviceInfos().size(), 5U);
    std::vector<int> tops;
    for (const auto& card : list.deviceInfos()) {
        EXPECT_EQ(card->itemView->height(), DeviceInfoController::kHeight);
        EXPECT_EQ(card->itemView->width(), list.documentView->width());
        tops.push_back(card->itemView->y());
    }
    // A card is 80 high, so each top lies 80 + 15 = 95 below the one before. The last starts at 4
    // × 95 = 380 and the document ends with it at 380 + 80 = 460, with no gap after it.
    EXPECT_EQ(tops, (std::vector<int>{0, 95, 190, 285, 380}));
    EXPECT_EQ(list.documentView->height(), 460);
    EXPECT_TRUE(list.DeviceListNon->isHidden());

    list.updateDeviceList({five.front()});
    // One card needs only 80, but the document does not become lower than the 300 of the scroll
    // view.
    EXPECT_EQ(list.documentView->height(), 300);
    list.updateDeviceList({});
    EXPECT_FALSE(list.DeviceListNon->isHidden());
    EXPECT_FALSE(list.DeviceListFAQ->isHidden());
}

// More cards than the list shows: a thin scroll bar in the theme's colours,
// beside the cards and not over them. Paging through the list with it, every
// text of every kind of card is whole in both themes and languages, a name of
// 32 characters and a hardware number of 16 included.
TEST_F(HubWindow, EveryCardShowsItsTextsWholeBesideAThinScrollBar) {
    std::string error;
    // Added to the rig's four before the hub starts, which makes eight cards, more than fit. They
    // bring in further models and longer version numbers such as 12.10.
    for (const char* line : {"keyboard-q3 Q30A1A1001 0x01600000 usb 01.00",
                             "keyboard-q3 W1HC1C1001 0x01700000 usb 01.00",
                             "keyboard-q2 TX1234AB 0x01800000 usb 12.10 product=0x0250",
                             "mouse KM10A14B 0x01900000 usb 10.14 product=0x0203"}) {
        ASSERT_TRUE(sim.server->plug(*devsim::DeviceSpec::parseLine(line, error), error)) << line;
    }
    // KALVERO Q3 Software holds the first keyboard and gave it a long name.
    platform::ProgramInstance q3(platform::BundleIdentifier::kQ3);
    ASSERT_EQ(q3.claim(), platform::ProgramInstance::Claim::First);
    // W is among the widest letters, so 32 of them try the name's room hard. The second text has 4
    // + 1 + 4 + 1 + 4 + 1 + 1 = 16 characters. The file has to exist before startIn, as the hub
    // takes a held keyboard's name from it.
    AppUtil::createDeviceInfoFile(kQ4Usb, std::string(32, 'W'), "WWWW-WWWW-WWWW-W");
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
            const std::string look = std::string(theme == AppTheme::Dark ? "dark" : "light") +
                                     (language == AppLanguage::Japanese ? "-ja" : "-en");
            MainViewController& hub = startIn(theme, language);
            // The count can be right while the hub is still at work, and work going on could
            // change the cards during the checks below.
            ASSERT_TRUE(pumpUntil([&] { return cardsShown(8) && !HubActivity::isBusy(); }));
            const auto shownCards = cards();
            // Found by its location, so this check does not depend on where the added keyboards
            // fall in the order.
            const auto named =
                std::find_if(shownCards.begin(), shownCards.end(),
                             [](const auto& card) { return card->deviceLocation == kQ4Usb; });
            ASSERT_NE(named, shownCards.end());
            EXPECT_EQ((*named)->deviceName->text().toStdString(), std::string(32, 'W'));
            render(*hub.baseWindow(), "hub-cards-" + look);

            QScrollArea& list = *hub.deviceInfoList->customerScrollView;
            QScrollBar& bar = *list.verticalScrollBar();
            ASSERT_TRUE(bar.isVisible()) << look;
            EXPECT_LE(bar.width(), ThinScrollBar::kWidth) << look;
            // Starts out transparent, so that the pixels read below come from the bar's own
            // drawing.
            QImage drawn(bar.size(), QImage::Format_ARGB32);
            drawn.fill(Qt::transparent);
            bar.render(&drawn);
            const QColor knob = Theme::color(AppParam::TableViewHighlightColorLight,
                                             AppParam::TableViewHighlightColorDark);
            // Six pixels from the top is inside the knob, because a new list has not been scrolled
            // yet. This has to be read before the paging below moves the knob.
            EXPECT_EQ(drawn.pixelColor(bar.width() / 2, 6), knob) << look;
            EXPECT_NE(drawn.pixelColor(bar.width() / 2, bar.height() - 3), QColor(Qt::white))
                << look << ": no end box";

            // Both the bar and the cards are put in the coordinates of the hub's window; in their
            // own, the rectangles could not be compared.
            const QRect barInWindow(bar.mapTo(hub.baseWindow(), QPoint()), bar.size());
            for (const auto& card : cards()) {
                ASSERT_TRUE(card);
                QWidget& view = *card->itemView;
                // True only when the whole card is in view; a card cut by the edge needs another
                // page.
                const auto inViewport = [&] {
                    const QRect at(view.mapTo(list.viewport(), QPoint()), view.size());
                    return list.viewport()->rect().contains(at);
                };
                // A click just above the bar's lower end pages down. The cards are taken from top
                // to bottom, so paging one way reaches them all, and the limit of ten makes a bar
                // that does not move fail the check below instead of looping for ever.
                for (int page = 0; page < 10 && !inViewport(); ++page) {
                    ASSERT_TRUE(input::click(bar, QPoint(bar.width() / 2, bar.height() - 4)));
                }
                ASSERT_TRUE(inViewport()) << look;
                const QRect cardInWindow(view.mapTo(hub.baseWindow(), QPoint()), view.size());
                EXPECT_FALSE(cardInWindow.intersects(barInWindow)) << look;
                // No value means that nothing keeps a click from the arrow's centre.
                EXPECT_EQ(input::unreachable(*card->imageArrow, input::centreOf(*card->imageArrow)),
                          std::nullopt)
                    << look;
                EXPECT_EQ(cutTexts(&view), std::vector<std::string>{})
                    << look << " " << card->deviceType->text().toStdString();
            }
        }
    }
}

// The vertical axis grows upwards here: a y of 10 under a visible frame starting at 40 is beyond
// its bottom edge. The size is never changed, only the position.
TEST_F(HubWindow, SavedPlacementIsClampedIntoTheVisibleFrame) {
    const QRectF visible(0, 40, 1920, 1000);
    struct Case {
        QRectF saved;
        QRectF expected;
    };
    // In the first case 1220 + 1000 = 2220 passes the right edge at 1920 by 300, so x becomes 920.
    // In the third neither side fits, and the window goes to the frame's own corner (0, 40). The
    // last lies inside, 100 + 1000 and 100 + 680 being within 1920 and 1040, and stays as it is.
    const Case cases[] = {
        {{1220, 100, 1000, 680}, {920, 100, 1000, 680}},  // 300 beyond the right edge
        {{-50, 10, 1000, 680}, {0, 40, 1000, 680}},       // beyond the left and bottom edges
        {{100, 100, 2400, 1200}, {0, 40, 2400, 1200}},    // larger than the screen
        {{100, 100, 1000, 680}, {100, 100, 1000, 680}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainViewController::clampedPlacement(c.saved, visible), c.expected);
    }
}

TEST_F(HubWindow, SettingsOkPostsTheNameBeforeCommonIniAndRefusesA17thCharacter) {
    // start() and not startIn(), which would write Common.ini beforehand and spoil the check on
    // which comes first.
    MainViewController& hub = start();
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    std::string posted;
    // Starts as true, so the test fails if the step in the dialog never runs.
    bool commonHadName = true;
    const auto observer =
        center.addObserver(InterAppNotification::kChangeSettingQ3,
                           [&](const std::string&, const platform::UserInfo& info) {
                               posted = InterAppRequest::text(info, "UserName");
                           });
    bool quitRefused = false;
    std::string typed;
    // Armed before settingsMenu_Click, which runs the dialog and returns only when it has closed.
    when(
        [&] {
            return hub.dialogSettings && hub.dialogSettings->window() &&
                   hub.dialogSettings->window()->isVisible();
        },
        [&] {
            DialogSettings& dialog = *hub.dialogSettings;
            // Asked while the dialog is up. The same call at the end of the test has to give the
            // opposite answer.
            quitRefused = !hub.windowClosing();
            render(*dialog.window(), "settings");
            dialog.appUserName->clear();
            dialog.appUserName->setFocus();
            // Seventeen letters, A to Q, typed key by key so that the field's limit applies as it
            // does for a user. The Q is the one refused.
            QTest::keyClicks(dialog.appUserName, "ABCDEFGHIJKLMNOPQ");
            typed = dialog.appUserName->text().toStdString();
            // Index 1 is the dark theme and index 0 in the next line is Japanese, as the checks
            // after the dialog show. Both differ from the light theme and the English that the rig
            // sets.
            dialog.comboBoxTheme->setCurrentIndex(1);
            dialog.comboBoxLanguage->setCurrentIndex(0);
            // Return in the name field stands for Save, as in the desktop's dialogs.
            input::key(*dialog.appUserName, Qt::Key_Return);
            // OK has posted; the opener writes Common.ini only after the run ends.
            commonHadName = fs::exists(shared() + "/Common.ini");
        });
    hub.settingsMenu_Click();
    EXPECT_TRUE(quitRefused);
    EXPECT_EQ(typed, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(AppParam::userName, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(hub._Theme, AppTheme::Dark);
    EXPECT_EQ(hub._AppLanguage, AppLanguage::Japanese);
    // The notification comes in through the main loop and may not have arrived when the dialog
    // returns, so the loop has to run before the text is compared.
    EXPECT_TRUE(pumpUntil([&] { return !posted.empty(); }));
    // The observer writes to a local of this test and must not outlive it.
    center.removeObserver(observer);
    EXPECT_EQ(posted, "ABCDEFGHIJKLMNOP");
    EXPECT_FALSE(commonHadName);
    // The settings are the entry profile.xml inside Common.ini, so the file is read through
    // ZipUtil and not as plain text.
    const std::string common = ZipUtil::load(shared() + "/Common.ini", "profile.xml", false);
    EXPECT_NE(common.find("<UserName>ABCDEFGHIJKLMNOP</UserName>"), std::string::npos);
    EXPECT_NE(common.find("<Theme>Dark</Theme>"), std::string::npos);
    EXPECT_TRUE(hub.windowClosing()) << "quitting is allowed once the dialog closed";
}

TEST_F(HubWindow, SettingsCancelPutsThePictureBackOrRemovesANewOne) {
    MainViewController& hub = start();
    const std::string picture = DialogSettings::userImagePath();
    // Cancel by its button, or by Escape as the desktop's dialogs take it.
    const auto runCancelled = [&](const std::function<void()>& duringDialog, bool byEscape) {
        when(
            [&] {
                return hub.dialogSettings && hub.dialogSettings->window() &&
                       hub.dialogSettings->window()->isVisible();
            },
            [&, duringDialog, byEscape] {
                // Comes before the cancel, so that the change falls between the opening, when the
                // old state is known, and the cancel that has to restore it.
                duringDialog();
                if (byEscape) {
                    input::key(*hub.dialogSettings->window(), Qt::Key_Escape);
                } else {
                    EXPECT_TRUE(input::click(*hub.dialogSettings->buttonCancel));
                }
            });
        hub.settingsMenu_Click();
    };
    writePng(picture, Qt::red);
    // Kept as bytes, so the check below asks for the very same file and not merely for a red
    // picture.
    const std::string original = readAll(picture);
    AppParam::appUserImagePath = "/home/u/old.png";
    runCancelled(
        [&] {
            // Stands for a new picture made in the dialog: the file and the remembered path change
            // together, and cancelling has to put back both. The paths are only compared as
            // strings.
            writePng(picture, Qt::blue);
            AppParam::appUserImagePath = "/home/u/new.png";
        },
        false);
    EXPECT_EQ(readAll(picture), original);
    EXPECT_EQ(AppParam::appUserImagePath, "/home/u/old.png");
    // The backup belongs to one run of the dialog. One left behind could be taken for the old
    // picture the next time.
    EXPECT_FALSE(fs::exists(DialogSettings::userImageBackupPath()));
    EXPECT_EQ(hub.ApplyUserIcon(), AppError::NoError);

    // The other case: no picture at the start, so there is nothing to put back and cancelling has
    // to remove the new one. This run ends by Escape, which covers both ways out.
    fs::remove(picture);
    runCancelled([&] { writePng(picture, Qt::blue); }, true);
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_EQ(hub.ApplyUserIcon(), AppError::FileNotExist);
}

// Escape in the open Language list closes the list only, whichever window
// the key reaches: the list's own (an X server gives it the keyboard while it
// is open) or the dialog's (a Wayland compositor leaves the keyboard with the
// dialog). A second Escape then cancels the dialog, as it does without a list.
TEST_F(HubWindow, EscapeInTheOpenLanguageListClosesTheListOnlyAndASecondTheDialog) {
    MainViewController& hub = start();
    // Both rounds use the same hub, so the second also shows that the dialog opens and works again
    // after the first was cancelled.
    for (const bool toTheDialog : {false, true}) {
        SCOPED_TRACE(toTheDialog ? "Escape to the dialog's window" : "Escape to the list's window");
        // All three start as false, so a step that did not run counts as a failure.
        bool listOpened = false;
        bool listClosed = false;
        bool dialogStayed = false;
        when(
            [&] {
                return hub.dialogSettings && hub.dialogSettings->window() &&
                       hub.dialogSettings->window()->isVisible();
            },
            [&] {
                QWidget& dialog = *hub.dialogSettings->window();
                ZTPopupButton& list = *hub.dialogSettings->comboBoxLanguage;
                EXPECT_TRUE(input::click(list));
                // The drop-down's list lives in a top-level window of its own, which is reached
                // through its view.
                QWidget& popup = *list.view()->window();
                listOpened = pumpUntil([&] { return popup.isVisible(); });
                // Sent to the window and not to a widget, so Qt itself picks the receiver, as it
                // does for a key that comes from the window system. Sending it straight to the
                // list or the dialog would skip the routing under test.
                QTest::keyClick(toTheDialog ? dialog.windowHandle() : popup.windowHandle(),
                                Qt::Key_Escape);
                listClosed = pumpUntil([&] { return !popup.isVisible(); });
                // Visibility alone is not enough: the dialog's modal run could have been ended
                // while its window is still on screen.
                dialogStayed = dialog.isVisible() && platform::ModalSession::isRunning(dialog);
                // Also what lets settingsMenu_Click return; with the dialog left open the test
                // would not go on.
                input::key(dialog, Qt::Key_Escape);
            });
        hub.settingsMenu_Click();
        EXPECT_TRUE(listOpened);
        EXPECT_TRUE(listClosed);
        EXPECT_TRUE(dialogStayed) << "the first Escape ended the dialog";
        EXPECT_EQ(hub.dialogSettings->window(), nullptr) << "the second Escape left the dialog";
    }
}

// Three loops lie inside each other here: the test's call to settingsMenu_Click runs the settings
// dialog, whose picture button runs the picture dialog. Each step that closes an inner dialog is
// therefore armed before the click that opens it.
TEST_F(HubWindow, EditMakesASquareUserPictureAndShowsItAtOnce) {
    MainViewController& hub = start();
    const std::string source = platform::Folders::documents() + "/wide.png";
    fs::create_directories(fs::path(source).parent_path());
    // Wider than high on purpose, so a picture saved without being cropped would be 300 × 200 and
    // fail the check for a square.
    QImage wide(300, 200, QImage::Format_ARGB32);
    wide.fill(Qt::green);
    ASSERT_TRUE(wide.save(QString::fromStdString(source)));
    // Answers the file panel with the path given to choose(), so it has to be set up before the
    // picture button is clicked.
    test::ScriptedFilePanels panels;
    panels.choose(QString::fromStdString(source));
    // The picture dialog is not reachable through the settings dialog here, so its Save button is
    // found by its text in the current language.
    const QString save = Theme::localized("RerirezSaveButton");
    when(
        [&] {
            return hub.dialogSettings && hub.dialogSettings->window() &&
                   hub.dialogSettings->window()->isVisible();
        },
        [&] {
            // The picture dialog runs its own loop: press its Save from inside.
            when(
                [&] {
                    for (QWidget* top : QApplication::topLevelWidgets()) {
                        // The settings dialog is left out, since a button of its own with the same
                        // text would be taken for the one wanted.
                        if (top != hub.dialogSettings->window() && top->isVisible()) {
                            for (auto* button : top->findChildren<ZTButton*>()) {
                                if (button->text() == save) {
                                    return true;
                                }
                            }
                        }
                    }
                    return false;
                },
                [&] {
                    for (QWidget* top : QApplication::topLevelWidgets()) {
                        for (auto* button : top->findChildren<ZTButton*>()) {
                            if (top != hub.dialogSettings->window() && button->text() == save) {
                                // Returns at once after the click, which may close the dialog and
                                // destroy its widgets; going on through the lists could touch
                                // buttons that are gone.
                                button->click();
                                return;
                            }
                        }
                    }
                });
            // Does not return before the picture dialog has been saved and closed, so the OK in
            // the next line accepts a picture that is already made.
            hub.dialogSettings->userIconButton->click();
            hub.dialogSettings->buttonOK->click();
        });
    hub.settingsMenu_Click();
    const QImage saved(QString::fromStdString(DialogSettings::userImagePath()));
    ASSERT_FALSE(saved.isNull());
    // Square on the canvas; whole pixels of the source may cost one or two.
    EXPECT_NEAR(saved.width(), saved.height(), 2);
    // The shorter side of the 300 × 200 source decides the square's size.
    EXPECT_EQ(saved.height(), 200);
    // The parameter remembers where the picture came from, while the square copy lies at
    // userImagePath().
    EXPECT_EQ(AppParam::appUserImagePath, source);
    EXPECT_EQ(hub.ApplyUserIcon(), AppError::NoError);
}

TEST_F(HubWindow, UnplugClosesTheSettingsDialogAndAnswersAMessageBox) {
    MainViewController& hub = start();
    ASSERT_TRUE(pumpUntil([&] { return cardsShown(4); }));
    // Nothing in this step closes the dialog, so settingsMenu_Click coming back at all is already
    // due to the unplug.
    when(
        [&] {
            return hub.dialogSettings && hub.dialogSettings->window() &&
                   hub.dialogSettings->window()->isVisible();
        },
        [&] { sim.server->unplug(kMouse); });
    hub.settingsMenu_Click();
    EXPECT_EQ(hub.dialogSettings->window(), nullptr);

    // The first round is a notice with an OK only, the second a question with a Cancel as well.
    // Each takes away a different device, since a location can be unplugged only once.
    for (const bool question : {false, true}) {
        int answer = -1;
        when(
            [&] {
                return hub.dialogMessageBox() && hub.dialogMessageBox()->window() &&
                       hub.dialogMessageBox()->window()->isVisible();
            },
            [&] { sim.server->unplug(question ? kQ3S : kQ4Bluetooth); });
        answer = AppUtil::messageBox("FwUpdateErrorQ3AppExist", "OK", question ? "Cancel" : "");
        // The notice returns 1 and the question 0, so a device that goes away is not taken for a
        // yes.
        EXPECT_EQ(answer, question ? 0 : 1);
    }
}

TEST_F(HubWindow, APlugClosesAnOpenMenu) {
    MainViewController& hub = start();
    // Waits until the start has settled, so that the menu is not closed by a change that belongs
    // to the first listing.
    ASSERT_TRUE(pumpUntil([&] { return cardsShown(4) && !HubActivity::isBusy(); }));
    QMenu menu(hub.baseWindow());
    menu.addAction("entry");
    // popup() returns at once, unlike exec(), so the test itself can go on and plug a device while
    // the menu is open.
    menu.popup(hub.baseWindow()->mapToGlobal(QPoint(300, 300)));
    // The value is set once the hub has noticed the open menu. A device plugged in earlier could
    // be handled as if there were none.
    ASSERT_TRUE(pumpUntil([&] { return hub.showMenuDeviceListCount.has_value(); }));
    std::string error;
    ASSERT_TRUE(sim.server->plug(
        *devsim::DeviceSpec::parseLine("mouse KM1A 0x01500000 usb 01.10", error), error));
    EXPECT_TRUE(pumpUntil([&] { return !menu.isVisible(); }));
    // Without a value the hub no longer counts a menu as open.
    EXPECT_FALSE(hub.showMenuDeviceListCount);
    // The list follows once the menu is gone.
    EXPECT_TRUE(pumpUntil([&] { return cardsShown(5); }));
}

TEST_F(HubWindow, AKeyboardHeldByQ3ShowsTheNameOfItsDeviceInformationFile) {
    platform::ProgramInstance q3(platform::BundleIdentifier::kQ3);
    // The claim and the file both have to be there before start(), because the hub decides during
    // its first listing whether to ask the keyboard or to read the file.
    ASSERT_EQ(q3.claim(), platform::ProgramInstance::Claim::First);
    AppUtil::createDeviceInfoFile(kQ4Usb, "Held by Q3", "HN-Q3");
    // A stray file beside it does not matter.
    std::ofstream(AppUtil::deviceInfoFolder() + ".aaa") << "x";
    MainViewController& hub = start();
    ASSERT_TRUE(pumpUntil([&] { return cardsShown(4) && !HubActivity::isBusy(); }));
    EXPECT_EQ(cards()[0]->deviceName->text(), "Held by Q3");
    EXPECT_EQ(hub.devices.rerirezDeviceList[0]->hardNumber, "HN-Q3");
    // Counts every frame sent by the host, whatever its command, so it also catches a read other
    // than that of the name.
    const auto hostFrames = [&] {
        std::size_t n = 0;
        for (const auto& record : sim.server->device(kQ4Usb)->frameLog().records()) {
            n += record.fromHost ? 1 : 0;
        }
        return n;
    };
    // Only the enumerator's model question reached the held keyboard, no name read.
    EXPECT_LE(hostFrames(), 6U);
}

// KALVERO Q3 Software holds a keyboard (seized, as over USB) while the list
// is rebuilt: the enumerator cannot ask it, so the rebuild leaves it out, and
// its card comes back from the program's answer, which carries no firmware
// version when the program knows the name and number already. Once the
// program has let go, the version is read again as the list changes.
TEST_F(HubWindow, AKeyboardHeldByQ3DuringARebuildIsShownFromItsAnswerWithoutAVersion) {
    start();
    ASSERT_TRUE(pumpUntil([&] { return cardsShown(4) && !HubActivity::isBusy(); }));
    // Answers "no card" when the keyboard is missing, which differs from the text of a card
    // without a version. Pointers are tested because the list is rebuilt between the calls.
    const auto q3sFirmware = [&]() -> std::string {
        for (const auto& card : cards()) {
            if (card && card->deviceLocation == kQ3S) {
                return card->firmVersionLabel->text().toStdString();
            }
        }
        return "no card";
    };
    // The label is the localized prefix, a space and the version. Without a version the prefix and
    // the space remain, which is what the check during the hold expects.
    const std::string shown = Theme::localized("DevFwVer").toStdString() + " ";
    EXPECT_EQ(q3sFirmware(), shown + "01.02");

    // A second backend on the same simulator plays the other program: it has its own manager and
    // handles, so what it seizes is held against the hub.
    auto q3Side = std::make_shared<platform::SimHidBackend>(
        std::make_shared<devsim::InProcessLink>(sim.server));
    platform::HidManager manager(q3Side);
    manager.setDeviceMatching({platform::HidMatching{.locationID = kQ3S}});
    const auto devices = manager.copyDevices();
    // The matching is by location, so the one device found is the Q3S keyboard.
    ASSERT_EQ(devices.size(), 1U);
    ASSERT_EQ(devices.front()->open(platform::HidOpenOption::Seize), platform::HidStatus::Success);
    // Held by pointer so that it can be let go in the middle of the test, when the program quits.
    auto q3 = std::make_unique<platform::ProgramInstance>(platform::BundleIdentifier::kQ3);
    ASSERT_EQ(q3->claim(), platform::ProgramInstance::Claim::First);
    AppUtil::createDeviceInfoFile(kQ3S, "KALVERO Keyboard", "Q3SB1A0001");
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    int answers = 0;
    // Plays the program's side of the exchange: each request for device information is answered at
    // once from within the handler. The empty firmVersion is the point of the test, and
    // DeviceLocation ties the answer to the seized keyboard.
    const auto answering =
        center.addObserver(InterAppNotification::kRequestDeviceInfo,
                           [&](const std::string&, const platform::UserInfo&) {
                               ++answers;
                               center.post(InterAppNotification::kResponseDeviceInfo,
                                           {{"DeviceLocation", std::to_string(kQ3S)},
                                            {"productID", "784"},
                                            {"vendorID", "19286"},
                                            {"hardNumber", "Q3SB1A0001"},
                                            {"firmVersion", ""},
                                            {"DeviceName", "KALVERO Keyboard"},
                                            {"ModelNumber", "Q3SB1A"},
                                            {"findDeviceOnly", "false"}});
                           });
    std::string error;
    const auto mouse = *devsim::DeviceSpec::parseLine("mouse KM1A 0x01500000 usb 01.10", error);
    // The mouse has nothing to do with the keyboard; plugging it in is only a way to make the hub
    // rebuild its list while the Q3S is held.
    ASSERT_TRUE(sim.server->plug(mouse, error));
    // Five cards are the first four and the new mouse, so the held keyboard has to be among them
    // again. `answers` shows that the hub did ask.
    ASSERT_TRUE(pumpUntil([&] { return answers > 0 && cardsShown(5) && !HubActivity::isBusy(); }));
    EXPECT_EQ(q3sFirmware(), shown);

    // The program quits: it lets the keyboard go and removes its file.
    center.removeObserver(answering);
    devices.front()->close();
    AppUtil::removeDeviceInfoFile();
    q3.reset();
    ASSERT_TRUE(sim.server->unplug(mouse.location));
    // Three is one fewer than the four devices still plugged in. The plug after this is the list
    // change that has to bring the Q3S version back.
    ASSERT_TRUE(pumpUntil([&] { return cardsShown(3) && !HubActivity::isBusy(); }));
    // The same mouse at the same location, used once more only to make the list change.
    ASSERT_TRUE(sim.server->plug(mouse, error));
    EXPECT_TRUE(pumpUntil([&] { return q3sFirmware() == shown + "01.02"; }));
}

// Every text of the hub's dialogs fits its control, in both themes and both
// languages (and the dialogs are saved as pictures on request).
TEST_F(HubWindow, DialogTextsFitInBothThemesAndLanguages) {
    // Measures each text in its control's own font. Labels that show a picture or nothing are
    // passed over, and a button's text has to leave 8 pixels of its width free.
    const auto fits = [](const QWidget& window, const std::string& name) {
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && label->pixmap().isNull()) {
                EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                          label->width())
                    << name << ": " << label->text().toStdString();
            }
        }
        for (const ZTButton* button : window.findChildren<ZTButton*>()) {
            EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8,
                      button->width())
                << name << ": " << button->text().toStdString();
        }
    };
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
            // Set directly, without starting a hub: the dialogs below are built on their own and
            // take the look in force when they are made, so this has to come first.
            AppParam::appTheme = theme;
            AppParam::appLanguage = language;
            const std::string suffix = std::string(theme == AppTheme::Dark ? "-dark" : "-light") +
                                       (language == AppLanguage::Japanese ? "-ja" : "-en");
            DialogSettings settings;
            // Run before measuring, since it prepares the dialog's items and the texts have to be
            // in place.
            settings.InitDialogItem();
            fits(*settings.window(), "settings" + suffix);
            render(*settings.window(), "settings" + suffix);
            DialogFirmwareFileSelect select("", kQ4Usb, {});
            // No file has been chosen, so a file name is put in by hand to have a text to measure.
            select.updatePathLabel->setText("Q4HA1E1102.kvb");
            fits(*select.window(), "firmware-file" + suffix);
            render(*select.window(), "firmware-file" + suffix);
            // Stands in for the hub's window at its own size, because the progress display is laid
            // out in the widget it is given. That is also why the body is measured and saved here
            // and not a dialog's window.
            QWidget body;
            body.resize(MainViewController::kWindowSize);
            DialogFirmwareUpdate progress(body);
            progress.displayMessage(Theme::localized("KeyboardFirmwareUpdate"));
            fits(body, "firmware-progress" + suffix);
            render(body, "firmware-progress" + suffix);
        }
    }
}

TEST_F(HubWindow, QuittingLeavesTheLockFolderWhileQ3RunsAndRemovesItOtherwise) {
    const std::string folder = shared() + "/.lockDevices";
    // Made by hand, as no hub has run here to create it.
    fs::create_directories(folder);
    {
        // The block ends the claim: when this object goes, the other program no longer counts as
        // running, and the second call below meets the opposite case.
        platform::ProgramInstance q3(platform::BundleIdentifier::kQ3);
        ASSERT_EQ(q3.claim(), platform::ProgramInstance::Claim::First);
        AppDelegate::applicationWillTerminate();
        EXPECT_TRUE(fs::exists(folder));
    }
    AppDelegate::applicationWillTerminate();
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(HubWindow, AnUnansweredRequestReturnsAfterItsTimeWhileTheLoopRuns) {
    int posted = 0;
    // A timer of zero fires only when the event loop runs. Nothing else in this test runs the loop
    // before the check, so a count of 1 shows that the request's wait did.
    QTimer::singleShot(0, qApp, [&] { ++posted; });
    const double before = platform::Clock::now();
    const auto answer = InterAppRequest::sendRequestSynchronously(
        InterAppNotification::kRequestDeviceInfo, {}, 30.0);
    // No observer is registered yet, so the request can end only by its time running out.
    EXPECT_FALSE(answer);
    EXPECT_GE(platform::Clock::now() - before, 30.0);
    EXPECT_EQ(posted, 1);

    // Any answer ends the wait; an empty one is no payload.
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    const auto responder =
        center.addObserver(InterAppNotification::kRequestDeviceInfo,
                           [&](const std::string&, const platform::UserInfo&) {
                               center.post(InterAppNotification::kResponseDeviceInfo, {});
                           });
    const double again = platform::Clock::now();
    EXPECT_FALSE(InterAppRequest::sendRequestSynchronously(InterAppNotification::kRequestDeviceInfo,
                                                           {}, 600.0));
    // The result is empty here as it was above, so the time tells the two apart: less than the 600
    // seconds allowed means that the answer ended the wait.
    EXPECT_LT(platform::Clock::now() - again, 600.0);
    center.removeObserver(responder);
}

// Puts two small shell scripts in the place of the programs the hub starts. Each appends its own
// path and arguments as one line to the file "started", which is how a test sees what was
// launched, how often and with which device.
class Launches : public HubWindow {
  protected:
    void SetUp() override {
        HubWindow::SetUp();
        bin_ = fs::path(*platform::Folders::userApplicationSupport()) / "bin";
        fs::create_directories(bin_);
        // The rig clears a different folder, so the lines of an earlier test would still be here
        // and count as launches. Removing a file that does not exist is no error.
        fs::remove(bin_ / "started");
        for (const char* program : {"kalvero-q3", "kalvero-q2"}) {
            const fs::path path = bin_ / program;
            // The stream is a temporary and closes at the end of the statement, so the script is
            // complete before it is made executable. $0 and $* are left for the shell to fill in
            // when the script runs.
            std::ofstream(path) << "#!/bin/sh\necho \"$0 $*\" >> \"" << (bin_ / "started").string()
                                << "\"\n";
            fs::permissions(path, fs::perms::owner_all);
        }
        // Set before a test calls start(), so that the hub finds the scripts when it launches
        // something.
        setenv("KALVERO_BIN_DIR", bin_.c_str(), 1);
    }
    void TearDown() override {
        // The variable belongs to the whole process and would send the launches of later tests to
        // this folder.
        unsetenv("KALVERO_BIN_DIR");
        HubWindow::TearDown();
    }
    // Empty until the first script has run, so it can be polled.
    std::string started() const { return readAll((bin_ / "started").string()); }

    fs::path bin_;
};

TEST_F(Launches, ACardClickRewritesTheSettingsStartsTheProgramAndTellsIt) {
    ApplicationProfile q2;
    fs::create_directories(fs::path(AppUtil::q2SettingsFilePath()).parent_path());
    // The file has to exist before the click, which is to rewrite it. It holds default values, so
    // the mouse found in it later was put there by the hub.
    ASSERT_EQ(AppUtil::saveProfile(AppUtil::q2SettingsFilePath(), q2, "profile.xml"),
              AppError::NoError);
    start();
    ASSERT_TRUE(pumpUntil([&] { return cardsShown(4) && !HubActivity::isBusy(); }));
    std::vector<std::string> launches;
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    const auto observer = center.addObserver(
        InterAppNotification::kAppLaunch, [&](const std::string&, const platform::UserInfo& info) {
            launches.push_back(InterAppRequest::text(info, "DeviceLocation"));
        });

    // Card 3 is the mouse. The card's own handler is called directly, with its view as the sender.
    cards()[3]->backgroundViewMouseDown(cards()[3]->itemView);
    // The script runs as a process of its own and writes its line some time after the click has
    // returned.
    EXPECT_TRUE(pumpUntil([&] { return started().find("kalvero-q2") != std::string::npos; }));
    EXPECT_TRUE(pumpUntil([&] { return launches.size() == 1; }));
    EXPECT_EQ(launches.front(), std::to_string(kMouse));
    // The device also on the command line, for a program that is not running yet.
    EXPECT_NE(started().find("kalvero-q2 --select-device=" + std::to_string(kMouse) +
                             " --select-device-type=Mouse"),
              std::string::npos)
        << started();
    // A new profile loaded from the file, so the check sees what was written and not a value in
    // memory.
    ApplicationProfile read;
    ASSERT_EQ(AppUtil::loadProfile(AppUtil::q2SettingsFilePath(), read, "profile.xml"),
              AppError::NoError);
    EXPECT_EQ(read.selectDevice, kMouse);
    EXPECT_EQ(read.selectDeviceType, DeviceType::Mouse);

    // A newer keyboard: started, then told while the hub waits for the answer.
    bool told = false;
    // The first observer stays registered and gets this launch as well; its list is not looked at
    // again. This one compares the location, so a repeated message about the mouse does not set
    // `told`.
    const auto responder = center.addObserver(
        InterAppNotification::kAppLaunch, [&](const std::string&, const platform::UserInfo& info) {
            told = InterAppRequest::text(info, "DeviceLocation") == std::to_string(kQ3S);
        });
    cards()[2]->backgroundViewMouseDown(cards()[2]->itemView);
    // There is no wait between the click and this check on purpose: the notification must already
    // have been delivered inside the click.
    EXPECT_TRUE(told) << "the notification arrived during the click's own wait";
    EXPECT_TRUE(pumpUntil([&] { return started().find("kalvero-q3") != std::string::npos; }));
    EXPECT_NE(started().find("kalvero-q3 --select-device=" + std::to_string(kQ3S) +
                             " --select-device-type=Keyboard"),
              std::string::npos)
        << started();
    // For a keyboard the selection is checked in AppParam, where for the mouse it was checked in
    // the other program's settings file.
    EXPECT_EQ(AppParam::selectDeviceLocation, kQ3S);
    EXPECT_EQ(AppParam::selectDeviceType, DeviceType::Keyboard);
    center.removeObserver(responder);
    center.removeObserver(observer);
}

TEST_F(Launches, AutoStartStartsEachProgramOnceAndLeavesTheKeyboardClosed) {
    AppParam::autoStart = true;
    // Saved before start(), so the choice is also in the file when the hub reads its settings.
    RerirezProfile().save();
    start();
    // Waits for both names, because the scripts are separate processes and may write in either
    // order.
    ASSERT_TRUE(pumpUntil([&] {
        const std::string s = started();
        return s.find("kalvero-q3") != std::string::npos &&
               s.find("kalvero-q2") != std::string::npos;
    }));
    const std::string s = started();
    // The first and the last place being the same means that the name occurs once. Both would also
    // be equal if it were absent, which the wait above has ruled out.
    EXPECT_EQ(s.find("kalvero-q3"), s.rfind("kalvero-q3"));
    EXPECT_EQ(s.find("kalvero-q2"), s.rfind("kalvero-q2"));
    // The enumerator lists the mouse (KM1A) first and the Q3S keyboard before the Q4.
    EXPECT_NE(s.find("kalvero-q3 --select-device=" + std::to_string(kQ3S) +
                     " --select-device-type=Keyboard"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("kalvero-q2 --select-device=" + std::to_string(kMouse) +
                     " --select-device-type=Mouse"),
              std::string::npos)
        << s;
    // The keyboard started is the one left selected, although the mouse was started too.
    EXPECT_EQ(AppParam::selectDeviceLocation, kQ3S);
    EXPECT_EQ(AppParam::selectDeviceType, DeviceType::Keyboard);
    // The probe closed the keyboard: another process can take it at once.
    auto device = sim.device(kQ4Usb);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->open(platform::HidOpenOption::Seize), platform::HidStatus::Success);
}

}  // namespace
}  // namespace kalvero::hub
