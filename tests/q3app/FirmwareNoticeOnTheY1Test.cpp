// The firmware notice as a user meets it on the simulator's default devices:
// the Y1 pad over Bluetooth, whose firmware lacks the function newer firmware
// brings, is the keyboard the user chose in the hub (its card's click leaves
// it in the program's settings and starts the program); the notice comes up
// over the Y1's picture and goes with a click on its OK button.
#include <algorithm>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "platform/ui/ModalSession.h"
#include "q3app/Dialog/DialogFirmwareCheck.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "q3app/MainWindow.h"
#include "q3app/Q3WindowRig.h"
#include "support/WindowInput.h"

namespace kalvero::q3::test {
namespace {

namespace input = kalvero::test::input;

constexpr std::int64_t kY1 = 0x3A5B7C02;

using FirmwareNoticeOnTheY1Test = Q3WindowRig;

TEST_F(FirmwareNoticeOnTheY1Test, TheChosenY1ShowsItsPadAndTheNoticeGoesWithOk) {
    inEachLook([&](AppTheme theme, const std::string& language, const std::string& look) {
        bool noticeShown = false;
        bool endedByOk = false;
        whileDialogUp = [&] {
            auto* notice = dynamic_cast<DialogFirmwareCheck*>(controller->dialogFwCheck().get());
            ASSERT_NE(notice, nullptr);
            noticeShown = true;
            EXPECT_EQ(input::frontWindow(), notice->window());
            EXPECT_TRUE(controller->hasMaskView());
            EXPECT_EQ(notice->messageLabel->text(), Theme::localized("FarmUpdateMessageTitle"));
            render(controller->window(), "q3-y1-" + look);
            render(*notice->window(), "q3-y1-notice-" + look);
            ASSERT_TRUE(input::click(*notice->okButton));
            endedByOk = !platform::ModalSession::isRunning(*notice->window());
        };
        startOnDefaults(kY1, theme, language);
        ASSERT_EQ(controller->conectDeviceLocation(), kY1);

        // The Y1's own picture: the 32 keys of its pad.
        const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
        ASSERT_TRUE(keyboard);
        EXPECT_EQ(keyboard->keyboardSeries, Q3_KeyboardSeries::Y1);
        EXPECT_EQ(keyboard->keyboardRerirezType, Q3_KeyboardRerirezType::Hybrid);
        EXPECT_EQ(std::count_if(keyboard->keytopList.begin(), keyboard->keytopList.end(),
                                [](const auto& key) { return !key.keytop.empty(); }),
                  32);
        const KeyboardView& picture = *controller->views().keyboardViewController->keyboardView;
        EXPECT_TRUE(picture.isVisible());
        EXPECT_TRUE(picture.bodyImage);

        ASSERT_TRUE(pumpUntil([&] { return noticeShown; }));
        EXPECT_TRUE(endedByOk);
        ASSERT_TRUE(pumpUntil([&] { return !controller->hasMaskView(); }));
        EXPECT_EQ(dialogsShown, 1);
        EXPECT_TRUE(controller->doneShowFirmwareUpdateMassage());
    });
}

}  // namespace
}  // namespace kalvero::q3::test
