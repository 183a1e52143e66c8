// The hub's drop-down lists in the dark theme: the settings dialog's
// Language and Theme lists open, by a click where they are drawn, in the
// theme's dark colours, their lit row in the theme's grey, not the system's
// blue.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>

#include "CommonSource/Controls/ZTPopupButton.h"
#include "hub/DialogSettings.h"
#include "support/PopupColours.h"
#include "tests/hub/HubWindowRig.h"

namespace kalvero::hub {
namespace {

namespace input = kalvero::test::input;

class HubPopupLook : public rig::HubWindowRig {};

TEST_F(HubPopupLook, TheSettingsDropDownsOpenInTheDarkThemesColours) {
    using Control = ZTPopupButton* DialogSettings::*;
    const Control controls[] = {&DialogSettings::comboBoxLanguage, &DialogSettings::comboBoxTheme};
    for (const Control control : controls) {
        MainViewController& hub = startIn(AppTheme::Dark, AppLanguage::English);
        kalvero::test::expectDarkPopup(kalvero::test::openedPopupColours(
            control == controls[0] ? "language" : "theme", [&] { hub.settingsMenu_Click(); },
            [&](QWidget*) { EXPECT_TRUE(input::click(*(*hub.dialogSettings.*control))); }));
    }
}

}  // namespace
}  // namespace kalvero::hub
