// The hub on a Wayland compositor (sway, every window floating, as on a
// stacking desktop), with Qt's Wayland plugin, as it runs on a Wayland
// desktop. There a program cannot move its own windows: a drag on the
// header or the body hands the move to the compositor, the edges hand it
// the resize, and the next click still works. Its dialogs and message boxes
// are windows of its own with no second window for their shadow, and Escape
// in a dialog's open drop-down closes the drop-down alone.
#include <gtest/gtest.h>

#include <QPoint>
#include <QSize>
#include <filesystem>
#include <memory>
#include <string>

#include "CommonSource/Utility/AppEnums.h"
#include "devsim/ServerProcess.h"
#include "hub/DialogFirmwareFileSelect.h"
#include "hub/DialogSettings.h"
#include "hub/HubOnScreen.h"
#include "platform/core/Folders.h"
#include "support/ProgramLaunch.h"
#include "support/QtMainLoop.h"
#include "support/SharedLook.h"
#include "support/WaylandDisplay.h"
#include "support/WaylandProgram.h"

namespace kalvero {
namespace {

using test::HubOnScreen;
using Window = test::WaylandDisplay::Window;

// A place in the main window's header away from its title and buttons.
constexpr QPoint kBareHeader{560, 28};
// The settings dialog's Language drop-down, in the dialog.
constexpr QPoint kLanguage{310, 266};

class HubOnWayland : public test::QtMainLoop {
  protected:
    // English and the test's theme; no window size kept from another test.
    void SetUp() override {
        std::filesystem::remove_all(*platform::Folders::sharedFolder());
        ASSERT_TRUE(test::chooseSharedLook(theme()));
        server_ = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
        ASSERT_TRUE(server_->running());
        hub_ = std::make_unique<test::WaylandProgram>(
            display_, test::env("KALVERO_HUB_PROGRAM"), server_->socketPath());
        ASSERT_TRUE(hub_->window());
    }

    // Clicks `at` in `window` until the hub shows a new window; it. The
    // hub has sent the requests that make a window by the time the
    // compositor shows it, so a second top-level (a shadow beside it) would
    // be among them.
    Window opens(const Window& window, QPoint at, std::vector<Window> known) {
        hub_->requests().forget();
        known.push_back(window);
        const Window opened = display_.clickUntilNewWindow(hub_->pid(), window, at, known);
        EXPECT_TRUE(opened) << "nothing opened at " << at.x() << "," << at.y();
        EXPECT_EQ(hub_->requests().count("xdg_surface", "get_toplevel"), 1)
            << "top-level windows made for one dialog";
        return opened;
    }

    // `at` of a dialog's body of `size` in its window, which the compositor
    // may show larger, its shadow's clear margin on every side.
    QPoint inBody(const Window& dialog, QSize size, QPoint at) const {
        const QSize margins = display_.frameOf(dialog).size() - size;
        return at + QPoint(margins.width() / 2, margins.height() / 2);
    }

    bool shown(const Window& window) const { return !display_.frameOf(window).isEmpty(); }

    virtual AppTheme theme() const { return AppTheme::Light; }

    test::WaylandDisplay display_;
    std::unique_ptr<devsim::ServerProcess> server_;
    std::unique_ptr<test::WaylandProgram> hub_;
};

TEST_F(HubOnWayland, DragsMoveTheWindowItsCornerResizesItAndTheNextClickWorks) {
    EXPECT_TRUE(hub_->dragMoves("the header", kBareHeader, {-240, 120}));
    EXPECT_TRUE(hub_->dragMoves("the body", HubOnScreen::kBody, {320, -160}));
    const QSize size = hub_->frame().size();
    EXPECT_TRUE(hub_->dragResizes("the bottom-right corner",
                                  {size.width() - 3, size.height() - 3}, {120, 80}));
    // The window system took the drags' releases: a double click on the
    // header puts the window in full screen and the next one back, and the
    // settings entry opens the dialog at the first click.
    for (const bool fullScreen : {true, false}) {
        EXPECT_TRUE(hub_->doubleClickTo(kBareHeader, fullScreen)) << "after the drags";
    }
    display_.click(hub_->window(), HubOnScreen::kSettingsEntry);
    EXPECT_TRUE(display_.waitForWindows(hub_->pid(), 2)) << "the click after the drags went nowhere";
}

// In each theme: the dark one sets a dialog off by an edge in its own
// surface where the light one has its shadow.
class HubLooksOnWayland : public HubOnWayland, public ::testing::WithParamInterface<AppTheme> {
  protected:
    AppTheme theme() const override { return GetParam(); }
};

TEST_P(HubLooksOnWayland, TheSettingsDialogAndAMessageBoxComeWithNoWindowApart) {
    const std::string look = test::lookSuffix(GetParam());
    const Window window = hub_->window();
    display_.keepPicture("hub-wayland" + look);
    const Window settings = opens(window, HubOnScreen::kSettingsEntry, {});
    ASSERT_TRUE(settings);
    EXPECT_EQ(display_.windowsOf(hub_->pid()).size(), 2U);
    display_.keepPicture("hub-wayland-settings-dialog" + look);
    display_.keys({"Escape"});
    ASSERT_TRUE(test::waitForReal([&] { return !shown(settings); }));

    const Window firmware = opens(window, HubOnScreen::kFirmwareButton, {});
    ASSERT_TRUE(firmware);
    // "The file could not be accessed." (Update with no file chosen).
    const Window box = opens(
        firmware,
        inBody(firmware, hub::DialogFirmwareFileSelect::kSize, HubOnScreen::kUpdateButton),
        {window});
    ASSERT_TRUE(box);
    EXPECT_EQ(display_.windowsOf(hub_->pid()).size(), 3U);
    display_.keepPicture("hub-wayland-message-box-over-firmware-dialog" + look);
}

INSTANTIATE_TEST_SUITE_P(Themes, HubLooksOnWayland,
                         ::testing::Values(AppTheme::Light, AppTheme::Dark),
                         [](const ::testing::TestParamInfo<AppTheme>& info) {
                             return std::string(info.param == AppTheme::Dark ? "Dark" : "Light");
                         });

// The first Escape closes the open drop-down and leaves the dialog open;
// the second answers the dialog.
TEST_F(HubOnWayland, EscapeInTheLanguageDropDownClosesItOnly) {
    const Window settings = opens(hub_->window(), HubOnScreen::kSettingsEntry, {});
    ASSERT_TRUE(settings);
    test::ClientRequests& requests = hub_->requests();
    requests.forget();
    ASSERT_TRUE(display_.clickUntil(settings, inBody(settings, hub::DialogSettings::kSize, kLanguage),
                                    [&] { return requests.sent("xdg_surface", "get_popup"); }))
        << "the drop-down did not open";

    display_.keys({"Escape"});
    // Closed by the key, the drop-down's pop-up goes; the dialog, had the
    // key reached it, would go with it.
    ASSERT_TRUE(test::waitForReal(
        [&] { return requests.sent("xdg_popup", "destroy") || !shown(settings); }));
    EXPECT_TRUE(shown(settings)) << "Escape closed the dialog with its drop-down";

    display_.keys({"Escape"});
    EXPECT_TRUE(test::waitForReal([&] { return !shown(settings); }))
        << "the second Escape left the dialog open";
}

}  // namespace
}  // namespace kalvero
