#include <QApplication>

#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "platform/ui/UiTestSupport.h"
#include "q3app/FunctionPanel/PanelApcController.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "q3app/MainWindow.h"
#include "q3app/Q3WindowRig.h"

namespace kalvero::q3::test {
namespace {

// The keyboard picture in the window's keyboard area, with the APC panel
// painting on it.
class KeyboardInWindowTest : public Q3WindowRig, public ::testing::WithParamInterface<AppTheme> {};

TEST_P(KeyboardInWindowTest, ConnectedKeyboardSitsOnItsPicture) {
    serve({kQ4Line});
    AppParam::appTheme = GetParam();
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), kQ4);
    const MainWindowViews& views = controller->views();
    KeyboardView& picture = *views.keyboardViewController->keyboardView;
    EXPECT_TRUE(views.keyboardErrorView->isHidden());
    ASSERT_TRUE(picture.bodyImage);
    EXPECT_EQ(picture.height(), picture.bodyImage->height() / 2);

    // Every key stands where a definition read into the picture's own height
    // puts it: the connection read it before the picture had its size.
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(AppParam::mainFrame.size.height, picture.height());
    KeyboardEntryQ3 fresh;
    ASSERT_EQ(fresh.loadProfile(keyboard->profilePath), AppError::NoError);
    ASSERT_EQ(fresh.keytopList.size(), keyboard->keytopList.size());
    for (std::size_t i = 0; i < fresh.keytopList.size(); ++i) {
        ASSERT_EQ(fresh.keytopList[i].keytop.size(), keyboard->keytopList[i].keytop.size());
        for (std::size_t r = 0; r < fresh.keytopList[i].keytop.size(); ++r) {
            EXPECT_EQ(fresh.keytopList[i].keytop[r].origin.y,
                      keyboard->keytopList[i].keytop[r].origin.y)
                << "key " << i;
        }
    }

    // The APC panel is the picture's delegate; the remap group shows the
    // assignments on the keys.
    auto* apc = dynamic_cast<PanelApcController*>(controller->panels().apc.get());
    ASSERT_NE(apc, nullptr);
    EXPECT_EQ(apc->keyboardView, &picture);
    AppParam::keymapDispMode = KeymapMode::Image;
    controller->clickMenu(2);
    EXPECT_EQ(AppParam::keymapDispMode, KeymapMode::Remap);
    EXPECT_TRUE(views.keyboardViewController->checkKeyMapping->isChecked());
    controller->clickMenu(0);
    kalvero::test::renderToPng(controller->window(), GetParam() == AppTheme::Dark
                                                         ? "window-keyboard-dark"
                                                         : "window-keyboard-light");
}

INSTANTIATE_TEST_SUITE_P(Themes, KeyboardInWindowTest,
                         ::testing::Values(AppTheme::Light, AppTheme::Dark));

}  // namespace
}  // namespace kalvero::q3::test
