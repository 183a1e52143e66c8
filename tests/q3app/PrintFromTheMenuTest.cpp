// Print Panel Sheet as a user reaches it on the simulator's Q3: the more
// button, the accessory row hovered, the item clicked where it is drawn.
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CommonSource/Controls/TabMenuSettingItemView.h"
#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTMenuPopover.h"
#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "devsim/DeviceSpec.h"
#include "q3app/Dialog/DialogPrint.h"
#include "q3app/MainWindow.h"
#include "q3app/Q3WindowRig.h"
#include "support/WindowInput.h"

namespace kalvero::q3::test {
namespace {

namespace input = kalvero::test::input;

constexpr std::int64_t kQ3 = 0x01700000;

// The simulator's default devices, as scripts/run serves them.
std::vector<std::string> defaultDevices() {
    std::ifstream file(std::string(std::getenv("KALVERO_SOURCE_DIR")) +
                       "/devsim/default-devices.txt");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<devsim::DeviceSpec> specs;
    std::string error;
    EXPECT_TRUE(devsim::DeviceSpec::parseFile(text.str(), specs, error)) << error;
    std::vector<std::string> lines;
    for (const devsim::DeviceSpec& spec : specs) {
        lines.push_back(spec.toLine());
    }
    return lines;
}

// The row of `menu` that shows `function`, once the menu is on screen.
TabMenuSettingItemView* shownRow(const TabMenuView* menu, FunctionItem function) {
    if (menu == nullptr || !menu->popover || !menu->popover->mPopoverWindow()->isVisible()) {
        return nullptr;
    }
    const auto rows = menu->rows();
    for (std::size_t i = 0; i < rows.size() && i < menu->items.size(); ++i) {
        if (menu->items[i].function == function) {
            return rows[i];
        }
    }
    return nullptr;
}

// Saves what a window shows when KALVERO_Q3_RENDER names a folder.
void render(QWidget& window, const std::string& name) {
    if (const char* folder = std::getenv("KALVERO_Q3_RENDER")) {
        window.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }
}

using PrintFromTheMenuTest = Q3WindowRig;

TEST_F(PrintFromTheMenuTest, TheSimulatedQ3OpensPrintPanelSheetByClicks) {
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
            const std::string look = std::string(theme == AppTheme::Dark ? "dark" : "light") +
                                     (language == AppLanguage::Japanese ? "-ja" : "-en");
            SCOPED_TRACE(look);
            TearDown();
            SetUp();
            serve(defaultDevices());
            AppParam::selectDeviceLocation = kQ3;
            AppParam::appTheme = theme;
            saveSettings();
            start(true, language == AppLanguage::Japanese ? "ja" : "en");
            ASSERT_EQ(controller->conectDeviceLocation(), kQ3);
            ASSERT_TRUE(AppParam::KeyboardTopPanelCustomSupport);
            render(controller->window(), "q3-" + look);

            bool printShown = false;
            whileDialogUp = [&] {
                auto* print = dynamic_cast<DialogPrint*>(controller->dialogPrint().get());
                ASSERT_NE(print, nullptr);
                EXPECT_EQ(input::frontWindow(), print->window());
                EXPECT_EQ(print->titleLabel->text(),
                          Theme::localized("PrintPanelSheetDialogTitle"));
                EXPECT_EQ(print->tenkeyType, Q3_KeyboardTenkeyType::TenKeyLess);
                EXPECT_TRUE(print->previewImage.has_value());
                render(*print->window(), "q3-print-" + look);
                printShown = true;
            };

            ASSERT_TRUE(input::click(*controller->views().moreButton));
            TabMenuSettingItemView* accessory = nullptr;
            ASSERT_TRUE(input::waitUntil([&] {
                accessory =
                    shownRow(controller->otherMenuView(), FunctionItem::MainAccessorySettings);
                return accessory != nullptr;
            }));
            ASSERT_TRUE(input::moveTo(*accessory));
            TabMenuSettingItemView* print = nullptr;
            ASSERT_TRUE(input::waitUntil([&] {
                print = shownRow(accessory->subMenu, FunctionItem::MainAccessorySubPrint);
                return print != nullptr;
            }));
            EXPECT_TRUE(print->isEnable);
            EXPECT_EQ(print->titleString, Theme::localized("MainPrintPanelSheet"));
            ASSERT_TRUE(input::click(*print));
            EXPECT_TRUE(input::waitUntil([&] { return printShown; }));
            EXPECT_EQ(dialogsShown, 1);
            EXPECT_FALSE(controller->hasMaskView());
        }
    }
}

}  // namespace
}  // namespace kalvero::q3::test
