// The pop-up lists and menus of KALVERO Q3 Software in the dark theme: each
// opens, by a click where its control is drawn, in the theme's dark colours,
// with its lit row in the theme's grey rather than the system's blue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>

#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Controls/ZTTableView.h"
#include "q3app/Dialog/DialogMacroEditor.h"
#include "q3app/Dialog/DialogSettings.h"
#include "q3app/FunctionPanel/PanelRemapController.h"
#include "q3app/FunctionPanel/PanelWirelessController.h"
#include "q3app/Q3WindowRig.h"
#include "support/PopupColours.h"
#include "support/WindowInput.h"

namespace kalvero::q3::test {
namespace {

namespace input = kalvero::test::input;

class PopupLookTest : public Q3WindowRig {
  protected:
    // Opens a pop-up: in the window, or in the dialog the case opened.
    using Open = std::function<void(MainViewController& main)>;
};

TEST_F(PopupLookTest, EveryPopupOpensInTheDarkThemesColours) {
    struct Case {
        const char* name;
        std::string device;
        Open openDialog;  // nothing for a pop-up of the window
        Open open;
    };
    const Case cases[] = {
        {"eco-mode drop-down",
         "keyboard-q3 W1HC1E0101 0x01100000 usb 01.05",
         {},
         [](MainViewController& main) {
             auto& wireless = dynamic_cast<PanelWirelessController&>(*main.panels().wireless);
             QWidget& menu = *wireless.ecoModelMenu;
             for (int step = 0; step < 8 && input::unreachable(menu, input::centreOf(menu));
                  ++step) {
                 main.pushNextPanel();
                 pumpUntil([&] { return !input::unreachable(menu, input::centreOf(menu)); });
             }
             EXPECT_TRUE(input::click(menu));
         }},
        {"settings' refresh interval", kQ4Line, [](MainViewController& main) { main.clickMenu(3); },
         [](MainViewController& main) {
             auto& settings = dynamic_cast<DialogSettings&>(*main.dialogSettings());
             settings.autoRefreshRadio1->click();
             EXPECT_TRUE(input::click(*settings.refreshIntervalPopup));
         }},
        {"macro editor's right-click menu", kQ4Line,
         [](MainViewController& main) {
             main.clickMenu(2);
             dynamic_cast<PanelRemapController&>(*main.panels().remap).showDialogMacroSettings(0);
         },
         [](MainViewController& main) {
             auto& editor = dynamic_cast<DialogMacroEditor&>(*main.dialogMacroEditor);
             QWidget& list = *editor.macroListView->viewport();
             EXPECT_TRUE(input::click(list, QPoint(20, 10), Qt::RightButton));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveAfresh({c.device});
        // The rig ends the settings dialog once it is up: not before its
        // pop-up has opened and closed again.
        whileDialogUp = [] {
            pumpUntil([] { return QApplication::activePopupWidget() != nullptr; });
            pumpUntil([] { return QApplication::activePopupWidget() == nullptr; });
        };
        AppParam::appTheme = AppTheme::Dark;
        start();
        AppParam::appTheme = AppTheme::Dark;
        kalvero::test::expectDarkPopup(kalvero::test::openedPopupColours(
            c.name,
            c.openDialog ? std::function<void()>([&] { c.openDialog(*controller); })
                         : std::function<void()>(),
            [&](QWidget*) { c.open(*controller); }));
    }
}

}  // namespace
}  // namespace kalvero::q3::test
