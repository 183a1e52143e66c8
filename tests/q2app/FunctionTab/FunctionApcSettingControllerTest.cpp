#include "q2app/FunctionTab/FunctionApcSettingController.h"

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "q2app/FunctionTab/KeyboardTabRig.h"
#include "q2app/KeyboardView/KeyboardView.h"

namespace kalvero::q2 {
namespace {

using test::Bytes;

class ApcTabTest : public test::KeyboardTabTest {
  protected:
    void SetUp() override {
        connect();
        tab = std::make_unique<FunctionApcSettingController>(window->mainView());
        showPicture(*tab->keyboardView());
        tab->initSetting();
        clearLog();
    }

    std::unique_ptr<FunctionApcSettingController> tab;
};

TEST_F(ApcTabTest, OpeningTheTabShowsTheStoredLevelAndSendsNothing) {
    // No mode yet: the level row is hidden and nothing can be picked.
    EXPECT_FALSE(tab->apcLevelRadio->isVisibleTo(tab->keyboardView()));
    EXPECT_EQ(AppParam::appCropMode, CropMode::None);
    // The keys differ, so the all-key level reads None: shown as Middle.
    EXPECT_EQ(tab->selectApcLevel, ApcLevel::Middle);
    EXPECT_EQ(keyboard->apcLevel, ApcLevel::Middle);
    EXPECT_TRUE(tab->apcLevelCells[1]->isChecked());
    EXPECT_TRUE(commands().empty());
}

// Per key: the mode sends the keys' levels; a drag over two keys gives them
// the chosen level and sends all 128 again.
TEST_F(ApcTabTest, SeparateAndADragSendThePerKeyLevels) {
    auto [left, right] = neighbours();
    ASSERT_TRUE(left && right);
    for (KeytopEntry* key : codedKeys()) {
        key->apcLevel = ApcLevel::High;
    }
    const int leftCode = left->code;
    const int rightCode = right->code;
    const platform::Point from = centreOf(*left);
    const platform::Point to = centreOf(*right);
    const auto rightIndex = right - keyboard->keytopList.data();
    // A later entry of the same code decides; a code past the list is left out.
    KeytopEntry later = *left;
    later.keytop.clear();
    later.apcLevel = ApcLevel::Middle;
    KeytopEntry outside = later;
    outside.code = 200;
    keyboard->keytopList.push_back(later);
    keyboard->keytopList.push_back(outside);

    tab->clickTabMenuItem(nullptr, FunctionItem::Separate);
    EXPECT_EQ(AppParam::functionApcSettingSelect, FunctionItem::Separate);
    EXPECT_EQ(AppParam::appCropMode, CropMode::AreaButton);
    EXPECT_EQ(window->apcTitle, Theme::localized("Separate").toStdString());
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(commands(), (Bytes{0x21, 0x21, 0x21}));

    clearLog();
    tab->clickApcLevelRadio(2);  // Low: waits for the keys
    EXPECT_TRUE(commands().empty());
    KeyboardView& picture = *tab->keyboardView();
    picture.mouseDown({from.x, from.y - 2});
    picture.mouseDragged({to.x, to.y + 2});
    picture.mouseUp();

    const auto frames = sent();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ((Bytes{frames[0][4], frames[1][4], frames[2][4]}), (Bytes{0x41, 0x82, 0xC3}));
    const Bytes levels = test::KeyboardTabTest::perKeyValues(frames);
    ASSERT_EQ(levels.size(), 128u);
    // Every other key, and numbers no key has, are High.
    for (int code = 0; code < 128; ++code) {
        if (code != leftCode && code != rightCode) {
            EXPECT_EQ(levels[code], 0) << code;
        }
    }
    EXPECT_EQ(levels[leftCode], 1);   // the later Middle entry wins
    EXPECT_EQ(levels[rightCode], 2);  // Low
    const KeytopEntry& picked = keyboard->keytopList[static_cast<std::size_t>(rightIndex)];
    EXPECT_EQ(picked.apcLevel, ApcLevel::Low);
    EXPECT_FALSE(picked.select);

    // Sent to the device, the levels are the keyboard's own.
    window->onSaveTheKeyboard();
    EXPECT_EQ(stored().apc[rightCode], 2);
    EXPECT_EQ(stored().apc[leftCode], 1);
}

TEST_F(ApcTabTest, CollectiveSendsTheAllKeyLevelAndTheModeInForceSendsNothing) {
    tab->clickTabMenuItem(nullptr, FunctionItem::Collective);
    auto frames = sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ((Bytes{frames[0][3], frames[0][6]}), (Bytes{0x20, 1}));  // Middle
    EXPECT_EQ(keyboard->apcFunction, FunctionItem::Collective);

    clearLog();
    tab->clickApcLevelRadio(0);  // High at once
    frames = sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ((Bytes{frames[0][3], frames[0][6]}), (Bytes{0x20, 0}));
    EXPECT_EQ(keyboard->apcLevel, ApcLevel::High);

    // The mode already in force, and opening the tab again, send no level.
    clearLog();
    AppParam::keyboardSettingsChanged = false;
    tab->clickTabMenuItem(nullptr, FunctionItem::Collective);
    tab->initSetting();
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(tab->selectApcLevel, ApcLevel::High);
    EXPECT_EQ(AppParam::keyDrawMode, KeyDrawFrom::ApcLevelCollective);
}

// A level the keyboard refused is not offered to the send button.
TEST_F(ApcTabTest, AFailedSendLeavesTheSettingsUnchangedAndReportsTheKeyboard) {
    for (FunctionItem mode : {FunctionItem::Separate, FunctionItem::Collective}) {
        tab->setItemSelect(FunctionItem::None, false);
        AppParam::keyboardSettingsChanged = false;
        window->errors.clear();
        fail(devsim::FaultKind::WrongStatus);
        tab->clickTabMenuItem(nullptr, mode);
        EXPECT_FALSE(AppParam::keyboardSettingsChanged) << toName(mode);
        EXPECT_EQ(window->errors, (std::vector<std::int32_t>{test::kKeyboard})) << toName(mode);
    }
    EXPECT_EQ(keyboard->apcFunction, FunctionItem::Separate);
}

TEST_F(ApcTabTest, TheMenuToggledUnderItsTabChecksTheModeInForce) {
    tab->clickTabMenuItem(nullptr, FunctionItem::Collective);
    tab->showMenuView();
    ASSERT_TRUE(tab->menuView);
    EXPECT_TRUE(tab->menuView->isVisible());
    // Hung under the APC tab button, as wide as it.
    EXPECT_EQ(tab->menuView->menuView->geometry(), QRect(20, 0, 180, 76));
    const auto rows = tab->menuView->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0]->isSelect);
    EXPECT_TRUE(rows[1]->isSelect);
    tab->showMenuView();
    EXPECT_FALSE(tab->menuView->isVisible());
}

}  // namespace
}  // namespace kalvero::q2
