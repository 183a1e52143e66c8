// The hub's window as it looks around what opens over it: drop-down lists in
// the theme's colours, a card's firmware button at rest under the dialog it
// opened, and the firmware overlay's texts and indicator on a clean ground.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <cstdlib>
#include <functional>

#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "hub/DeviceInfoController.h"
#include "hub/DialogFirmwareFileSelect.h"
#include "hub/DialogFirmwareUpdate.h"
#include "hub/DialogSettings.h"
#include "support/PopupColours.h"
#include "tests/hub/HubWindowRig.h"

namespace kalvero::hub {
namespace {

namespace input = kalvero::test::input;

class HubLook : public rig::HubWindowRig {
  protected:
    DeviceInfoController& firstCard() {
        EXPECT_TRUE(rig::pumpUntil([&] { return cardsShown(rig::kDevices.size()); }));
        return *cards().front();
    }
};

// The settings dialog's Language and Theme lists open, by a click where they
// are drawn, in the dark theme's colours, their lit row in the theme's grey,
// not the system's blue.
TEST_F(HubLook, TheSettingsDropDownsOpenInTheDarkThemesColours) {
    using Control = ZTPopupButton* DialogSettings::*;
    const Control controls[] = {&DialogSettings::comboBoxLanguage, &DialogSettings::comboBoxTheme};
    for (const Control control : controls) {
        MainViewController& hub = startIn(AppTheme::Dark, AppLanguage::English);
        kalvero::test::expectDarkPopup(kalvero::test::openedPopupColours(
            control == controls[0] ? "language" : "theme", [&] { hub.settingsMenu_Click(); },
            [&](QWidget*) { EXPECT_TRUE(input::click(*(*hub.dialogSettings.*control))); }));
    }
}

// The firmware button clicked opens the firmware dialog over the grey mask;
// meanwhile the button shows at rest, not pressed or lit.
TEST_F(HubLook, TheFirmwareButtonRestsUnderTheDialogItOpened) {
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        MainViewController& hub = startIn(theme, AppLanguage::English);
        ZTIconButton& button = *firstCard().buttonFWUpdate;
        const QImage resting = button.grab().toImage();
        QImage meanwhile;
        input::WhenShown dialogUp(
            [&](QWidget& window) {
                return hub.dialogFirmSelect && hub.dialogFirmSelect->window() == &window;
            },
            [&](QWidget&) {
                meanwhile = button.grab().toImage();
                EXPECT_TRUE(input::click(*hub.dialogFirmSelect->cancelButton));
            });
        ASSERT_TRUE(input::click(button));
        ASSERT_TRUE(dialogUp.done());
        EXPECT_TRUE(meanwhile == resting) << (theme == AppTheme::Dark ? "dark" : "light");
    }
}

// The overlay laid over the cards while a firmware image is sent: around its
// indicator, from its message down to its status line, only its own ground
// shows, none of the card behind it.
TEST_F(HubLook, TheFirmwareOverlaysTextsAndIndicatorStandOnItsGround) {
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        MainViewController& hub = startIn(theme, AppLanguage::English);
        firstCard();
        DialogFirmwareUpdate overlay(*hub.mainView);
        overlay.displayMessage(Theme::localized("KeyboardFirmwareUpdate"));
        const QImage shot = hub.mainView->grab().toImage();
        const QRect bar = overlay.indicator->geometry();
        const QRect around(0, overlay.textBlock->geometry().bottom() + 1, shot.width(),
                           overlay.textStatus->y() - overlay.textBlock->geometry().bottom() - 1);
        const QColor ground = shot.pixelColor(around.left() + 2, around.top() + 2);
        int other = 0;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                other += !bar.contains(x, y) && shot.pixelColor(x, y) != ground ? 1 : 0;
            }
        }
        EXPECT_EQ(other, 0) << (theme == AppTheme::Dark ? "dark" : "light");
        if (const char* keep = std::getenv("KALVERO_UI_SNAPSHOTS")) {
            shot.save(QString::fromLocal8Bit(keep) + "/hub-firmware-overlay-" +
                      (theme == AppTheme::Dark ? "dark" : "light") + ".png");
        }
    }
}

}  // namespace
}  // namespace kalvero::hub
