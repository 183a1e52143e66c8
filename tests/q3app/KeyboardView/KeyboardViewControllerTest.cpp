/*
 * Sets the application-wide parameters and the keyboard's properties, calls the controller's
 * update or push methods, and reads its widgets back. A changed parameter is followed by such a
 * call before the widgets are checked. The first group of tests works on the small keyboard of
 * KeyboardFixture. The second connects a keyboard to a rig and renders the composed view to PNG
 * files, once for each theme. Both groups share the global parameters, so these are reset around
 * each test.
 */
#include <QDir>
#include <QFile>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTBackgroundView.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTPanelButton.h"
#include "CommonSource/Device/KeyboardRig.h"
#include "KeyboardFixture.h"
#include "platform/core/Folders.h"
#include "platform/ui/QtGeometry.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardViewController.h"

namespace kalvero::test {
using namespace kalvero::q3;
namespace {

// The controller is built after the device and the language are in place and destroyed before the
// device is taken away, so it lives only while there is a keyboard to read.
class KeyboardViewControllerTest : public KeyboardFixture {
  protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        AppParam::appLanguage = AppLanguage::English;
        controller = std::make_unique<KeyboardViewController>();
    }
    void TearDown() override {
        controller.reset();
        // Deleted so that a later test starts without a picture; the first half of the panel test
        // depends on its absence.
        QFile::remove(panelPicturePath());
        KeyboardFixture::TearDown();
    }

    // Without a shared folder the path falls back to one under /nonexistent, so the removal in
    // TearDown finds no file.
    static QString panelPicturePath() {
        return QString::fromStdString(platform::Folders::sharedFolder().value_or("/nonexistent")) +
               "/PanelImage.png";
    }
    // Needs a shared folder, as the optional is dereferenced directly. The panel test sets no
    // other magenta, so finding that colour in panelImage shows that this file was loaded.
    static void writePanelPicture() {
        QDir().mkpath(QString::fromStdString(*platform::Folders::sharedFolder()));
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::magenta);
        ASSERT_TRUE(picture.save(panelPicturePath()));
    }

    std::unique_ptr<KeyboardViewController> controller;
};

// The last member is a lookup key and not the text itself, so the comparison holds in whichever
// language is set.
struct TitleCase {
    bool multiPage;
    bool thirdGeneration;
    KeymapSurface surface;
    const char* key;
};

// With a single page the title has no suffix, even though surface C is set. With several pages,
// third-generation keyboards number the surfaces, A as 1 and D as 4, while the others use letters
// and show surface C under the letter B.
TEST_F(KeyboardViewControllerTest, CheckBoxTitleNamesTheSurface) {
    const TitleCase cases[] = {
        {false, true, KeymapSurface::C_Surface, "KeyMap"},
        {true, true, KeymapSurface::A_Surface, "KeyMap1"},
        {true, true, KeymapSurface::D_Surface, "KeyMap4"},
        {true, false, KeymapSurface::A_Surface, "KeyMapA"},
        {true, false, KeymapSurface::C_Surface, "KeyMapB"},
    };
    for (const auto& c : cases) {
        AppParam::keymapMultiPage = c.multiPage;
        keyboard->keyboardSupport_3rdGenAPC = c.thirdGeneration;
        AppParam::keymapDispSurface = c.surface;
        controller->updateView();
        EXPECT_EQ(controller->checkKeyMapping->text(), Theme::localized(c.key)) << c.key;
    }
}

// Both side buttons are off while the picture is shown, so switching the map on again has to
// restore a side from memory. Function was pushed before the map was switched off, so Function
// comes back. Each setChecked is followed by a direct call of the push method, which works from
// the new state of the box.
TEST_F(KeyboardViewControllerTest, TheSideChosenLastComesBack) {
    controller->pushFunctionSurfce();
    EXPECT_EQ(AppParam::keymapDispSide, KeymapSide::Function);
    controller->checkKeyMapping->setChecked(false);
    controller->pushCheckKeyMapping();
    EXPECT_EQ(AppParam::keymapDispMode, KeymapMode::Image);
    EXPECT_FALSE(controller->normalSurfce->isChecked());
    EXPECT_FALSE(controller->functionSurfce->isChecked());
    controller->checkKeyMapping->setChecked(true);
    controller->pushCheckKeyMapping();
    EXPECT_TRUE(controller->functionSurfce->isChecked());
    EXPECT_FALSE(controller->normalSurfce->isChecked());

    // From outside, the shown side decides, not the button chosen last.
    controller->pushNormalSurfce();
    // Only the parameter changes here; no side button is pushed. The mode change checks the
    // Function button from it, while selectMapButtonNormal still holds the choice left by
    // pushNormalSurfce.
    AppParam::keymapDispSide = KeymapSide::Function;
    controller->changeKeyboarMapMode(KeymapMode::Remap);
    EXPECT_TRUE(controller->functionSurfce->isChecked());
    EXPECT_TRUE(controller->selectMapButtonNormal);
}

// Corners and panel switch depend on the series separately: Q4 has rounded corners and no switch,
// Q3S has neither, Q3 has the switch. The test asks isHidden because isVisible is false for any
// child whose parent is not shown, whatever the child's own setting.
TEST_F(KeyboardViewControllerTest, SeriesDecideCornersAndThePanelSwitch) {
    keyboard->keyboardSeries = Q3_KeyboardSeries::Q3S;
    controller->updateView();
    EXPECT_FALSE(controller->keyboardView->isRoundedCorners);
    EXPECT_TRUE(controller->wallpaerSwitchBack->isHidden());
    keyboard->keyboardSeries = Q3_KeyboardSeries::Q4;
    controller->updateView();
    EXPECT_TRUE(controller->keyboardView->isRoundedCorners);
    EXPECT_TRUE(controller->wallpaerSwitchBack->isHidden());
    keyboard->keyboardSeries = Q3_KeyboardSeries::Q3;
    controller->updateView();
    EXPECT_FALSE(controller->wallpaerSwitchBack->isHidden());
}

// One controller goes through the three tabs in turn, so the legend must also come back after it
// was hidden, not merely start out shown.
TEST_F(KeyboardViewControllerTest, LegendOnlyOnTheDashboard) {
    for (const auto tab : {FunctionTab::ApcSetting, FunctionTab::KeyMapping}) {
        AppParam::functionTabSelect = tab;
        controller->updateView();
        EXPECT_TRUE(controller->gradBack->isHidden());
    }
    AppParam::functionTabSelect = FunctionTab::MyKalvero;
    controller->updateView();
    EXPECT_FALSE(controller->gradBack->isHidden());
}

// One controller passes through the states in order: no file, file present, picture switched off,
// case colour. KeyboardWallpaperSwitch is on from the start, so at first only the missing file
// keeps the picture away.
TEST_F(KeyboardViewControllerTest, PanelColourAndPicture) {
    AppParam::KeyboardTopPanelCustomSupport = true;
    AppParam::KeyboardTopPanel = WapllPaperType::UserColor;
    AppParam::KeyboardBackgroundColor = platform::Color{0, 0, 1, 1};
    AppParam::KeyboardWallpaperSwitch = true;
    // No picture file: the user's colour alone, the picture button off and disabled.
    controller->updateView();
    EXPECT_EQ(controller->keyboardView->panelColor(), AppParam::KeyboardBackgroundColor);
    EXPECT_FALSE(controller->keyboardView->panelImage);
    EXPECT_FALSE(controller->buttonPanelPicture->isEnabled());
    EXPECT_TRUE(controller->buttonCaseColor->isChecked());
    // Calling the handler directly bypasses the disabled state of the button, and still it must
    // not become checked without a file.
    controller->pushButtonPanelPictiure();
    EXPECT_FALSE(controller->buttonPanelPicture->isChecked());

    writePanelPicture();
    // The file appeared while the controller was alive, so updateView has to look for it again
    // before the button can be enabled.
    controller->updateView();
    EXPECT_TRUE(controller->buttonPanelPicture->isEnabled());
    controller->pushButtonPanelPictiure();
    EXPECT_TRUE(controller->buttonPanelPicture->isChecked());
    EXPECT_FALSE(controller->buttonCaseColor->isChecked());
    ASSERT_TRUE(controller->keyboardView->panelImage);
    EXPECT_EQ(controller->keyboardView->panelImage->pixelColor(1, 1), QColor(Qt::magenta));

    controller->pushButtonCaseColor();
    EXPECT_FALSE(AppParam::KeyboardWallpaperSwitch);
    EXPECT_FALSE(controller->keyboardView->panelImage);

    // The case colour when the panel shows it.
    AppParam::KeyboardTopPanel = WapllPaperType::PanelColor;
    // KeyboardBackgroundColor is still blue at this point, so a white panel shows that the colour
    // now comes from the case. Here updateKeyboardImage alone has to bring the change in.
    keyboard->keyboardCaseColor = Q3_KeyboardColor::White;
    controller->updateKeyboardImage();
    EXPECT_EQ(controller->keyboardView->panelColor(), (platform::Color{1, 1, 1, 1}));
}

// Some strokes for the heat map: more towards the right of the key list.
void setCounters(KeyboardEntryQ3& keyboard) {
    // Only the low word of each counter is written. The count starts again every 40 keys: index 39
    // gets 39, index 40 gets 0 and index 127 gets 7.
    for (int index = 0; index < 128; ++index) {
        keyboard.SetMemoryMapWord(Q3_MemorySurface::RAM, 128, 2 * index + 1, index % 40);
    }
}

// The picture of a connected keyboard, in both themes, for the eye and for
// its geometry: half the body picture's size, at the top of the area.
class KeyboardPictureTest : public ::testing::TestWithParam<AppTheme> {
  protected:
    KeyboardPictureTest() { uiApplication(); }
    void SetUp() override { AppParam::resetForTesting(); }
    void TearDown() override {
        AppParam::setDevice(nullptr);
        AppParam::resetForTesting();
    }
};

// The order of the steps counts. Device and parameters are in place before the controller is
// built, the geometry of its keyboard view then supplies mainFrame, and loadProfile reads the
// definition against that frame.
TEST_P(KeyboardPictureTest, ComposesTheConnectedKeyboard) {
    KeyboardRig rig("Q4HA1E1102");
    auto keyboard = std::make_shared<KeyboardEntryQ3>();
    connect(*keyboard, "Q4HA1E1102");
    AppParam::setDevice(keyboard);
    AppParam::appTheme = GetParam();
    AppParam::appLanguage = AppLanguage::Japanese;
    AppParam::functionTabSelect = FunctionTab::MyKalvero;
    AppParam::keymapDispSide = KeymapSide::Normal;
    AppParam::keymapDispMode = KeymapMode::Remap;
    setCounters(*keyboard);
    KeyboardViewController controller;
    // The definition's keys are flipped into the picture's height, the
    // keyboard view's frame, when the definition is read.
    AppParam::mainFrame = platform::fromQRectF(controller.keyboardView->geometry());
    ASSERT_EQ(keyboard->loadProfile(definitionPath("Q4HA1E1102")), AppError::NoError);
    ASSERT_TRUE(controller.keyboardView->bodyImage);
    const QImage& body = *controller.keyboardView->bodyImage;
    EXPECT_EQ(controller.keyboardView->size(), QSize(body.width() / 2, body.height() / 2));
    EXPECT_EQ(controller.keyboardView->y(), 0);
    // The theme is part of the name, so the two runs write separate pictures.
    const std::string name =
        std::string("keyboard-q4-") + (GetParam() == AppTheme::Dark ? "dark" : "light");
    renderToPng(controller, name);

    // The APC tab: every key in its user level's colour, the metered key framed.
    AppParam::functionTabSelect = FunctionTab::ApcSetting;
    AppParam::keyDrawMode = KeyDrawFrom::ApcLevelSeparate1;
    // 20 is a position in the list and not a key number, so the code is read from the entry found
    // there.
    AppParam::kyboard_ScanStroke = keyboard->keytopList[20].code;
    for (std::size_t i = 0; i < keyboard->keytopList.size(); ++i) {
        // The levels repeat every 16 entries: position 0 gets User01, position 15 the level 15
        // steps above it, position 16 User01 again. They go into apcLevel[0], the slot that
        // belongs to ApcLevelSeparate1.
        keyboard->keytopList[i].apcLevel[0] =
            static_cast<ApcLevel>(static_cast<int>(ApcLevel::User01) + static_cast<int>(i % 16));
    }
    controller.updateView();
    const QImage apc = renderToPng(controller, name + "-apc");
    const QRect keyboardArea = controller.keyboardView->geometry();
    // This asks only that something was drawn over the keyboard; the level colours and the frame
    // are left to the eye in the PNG.
    EXPECT_FALSE(inkBox(apc, keyboardArea).isNull());
    // Closed while the rig still exists: AppParam holds the keyboard until TearDown, which runs
    // after the rig, a local of this test body, is gone.
    keyboard->close(true);
}

INSTANTIATE_TEST_SUITE_P(Themes, KeyboardPictureTest,
                         ::testing::Values(AppTheme::Light, AppTheme::Dark));

}  // namespace
}  // namespace kalvero::test
