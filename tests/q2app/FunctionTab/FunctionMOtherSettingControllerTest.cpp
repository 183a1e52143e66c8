/*
 * Checks the mouse tab whose menu leads to the factory reset. The fixture takes over the
 * application's message box, so a test sets `answer` before a click and reads the question from
 * `prompts` afterwards. The reset test follows the settings through three places: the device, the
 * values the tab shows, and the snapshot that is written back when the mouse is let go.
 */
#include <gtest/gtest.h>

#include "CommonSource/Utility/AppUtil.h"
#include "q2app/FunctionTab/FunctionMOtherSettingController.h"
#include "q2app/FunctionTab/MouseTabLook.h"
#include "q2app/FunctionTab/MouseTabRig.h"

namespace kalvero::q2::test {
namespace {

class OtherTab : public MouseTabTest {
  protected:
    OtherTab() {
        // The presenter is shared by the whole application. It records the message and returns
        // `answer`, where 0 is No and 1 is Yes.
        kalvero::AppUtil::setMessageBoxPresenter(
            [this](const std::string& message, const std::string&, const std::string&) {
                prompts.push_back(message);
                return answer;
            });
    }
    // The presenter holds a pointer to this fixture, so it has to be removed before the fixture is
    // gone.
    ~OtherTab() override { kalvero::AppUtil::setMessageBoxPresenter(nullptr); }
    void open() {
        connect(kMouse1013);
        host.views().window->show();
        tab = std::make_unique<FunctionMOtherSettingController>(host.mainView());
        tab->initSetting();
    }
    std::vector<TabMenuSettingItemView*> rows() { return tab->menuView->rows(); }

    int answer = 0;
    std::vector<std::string> prompts;
    std::unique_ptr<FunctionMOtherSettingController> tab;
};

TEST_F(OtherTab, FourRowsAllDisabledWithoutADevice) {
    AppParam::appLanguage = AppLanguage::English;
    open();
    EXPECT_TRUE(commands().empty()) << "selecting the tab sends nothing";
    // The argument tells whether the rows are enabled; each call also opens or closes the menu. So
    // the calls below open it disabled, close it, and open it enabled.
    tab->showMenuView(false);
    ASSERT_TRUE(tab->menuView);
    EXPECT_TRUE(tab->menuView->isVisible());
    ASSERT_EQ(rows().size(), 4u);
    EXPECT_EQ(tab->menuView->items[0].titile, MouseTabLook::localized("ToSaveTheMouse"));
    for (const auto* row : rows()) {
        EXPECT_FALSE(row->isEnable);
        EXPECT_FALSE(row->isCheckDraw);
    }
    tab->showMenuView(true);
    EXPECT_FALSE(tab->menuView->isVisible()) << "a second click closes it";
    tab->showMenuView(true);
    for (const auto* row : rows()) {
        EXPECT_TRUE(row->isEnable);
    }
}

TEST_F(OtherTab, FactorySettingsOnlyAfterYesAndTheSnapshotStays) {
    open();
    // Stage 3 gets the value 40 on the device, which is then loaded and stored, so that the
    // snapshot differs from the factory value 0.
    settings().dpi[2] = {0, 40};
    ASSERT_EQ(mouse->loadDeviceParam(), kalvero::AppError::NoError);
    ASSERT_EQ(mouse->registSetting(), AppError::NoError);
    const auto snapshot = mouse->mouseSetting_FWBackUp;
    clearLog();

    answer = 0;
    tab->clickTabMenuItem(tab->menuView, FunctionItem::ToInitialSetting);
    EXPECT_EQ(prompts, std::vector<std::string>{"CheckKeyboardRestoreDefault"});
    EXPECT_TRUE(commands().empty()) << "No sends nothing";
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);

    answer = 1;
    tab->clickTabMenuItem(tab->menuView, FunctionItem::ToInitialSetting);
    ASSERT_FALSE(commands().empty());
    // 0x03 resets the mouse and 0x06 reads it, in that order, because the tab has to show the
    // values after the reset.
    EXPECT_EQ(commands()[0], 0x03);
    EXPECT_EQ(commands()[1], 0x06) << "the mouse is read again";
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_FALSE(mouse->mouseSetting_Initialized);
    EXPECT_EQ(mouse->dpiSettingValue[2], 0) << "the reset values are shown";
    ASSERT_TRUE(mouse->mouseSetting_FWBackUp);
    // The snapshot must still hold 40 although the tab now shows 0; otherwise the reset could not
    // be undone.
    EXPECT_EQ(mouse->mouseSetting_FWBackUp->dpiSettingValue, snapshot->dpiSettingValue)
        << "the snapshot before the reset stays";

    // Letting go of the mouse without storing puts the snapshot back.
    mouse->close(true);
    EXPECT_EQ(settings().dpi[2].value, 40);
}

TEST_F(OtherTab, SelectingTheTabKeepsTheChangedFlag) {
    open();
    AppParam::keyboardSettingsChanged = true;
    tab->initSetting();
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_TRUE(commands().empty());
}

}  // namespace
}  // namespace kalvero::q2::test
