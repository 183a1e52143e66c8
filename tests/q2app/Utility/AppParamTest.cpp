/*
 * Checks the program-wide settings held as static members of AppParam, and the small stack that
 * saves one flag while controls are rebuilt. Because that state is shared by the whole process,
 * the fixture resets it on both sides of a test. One test reads the values a reset leaves, another
 * nests two saves of the change flag and counts the calls that reach the controller, and the last
 * exercises the stack alone, without the fixture.
 */
#include <gtest/gtest.h>

#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

// Stands in for the main window: it counts one notification and answers the rest with no window,
// no mask and no second device.
class CountingController : public IMainController {
  public:
    void updateKeyboardSettingsChanged() override { ++shown; }
    QWidget* baseWindow() const override { return nullptr; }
    std::optional<platform::Rect> baseWindowFrame() const override { return std::nullopt; }
    void PlugInKeyboard() override {}
    void PlugOffKeyboard() override {}
    void setRerirezedDeviceError(std::int32_t /*location*/) override {}
    void setDialogMask(bool) override {}
    bool hasMaskView() const override { return false; }
    void removeMaskView() override {}
    void setDialogMessageBox(std::shared_ptr<DialogMessageBox>) override {}
    bool isExistSameDeviceType() const override { return false; }
    int shown = 0;
};

class Q2AppParam : public ::testing::Test {
  protected:
    void SetUp() override { AppParam::resetForTesting(); }
    // Also puts mainController back to null, so the pointer to a test's local controller does not
    // reach the next test.
    void TearDown() override { AppParam::resetForTesting(); }
};

TEST_F(Q2AppParam, StartsWithTheOlderProgramsInitialValues) {
    EXPECT_EQ(AppParam::appLanguage, AppLanguage::Japanese);
    EXPECT_EQ(AppParam::appTheme, AppTheme::Dark);
    EXPECT_EQ(AppParam::functionTabSelect, FunctionTab::None);
    EXPECT_EQ(AppParam::selectDeviceLocation, 0);
    EXPECT_EQ(AppParam::selectDeviceType, DeviceType::Unknown);
    EXPECT_EQ(AppParam::customColor.size(), 20u);
    EXPECT_EQ(AppParam::customColor.front(), AppParam::kClear);
    EXPECT_EQ(AppParam::standerdColor.size(), 10u);
    EXPECT_EQ(AppParam::selectColor, AppParam::kSystemRed);
    EXPECT_EQ(AppParam::paintColor, AppParam::kSystemBlack);
    EXPECT_EQ(AppParam::functionApcSettingSelect, FunctionItem::None);
    EXPECT_EQ(AppParam::keyDrawMode, KeyDrawFrom::None);
    EXPECT_EQ(AppParam::appCropMode, CropMode::None);
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
    EXPECT_TRUE(AppParam::keyboardSettingsChangedStack.isEmpty());
    EXPECT_EQ(AppParam::mainController, nullptr);
    EXPECT_TRUE(AppParam::targetProfileList.empty());
    EXPECT_EQ(AppParam::ColorButtonApcHigh, platform::Color::fromBytes(0, 127, 255, 0.6));
    EXPECT_EQ(AppParam::IndicatorButtonColorWhite, platform::Color::grey(240, 1));
}

TEST_F(Q2AppParam, ReinitialisingATabKeepsTheChangeFlag) {
    CountingController controller;
    AppParam::mainController = &controller;
    // With true, the flag goes true, true again after the inner call restores it, then false by
    // the negation; only the outer restore brings back true.
    for (const bool before : {false, true}) {
        AppParam::keyboardSettingsChanged = before;
        AppParam::keepingSettingsChanged([] {
            // Setting the controls runs the paths of a user's change, and may
            // re-initialise a second tab inside the first.
            AppParam::keyboardSettingsChanged = true;
            AppParam::keepingSettingsChanged([] { AppParam::keyboardSettingsChanged = false; });
            AppParam::keyboardSettingsChanged = !AppParam::keyboardSettingsChanged;
        });
        EXPECT_EQ(AppParam::keyboardSettingsChanged, before);
        EXPECT_TRUE(AppParam::keyboardSettingsChangedStack.isEmpty());
    }
    // Two rounds with an outer and an inner call each make 2 × 2 = 4; the plain assignments to the
    // flag notify nobody.
    EXPECT_EQ(controller.shown, 4);
}

TEST(Q2BoolStack, PopsLastInFirstOut) {
    BoolStack stack;
    stack.push(true);
    stack.push(false);
    EXPECT_EQ(stack.pop(), false);
    EXPECT_EQ(stack.pop(), true);
    // An empty stack gives nullopt, which keeps a stored false distinct from nothing stored.
    EXPECT_EQ(stack.pop(), std::nullopt);
}

}  // namespace
}  // namespace kalvero::q2
