#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTColorButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "q2app/Controls/DialogMessageBox.h"
#include "q2app/Controls/KeyboardListItem.h"
#include "q2app/Controls/KeyboardListItemView.h"
#include "q2app/Controls/KeyboardListView.h"
#include "q2app/Controls/MainTabView.h"
#include "q2app/Controls/MessageBoxPresenter.h"
#include "q2app/Controls/ZTTextField.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Dialog/DialogMProfileLoad.h"
#include "q2app/Dialog/DialogMProfileSave.h"
#include "q2app/FunctionTab/FunctionApcSettingController.h"
#include "q2app/FunctionTab/FunctionMButtonSettingController.h"
#include "q2app/FunctionTab/FunctionMOtherSettingController.h"
#include "q2app/FunctionTab/FunctionMSensorSettingController.h"
#include "q2app/FunctionTab/FunctionOtherSettingController.h"
#include "q2app/FunctionTab/TabDropDownMenu.h"
#include "q2app/KeyboardView/KeyboardView.h"
#include "tests/q2app/MainWindow/Q2WindowRig.h"
#include "tests/support/QtMainLoop.h"
#include "tests/support/WindowInput.h"

// KALVERO Q2 Software as a user drives it: every step below is a press and a
// release where the control is drawn, on the real window, against the
// simulated devices; what reached a device is read from its frame log.
namespace kalvero::q2::test {
namespace {

namespace input = kalvero::test::input;

class UserClicks : public Q2WindowRig {
  protected:
    void SetUp() override {
        Q2WindowRig::SetUp();
        // The questions are answered in their own boxes, by clicks.
        MessageBoxPresenter::install();
    }

    MainTabView& tab(FunctionTab function) {
        return *static_cast<MainTabView*>(controller->tabView(function));
    }

    // The frames of `command` the device at `location` got since `from`.
    std::vector<std::vector<std::uint8_t>> sent(std::int32_t location, std::uint8_t command,
                                                std::size_t from) {
        std::vector<std::vector<std::uint8_t>> found;
        for (auto& frame : hostFrames(location, from)) {
            if (frame.size() > 6 && frame[3] == command) {
                found.push_back(std::move(frame));
            }
        }
        return found;
    }

    // Clicks each tab of the row by its title and checks it is the one shown.
    void clickEveryTab(const std::vector<FunctionTab>& row) {
        for (const FunctionTab function : row) {
            MainTabView& button = tab(function);
            ASSERT_TRUE(input::click(button)) << button.title->toStdString();
            EXPECT_EQ(q2::AppParam::functionTabSelect, function);
            EXPECT_EQ(button.tabStatus, TabStatus::active);
            // Only the tabs with a menu show its triangle.
            const bool menu =
                function == FunctionTab::ApcSetting || function == FunctionTab::OtherSetting ||
                function == FunctionTab::MButtonSetting || function == FunctionTab::MOtherSetting;
            EXPECT_EQ(button.triangleImageView->isVisible(), menu);
            KeyboardView* picture = controller->tabController(function).keyboardView();
            ASSERT_NE(picture, nullptr);
            EXPECT_TRUE(picture->isVisible()) << button.title->toStdString();
            EXPECT_EQ(controller->currentKeyboardView(), picture);
            for (const FunctionTab other : row) {
                if (other != function) {
                    EXPECT_EQ(tab(other).tabStatus, TabStatus::notActive);
                }
            }
        }
    }

    // The shown colour button of the LED tab that paints `colour`.
    static ZTColorButton* colourButton(const platform::Color& colour) {
        // The kit's buttons have no meta-object of their own.
        const auto found = input::shown<QWidget>([&](const QWidget& widget) {
            const auto* button = dynamic_cast<const ZTColorButton*>(&widget);
            return button != nullptr && button->backgroundColor == colour;
        });
        return found.size() == 1 ? dynamic_cast<ZTColorButton*>(found.front()) : nullptr;
    }

    // Answers the next message box `key` with its OK button.
    std::unique_ptr<input::WhenShown> answerYes(const std::string& key) {
        return std::make_unique<input::WhenShown>(
            [this, key](QWidget& window) {
                const auto& box = controller->dialogMessageBox();
                return box && box->window() == &window;
            },
            [this, key](QWidget&) {
                shownBoxes.push_back(key);
                EXPECT_EQ(controller->dialogMessageBox()->messageLabel->text(),
                          Theme::localized(key));
                EXPECT_TRUE(input::click(*controller->dialogMessageBox()->okButton));
            });
    }
};

TEST_F(UserClicks, TheKeyboardTabsSwitchAndTheApcMenuOpensAtItsTriangle) {
    serve({kApcKeyboardLine});
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), kApcKeyboard);
    clickEveryTab({FunctionTab::GamingSetting, FunctionTab::OtherSetting, FunctionTab::ApcSetting});

    // Only the active tab with a menu shows its triangle, at its right edge.
    MainTabView& apc = tab(FunctionTab::ApcSetting);
    EXPECT_TRUE(apc.triangleImageView->isVisible());
    EXPECT_NEAR(apc.triangleRect.right(), apc.width() - 16, 1);
    EXPECT_FALSE(tab(FunctionTab::GamingSetting).triangleImageView->isVisible());
    EXPECT_FALSE(tab(FunctionTab::OtherSetting).triangleImageView->isVisible());

    auto& apcTab = dynamic_cast<FunctionApcSettingController&>(
        controller->tabController(FunctionTab::ApcSetting));
    // The active tab's left edge is no menu area: nothing opens.
    ASSERT_TRUE(input::click(apc, QPoint(3, apc.height() / 2)));
    EXPECT_FALSE(apcTab.menuView && apcTab.menuView->isVisible());

    // A mode is chosen in the menu under the triangle, then a level.
    ASSERT_TRUE(input::click(apc, apc.triangleRect.center().toPoint()));
    ASSERT_TRUE(apcTab.menuView && apcTab.menuView->isVisible());
    TabMenuSettingItemView* collective = nullptr;
    for (TabMenuSettingItemView* row : apcTab.menuView->rows()) {
        if (row->titleString == Theme::localized("Collective")) {
            collective = row;
        }
    }
    ASSERT_NE(collective, nullptr);
    const std::size_t before = frameCount(kApcKeyboard);
    ASSERT_TRUE(input::click(*collective));
    EXPECT_FALSE(sent(kApcKeyboard, 0x20, before).empty()) << "the all-key level went out";
    // The open menu lies over the window: a click where the triangle shows closes it.
    ASSERT_TRUE(input::click(*apcTab.menuView, apcTab.menuView->mapFromGlobal(apc.mapToGlobal(
                                                   apc.triangleRect.center().toPoint()))));
    EXPECT_FALSE(apcTab.menuView->isVisible());
    ASSERT_TRUE(apcTab.apcLevelRadio->isVisible());
    const std::size_t beforeLevel = frameCount(kApcKeyboard);
    ASSERT_TRUE(input::click(*apcTab.apcLevelCells[2]));  // Low
    const auto levels = sent(kApcKeyboard, 0x20, beforeLevel);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels.front()[6], 2) << "Low";
    EXPECT_TRUE(controller->views().sendButton->isVisible());

    // A click on an inactive tab's left edge selects it and opens no menu,
    // even on a tab whose menu area would reach there.
    ASSERT_TRUE(input::click(tab(FunctionTab::OtherSetting),
                             QPoint(3, tab(FunctionTab::OtherSetting).height() / 2)));
    EXPECT_EQ(q2::AppParam::functionTabSelect, FunctionTab::OtherSetting);
    ASSERT_TRUE(input::click(apc, QPoint(3, apc.height() / 2)));
    EXPECT_EQ(q2::AppParam::functionTabSelect, FunctionTab::ApcSetting);
    EXPECT_FALSE(apcTab.menuView->isVisible());
    render(controller->window(), "clicks-keyboard");
}

TEST_F(UserClicks, TheMouseTabsSendWhatIsClickedAndTheSendButtonStoresIt) {
    serve({kMouseLine});
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), kMouse);
    clickEveryTab({FunctionTab::MLedSetting, FunctionTab::MSensorSetting,
                   FunctionTab::MOtherSetting, FunctionTab::MButtonSetting});

    // LED: the red colour button sends red as the colour and both indicator colours.
    ASSERT_TRUE(input::click(tab(FunctionTab::MLedSetting)));
    ZTColorButton* red = colourButton(q2::AppParam::IndicatorButtonColorRed);
    ASSERT_NE(red, nullptr);
    std::size_t before = frameCount(kMouse);
    ASSERT_TRUE(input::click(*red));
    const auto led = sent(kMouse, 0x31, before);
    ASSERT_EQ(led.size(), 1u);
    EXPECT_EQ(led.front()[6], 1) << "red";
    EXPECT_EQ(led.front()[10], 1);
    EXPECT_EQ(led.front()[11], 1);

    // Sensor: the current stage's "+" raises its resolution by 100 DPI.
    ASSERT_TRUE(input::click(tab(FunctionTab::MSensorSetting)));
    auto& sensor = dynamic_cast<FunctionMSensorSettingController&>(
        controller->tabController(FunctionTab::MSensorSetting));
    const auto mouse = std::dynamic_pointer_cast<MouseEntry>(q2::AppParam::device());
    ASSERT_TRUE(mouse);
    const auto stage = static_cast<std::size_t>(mouse->dpiSelected);
    ASSERT_LT(stage, 4u);
    const int value = mouse->dpiSettingValue[stage];
    before = frameCount(kMouse);
    ASSERT_TRUE(input::click(*sensor.stages()[stage].up));
    const auto dpi = sent(kMouse, 0x50, before);
    ASSERT_EQ(dpi.size(), 1u);
    EXPECT_EQ(dpi.front()[6], stage);
    EXPECT_EQ(dpi.front()[8], value + 1);
    EXPECT_EQ(sensor.stages()[stage].text->text(), QString::number(value + 2));

    // The send button asks, and Yes stores the settings in the mouse.
    QWidget& send = *controller->views().sendButton;
    ASSERT_TRUE(send.isVisible());
    before = frameCount(kMouse);
    const auto yes = answerYes("CheckMouseSettingsSave");
    ASSERT_TRUE(input::click(send));
    EXPECT_TRUE(yes->done());
    EXPECT_TRUE(hasCommand(hostFrames(kMouse, before), 0x04));
    EXPECT_FALSE(send.isVisible());
    EXPECT_FALSE(q2::AppParam::keyboardSettingsChanged);
}

TEST_F(UserClicks, TheMouseSettingsMenuOpensAtItsTriangleWithWholeRows) {
    serve({kMouseLine});
    start();
    MainTabView& settings = tab(FunctionTab::MOtherSetting);
    ASSERT_TRUE(input::click(settings));
    ASSERT_TRUE(input::click(settings, settings.triangleRect.center().toPoint()));
    auto& other = dynamic_cast<FunctionMOtherSettingController&>(
        controller->tabController(FunctionTab::MOtherSetting));
    ASSERT_TRUE(other.menuView && other.menuView->isVisible());
    const auto rows = other.menuView->rows();
    ASSERT_EQ(rows.size(), 4u);
    for (TabMenuSettingItemView* row : rows) {
        EXPECT_EQ(row->height(), 38);
        EXPECT_EQ(row->width(), settings.width());
        ASSERT_TRUE(row->titleString);
        EXPECT_LE(QFontMetrics(row->font).horizontalAdvance(*row->titleString), row->width())
            << row->titleString->toStdString();
    }
    render(controller->window(), "clicks-mouse-settings-menu");
    ASSERT_TRUE(input::click(*other.menuView, other.menuView->mapFromGlobal(settings.mapToGlobal(
                                                  settings.triangleRect.center().toPoint()))));
    EXPECT_FALSE(other.menuView->isVisible());
}

TEST_F(UserClicks, AMouseProfileIsSavedAndLoadedThroughTheDialogs) {
    serve({kMouseLine});
    start();
    const auto& v = controller->views();
    std::string savedName;
    {
        input::WhenShown inSave([&](QWidget& window) {
            auto* dialog = dynamic_cast<DialogMProfileSave*>(controller->dialogMProfileSave.get());
            ASSERT_TRUE(dialog && dialog->window() == &window);
            savedName = dialog->profileName->text().toStdString();
            EXPECT_FALSE(savedName.empty());
            EXPECT_TRUE(input::click(*dialog->okButton));
        });
        ASSERT_TRUE(input::click(*v.saveProfileButton));
        ASSERT_TRUE(inSave.done());
    }
    const fs::path file = fs::path(q2::AppParam::userProfileFilePath) / (savedName + ".mprf");
    ASSERT_TRUE(fs::exists(file)) << file;

    // The LED colour changes, and loading the profile puts the saved one back.
    ASSERT_TRUE(input::click(*controller->tabView(FunctionTab::MLedSetting)));
    const auto mouse = std::dynamic_pointer_cast<MouseEntry>(q2::AppParam::device());
    const LedColor savedColour = mouse->color;
    ZTColorButton* blue = colourButton(q2::AppParam::IndicatorButtonColorBlue);
    ASSERT_NE(blue, nullptr);
    ASSERT_TRUE(input::click(*blue));
    ASSERT_EQ(mouse->color, LedColor::Blue);
    ASSERT_NE(savedColour, LedColor::Blue);

    const std::size_t before = frameCount(kMouse);
    input::WhenShown inLoad([&](QWidget& window) {
        auto* dialog = dynamic_cast<DialogMProfileLoad*>(controller->dialogMProfileLoad.get());
        ASSERT_TRUE(dialog && dialog->window() == &window);
        EXPECT_EQ(dialog->selectedRow(), -1) << "no row is chosen for the user";
        // The list takes the focus with the window: still no row looks chosen.
        ASSERT_TRUE(kalvero::test::pumpUntil([&] { return dialog->listboxFileList->hasFocus(); },
                                             kalvero::test::kInputWait,
                                             kalvero::test::Rounds::WithInput));
        QTableView& list = *dialog->listboxFileList;
        EXPECT_FALSE(list.currentIndex().isValid());
        const QImage rows = list.viewport()->grab().toImage();
        const QRect first = list.visualRect(list.model()->index(0, 0));
        EXPECT_EQ(rows.pixelColor(first.left() + 1, first.center().y()),
                  rows.pixelColor(first.left() + 1, first.bottom() + first.height()));
        render(window, "clicks-mouse-load");
        EXPECT_FALSE(dialog->okButton->isEnabled());
        const auto it =
            std::find(dialog->fileNameList.begin(), dialog->fileNameList.end(), savedName);
        ASSERT_NE(it, dialog->fileNameList.end());
        const QModelIndex row =
            list.model()->index(static_cast<int>(it - dialog->fileNameList.begin()), 0);
        ASSERT_TRUE(input::click(*list.viewport(), list.visualRect(row).center()));
        ASSERT_TRUE(dialog->okButton->isEnabled());
        EXPECT_TRUE(input::click(*dialog->okButton));
    });
    ASSERT_TRUE(input::click(*v.loadProfileButton));
    ASSERT_TRUE(inLoad.done());
    EXPECT_GT(frameCount(kMouse), before);
    EXPECT_EQ(mouse->color, savedColour);
    EXPECT_TRUE(q2::AppParam::keyboardSettingsChanged);
}

// A Settings row that puts up a question or a dialog closes its menu first:
// left open behind the window, the menu lay over the whole window once the
// window had gone, and the next click, on Device list too, only closed it.
// Each window is left by Escape; then Device list is clicked once, and its
// picker's Back button is there to be clicked.
TEST_F(UserClicks, AfterASettingsRowsWindowTheNextClickReachesDeviceList) {
    const struct {
        std::string device;
        FunctionTab settings;
        FunctionItem row;
    } cases[] = {
        {kApcKeyboardLine, FunctionTab::OtherSetting, FunctionItem::FWUpdate},
        {kApcKeyboardLine, FunctionTab::OtherSetting, FunctionItem::ToSaveTheDevice},
        {kMouseLine, FunctionTab::MOtherSetting, FunctionItem::FWUpdate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toName(c.row));
        serve({c.device});
        start();
        MainTabView& settings = tab(c.settings);
        ASSERT_TRUE(input::click(settings));
        ASSERT_TRUE(input::click(settings, settings.triangleRect.center().toPoint()));
        FunctionTabController& controllerOfTab = controller->tabController(c.settings);
        auto* keyboardTab = dynamic_cast<FunctionOtherSettingController*>(&controllerOfTab);
        auto* mouseTab = dynamic_cast<FunctionMOtherSettingController*>(&controllerOfTab);
        const QPointer<TabMenuView> menu =
            keyboardTab != nullptr ? keyboardTab->menuView : mouseTab->menuView;
        ASSERT_TRUE(menu && menu->isVisible());
        TabMenuSettingItemView* row = TabDropDownMenu::rowOf(menu, c.row);
        ASSERT_NE(row, nullptr);

        input::WhenShown leave([&](QWidget& window) {
            EXPECT_FALSE(menu->isVisible()) << "the menu waits behind the window";
            input::key(window, Qt::Key_Escape);
        });
        ASSERT_TRUE(input::click(*row));
        ASSERT_TRUE(leave.done());
        EXPECT_EQ(controller->maskView(), nullptr);

        const auto& v = controller->views();
        ASSERT_TRUE(input::click(*v.selectKeybordButton));
        EXPECT_TRUE(input::click(*v.keyboardListReturnButton));
        stop();
    }
}

// A keyboard chosen in the picker while a mouse tab showed: its APC tab,
// reached by clicks, offers the levels where they can be clicked.
TEST_F(UserClicks, AKeyboardPickedInThePickerTakesItsLevelsByClicks) {
    serve({kMouseLine, kApcKeyboardLine});
    start();
    ASSERT_TRUE(input::click(tab(FunctionTab::MLedSetting)));
    const auto& v = controller->views();
    ASSERT_TRUE(input::click(*v.selectKeybordButton));
    KeyboardListView& list = controller->keyboardList();
    ASSERT_EQ(list.detailArray.size(), 2u);
    ASSERT_TRUE(input::click(*list.detailArray[1]->view));
    ASSERT_EQ(controller->conectDeviceLocation(), kApcKeyboard);
    ASSERT_TRUE(input::click(*v.keyboardListReturnButton));

    MainTabView& apc = tab(FunctionTab::ApcSetting);
    ASSERT_TRUE(input::click(apc));
    auto& apcTab = dynamic_cast<FunctionApcSettingController&>(
        controller->tabController(FunctionTab::ApcSetting));
    ASSERT_TRUE(input::click(apc, apc.triangleRect.center().toPoint()));
    ASSERT_TRUE(apcTab.menuView && apcTab.menuView->isVisible());
    ASSERT_TRUE(input::click(*apcTab.menuView->rows()[1]));  // Collective
    ASSERT_TRUE(input::click(*apcTab.menuView, apcTab.menuView->mapFromGlobal(apc.mapToGlobal(
                                                   apc.triangleRect.center().toPoint()))));
    const std::size_t before = frameCount(kApcKeyboard);
    ASSERT_TRUE(input::click(*apcTab.apcLevelCells[2]));  // Low
    const auto levels = sent(kApcKeyboard, 0x20, before);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels.front()[6], 2);
}

// The Buttons tab's menu hangs under its tab and cascades: the pointer on a
// button's row opens that button's menu, on a group its functions, and a
// click on a function assigns it, closing every level.
TEST_F(UserClicks, TheMouseButtonsMenuCascadesUnderItsTab) {
    serve({kMouseLine});
    start();
    MainTabView& buttons = tab(FunctionTab::MButtonSetting);
    ASSERT_TRUE(input::click(buttons));
    auto& tabOfButtons = dynamic_cast<FunctionMButtonSettingController&>(
        controller->tabController(FunctionTab::MButtonSetting));
    ASSERT_TRUE(input::click(buttons, buttons.triangleRect.center().toPoint()));
    TabMenuView& top = *tabOfButtons.menuView();
    const auto shown = [](const TabMenuView& menu) {
        return menu.popover && menu.popover->mPopoverWindow()->isVisible();
    };
    ASSERT_TRUE(kalvero::test::pumpUntil([&] { return shown(top); }, kalvero::test::kInputWait,
                                         kalvero::test::Rounds::WithInput));
    EXPECT_EQ(top.popover->mPopoverWindow()->geometry().top(),
              buttons.mapToGlobal(QPoint(0, buttons.height())).y());

    const auto rowOf = [](TabMenuView& menu, FunctionItem function) {
        for (TabMenuSettingItemView* row : menu.rows()) {
            if (row->function == function) {
                return row;
            }
        }
        return static_cast<TabMenuSettingItemView*>(nullptr);
    };
    TabMenuSettingItemView* button3 = rowOf(top, FunctionItem::Button3);
    ASSERT_TRUE(button3 && button3->subMenu);
    ASSERT_TRUE(input::moveTo(*button3));
    ASSERT_TRUE(kalvero::test::pumpUntil([&] { return shown(*button3->subMenu); },
                                         kalvero::test::kInputWait,
                                         kalvero::test::Rounds::WithInput));
    TabMenuSettingItemView* functions = rowOf(*button3->subMenu, FunctionItem::FunctionSwitching);
    ASSERT_TRUE(functions && functions->subMenu);
    ASSERT_TRUE(input::moveTo(*functions));
    ASSERT_TRUE(kalvero::test::pumpUntil([&] { return shown(*functions->subMenu); },
                                         kalvero::test::kInputWait,
                                         kalvero::test::Rounds::WithInput));
    EXPECT_TRUE(shown(top)) << "the menus it opened from stay";
    EXPECT_TRUE(shown(*button3->subMenu));

    TabMenuSettingItemView* rightClick = rowOf(*functions->subMenu, FunctionItem::RightClick);
    ASSERT_NE(rightClick, nullptr);
    const std::size_t before = frameCount(kMouse);
    ASSERT_TRUE(input::moveTo(*rightClick));
    ASSERT_TRUE(input::click(*rightClick));
    const auto assigned = sent(kMouse, 0x11, before);
    ASSERT_EQ(assigned.size(), 1u);
    EXPECT_EQ(assigned.front()[6], 2) << "button 3";
    EXPECT_FALSE(shown(top));
    EXPECT_FALSE(shown(*button3->subMenu));
    EXPECT_FALSE(shown(*functions->subMenu));
}

}  // namespace
}  // namespace kalvero::q2::test
