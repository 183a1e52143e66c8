// Print Panel Sheet as a user reaches it on the simulator's Q3: the more
// button, the accessory row hovered, the item clicked where it is drawn.
#include "CommonSource/Controls/TabMenuSettingItemView.h"
#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTMenuPopover.h"
#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "q3app/Dialog/DialogPrint.h"
#include "q3app/MainWindow.h"
#include "q3app/Q3WindowRig.h"
#include "support/WindowInput.h"

namespace kalvero::q3::test {
namespace {

namespace input = kalvero::test::input;

// Location of the simulated Q3: it picks the keyboard to start with and is the location expected
// once connected.
constexpr std::int64_t kQ3 = 0x01700000;

// The row of `menu` that shows `function`, once the menu is on screen.
TabMenuSettingItemView* shownRow(const TabMenuView* menu, FunctionItem function) {
    // Null covers each stage before the menu is usable: no menu, no popover yet, or a popover
    // still hidden. That lets callers poll this function until a row appears.
    if (menu == nullptr || !menu->popover || !menu->popover->mPopoverWindow()->isVisible()) {
        return nullptr;
    }
    const auto rows = menu->rows();
    // Rows and items are matched by position, so the loop stops at the shorter list.
    for (std::size_t i = 0; i < rows.size() && i < menu->items.size(); ++i) {
        if (menu->items[i].function == function) {
            return rows[i];
        }
    }
    return nullptr;
}

using PrintFromTheMenuTest = Q3WindowRig;

TEST_F(PrintFromTheMenuTest, TheSimulatedQ3OpensPrintPanelSheetByClicks) {
    inEachLook([&](AppTheme theme, const std::string& language, const std::string& look) {
        startOnDefaults(kQ3, theme, language);
        ASSERT_EQ(controller->conectDeviceLocation(), kQ3);
        ASSERT_TRUE(AppParam::KeyboardTopPanelCustomSupport);
        render(controller->window(), "q3-" + look);

        bool printShown = false;
        // Set before any click, because the checks must run while the dialog is up. A failed
        // ASSERT in here leaves only this callback, so printShown stays false and the wait at the
        // end fails too.
        whileDialogUp = [&] {
            auto* print = dynamic_cast<DialogPrint*>(controller->dialogPrint().get());
            ASSERT_NE(print, nullptr);
            EXPECT_EQ(input::frontWindow(), print->window());
            EXPECT_EQ(print->titleLabel->text(), Theme::localized("PrintPanelSheetDialogTitle"));
            EXPECT_EQ(print->tenkeyType, Q3_KeyboardTenkeyType::TenKeyLess);
            EXPECT_TRUE(print->previewImage.has_value());
            render(*print->window(), "q3-print-" + look);
            printShown = true;
        };

        ASSERT_TRUE(input::click(*controller->views().moreButton));
        TabMenuSettingItemView* accessory = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            accessory = shownRow(controller->otherMenuView(), FunctionItem::MainAccessorySettings);
            return accessory != nullptr;
        }));
        // Hovering, not clicking, is what opens the submenu, whose row is then polled for.
        ASSERT_TRUE(input::moveTo(*accessory));
        TabMenuSettingItemView* print = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            // The submenu is read from the row anew on each round, since it may not exist until
            // the hover has taken effect.
            print = shownRow(accessory->subMenu, FunctionItem::MainAccessorySubPrint);
            return print != nullptr;
        }));
        EXPECT_TRUE(print->isEnable);
        EXPECT_EQ(print->titleString, Theme::localized("MainPrintPanelSheet"));
        ASSERT_TRUE(input::click(*print));
        EXPECT_TRUE(pumpUntil([&] { return printShown; }));
        // Exactly one dialog per look, and the mask must be gone once it has closed.
        EXPECT_EQ(dialogsShown, 1);
        EXPECT_FALSE(controller->hasMaskView());
    });
}

}  // namespace
}  // namespace kalvero::q3::test
