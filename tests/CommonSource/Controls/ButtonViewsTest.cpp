/*
 * Exercises the button widgets by sending them pointer events and then checking rendered pixels,
 * layer colours, tooltips and delegate calls. The outcome depends on state shared through
 * AppParam, namely the application type and the connected device, and on the current theme, so the
 * tests set what they depend on before they build or hover a button. The fixture supplies the
 * connected keyboard and removes it after each test.
 */
#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTButtonView.h"
#include "CommonSource/Controls/ZTButtonViewDelegate.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTTextButton.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/ui/QtChild.h"

namespace kalvero {
namespace {

using test::pixelIs;
using test::qcolor;
using test::renderToPng;

class ButtonViewsTest : public test::ControlsTest {
  protected:
    void TearDown() override {
        // The device is held outside the fixture, so without this the next test would start with
        // the keyboard of this one.
        AppParam::setDevice(nullptr);
        ControlsTest::TearDown();
    }

    // The connected entry: an empty keyboard (no model loaded) or one with a model.
    static void connectKeyboard(bool modelLoaded) {
        auto keyboard = std::make_shared<KeyboardEntryQ3>();
        // An empty type is what stands for "no model loaded" in the hover rules tested below.
        keyboard->keyboardType = modelLoaded ? "KALVERO_TEST" : "";
        AppParam::setDevice(keyboard);
    }
};

// Counts presses and notes the view's state at the moment of the call, which shows whether the
// delegate runs before or after the view marks itself pressed.
struct PressRecorder : ZTButtonViewDelegate {
    int presses = 0;
    bool viewWasPressedAlready = false;
    void mouseDownButtonView(QWidget* id) override {
        ++presses;
        // Only a ZTButtonView is asked for its state; for other buttons the flag stays false and
        // just the count has meaning.
        if (auto* view = dynamic_cast<ZTButtonView*>(id)) {
            viewWasPressedAlready = view->isMouseDown();
        }
    }
};

// Takes one swatch through idle, selected, hovered, pressed and clicked. The steps build on each
// other: the swatch stays selected from the second one on, so later colours are read at the
// centre, away from the border.
TEST_F(ButtonViewsTest, SwatchBodyBorderAndPress) {
    QWidget window;
    window.resize(100, 100);
    ZTButtonView* swatch = platform::makeChild<ZTButtonView>(&window, QRect(10, 10, 40, 30));
    swatch->buttonColor = AppParam::IndicatorColorBlue;
    PressRecorder recorder;
    swatch->delegate = &recorder;
    window.show();
    const QColor blue = qcolor(AppParam::IndicatorColorBlue);

    // Pixels count from the swatch's own corner, not the window's: (20, 15) is the centre of its
    // 40 × 30 area, and (20, 0) lies on the top edge.
    QImage idle = renderToPng(*swatch, "swatch");
    EXPECT_TRUE(pixelIs(idle, 20, 15, blue));
    EXPECT_TRUE(pixelIs(idle, 20, 0, qcolor(AppParam::IndicatorButtonBorderColor)));
    EXPECT_TRUE(pixelIs(idle, 20, 2, blue));

    swatch->buttonValue = true;  // selected: a 5-point border, half of it inside
    QImage selected = renderToPng(*swatch, "swatch-selected");
    // Half of 5 points leaves 2.5 inside, so row 1 is within the border and row 4 beyond it; the
    // wider tolerance there allows for some blending.
    EXPECT_TRUE(pixelIs(selected, 20, 1, qcolor(AppParam::IndicatorButtonSelectBorderColor)));
    EXPECT_TRUE(pixelIs(selected, 20, 4, blue, 40));

    test::sendEnter(*swatch);
    QImage hover = renderToPng(*swatch, "swatch-hover");
    QColor lighter = blue;
    // Hover is expected as the same blue at 80 percent alpha, not as a separate colour.
    lighter.setAlphaF(0.8f);
    EXPECT_TRUE(pixelIs(hover, 20, 15, lighter));

    test::press(*swatch, QPoint(20, 15));
    EXPECT_EQ(recorder.presses, 1);
    EXPECT_FALSE(recorder.viewWasPressedAlready);  // the delegate hears first
    EXPECT_TRUE(swatch->isMouseDown());
    test::release(*swatch, QPoint(20, 15));
    EXPECT_FALSE(swatch->isMouseDown());
    // After the click the body is drawn at full alpha though the pointer is inside.
    EXPECT_TRUE(pixelIs(renderToPng(*swatch, "swatch-clicked"), 20, 15, blue));
}

// The expected background of an icon button in one theme, for each of its three pointer states.
struct LayerCase {
    AppTheme theme;
    platform::Color resting, hovered, pressed;
};

const LayerCase kLayerCases[] = {
    {AppTheme::Dark, AppParam::BackgroundColorDark, AppParam::BackgroundColorHilightDark,
     AppParam::DeviceListBackgroundHilightColorDark},
    {AppTheme::Light, AppParam::BackgroundColorLight, AppParam::BackgroundColorHilightLight,
     AppParam::OKButtonHighlightColorLight},
};

// Follows one button per theme through rest, hover, press and release. A keyboard model is
// connected first, since without one the hover colour could be withheld.
TEST_F(ButtonViewsTest, IconButtonLayerByStateInBothThemes) {
    AppParam::applicationType = ApplicationType::Q3;
    connectKeyboard(true);
    for (const auto& c : kLayerCases) {
        // The theme has to be set before the button is made, because the button picks its colours
        // while it is being built.
        useTheme(c.theme);
        QWidget window;
        window.resize(100, 100);
        ZTIconButton* button = platform::makeChild<ZTIconButton>(&window);
        button->setGeometry(0, 0, 40, 40);
        window.show();
        // The point near the corner shows the plain layer, clear of anything drawn in the middle.
        EXPECT_TRUE(pixelIs(renderToPng(*button, "icon-rest"), 2, 2, qcolor(c.resting)));
        test::sendEnter(*button);
        EXPECT_TRUE(pixelIs(renderToPng(*button, "icon-hover"), 2, 2, qcolor(c.hovered)));
        test::press(*button, QPoint(20, 20));
        EXPECT_TRUE(pixelIs(renderToPng(*button, "icon-pressed"), 2, 2, qcolor(c.pressed)));
        test::release(*button, QPoint(20, 20));
        // Resting after a press, though the pointer is still inside.
        EXPECT_TRUE(pixelIs(renderToPng(*button, "icon-after"), 2, 2, qcolor(c.resting)));

        // A theme change later does not change the colours chosen at build time.
        useTheme(c.theme == AppTheme::Dark ? AppTheme::Light : AppTheme::Dark);
        // Another pointer event after the switch gives the button a chance to update; it must
        // still show the resting colour of the theme it was built in.
        test::sendLeave(*button);
        EXPECT_TRUE(pixelIs(renderToPng(*button, "icon-retheme"), 2, 2, qcolor(c.resting)));
    }
}

// Checks that the icon covers the middle of the button and leaves the corner to the background. No
// theme is chosen here, so the expected dark background relies on the theme the fixture starts
// with.
TEST_F(ButtonViewsTest, IconButtonIconIsCentred) {
    ZTIconButton button;
    button.resize(40, 40);
    button.setImage(*AppUtil::getImageLightOrDark("icon-close@2x.png"));
    const QImage image = renderToPng(button, "icon-image");
    EXPECT_TRUE(pixelIs(image, 20, 20, Qt::white, 60));  // the cross's centre
    EXPECT_TRUE(pixelIs(image, 2, 2, qcolor(AppParam::BackgroundColorDark)));
}

// Hover in the newer application with no keyboard model: only buttons not
// marked isRerirez light up; disabled buttons never do but still show tips.
TEST_F(ButtonViewsTest, IconButtonHoverRules) {
    // The first row is the one combination that blocks hover on an enabled button. The next three
    // each change a single input of it, the mark, the model or the application, and each change is
    // enough to light the button. The last row has a model and no mark, so only being disabled
    // keeps it dark.
    const struct {
        ApplicationType application;
        bool modelLoaded, rerirez, enabled;
        bool lit;
    } cases[] = {
        {ApplicationType::Q3, false, true, true, false},
        {ApplicationType::Q3, false, false, true, true},
        {ApplicationType::Q3, true, true, true, true},
        {ApplicationType::RERIREZ, false, true, true, true},
        {ApplicationType::Q3, true, false, false, false},
    };
    for (const auto& c : cases) {
        AppParam::applicationType = c.application;
        connectKeyboard(c.modelLoaded);
        ZTIconButton button;
        button.resize(40, 40);
        button.isRerirez = c.rerirez;
        button.setEnabled(c.enabled);
        button.toolTipDisplay = true;
        button.toolTipString = "Send";
        // The event goes straight to a button that is not shown, so the test reads the layer's
        // colour instead of rendering it.
        test::sendEnter(button);
        const QColor expected =
            qcolor(c.lit ? AppParam::BackgroundColorHilightDark : AppParam::BackgroundColorDark);
        EXPECT_EQ(button.layer().backgroundColor, expected)
            << static_cast<int>(c.application) << c.modelLoaded << c.rerirez << c.enabled;
        // Expected in every row, lit or not, because the tooltip does not follow the hover colour
        // rules.
        EXPECT_EQ(button.toolTip(), QString("Send"));
        test::sendLeave(button);
        EXPECT_TRUE(button.toolTip().isEmpty());
    }
}

// Tries each half of the condition alone: first display switched on with no text, then text with
// display switched off. Neither may set a tooltip.
TEST_F(ButtonViewsTest, IconButtonTooltipNeedsDisplayAndText) {
    ZTIconButton button;
    button.toolTipDisplay = true;
    test::sendEnter(button);
    EXPECT_TRUE(button.toolTip().isEmpty());
    button.toolTipDisplay = false;
    button.toolTipString = "Undo";
    test::sendEnter(button);
    EXPECT_TRUE(button.toolTip().isEmpty());
}

// Checks each sign in both themes by probing two points, then presses the button to see that the
// delegate is told and the background stays as it was.
TEST_F(ButtonViewsTest, TextButtonSignsColoursAndDelegate) {
    AppParam::applicationType = ApplicationType::Q3;
    for (AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        useTheme(theme);
        // Ink and ground swap between light and dark with the theme, so a sign drawn in the wrong
        // theme's colour fails the probes.
        const QColor ink = theme == AppTheme::Dark ? qcolor(AppParam::FontColorWhite)
                                                   : qcolor(AppParam::FontColorDarkGray1);
        const QColor ground = theme == AppTheme::Dark ? qcolor(AppParam::BackgroundColorDark)
                                                      : qcolor(AppParam::BackgroundColorLight);
        for (const char* sign : {"+", "-", "x"}) {
            QWidget window;
            window.resize(60, 60);
            ZTTextButton* button = platform::makeChild<ZTTextButton>(&window);
            button->setGeometry(0, 0, 21, 21);
            button->stringValue = sign;
            // A fresh recorder for each sign, so that the count expected after the press is
            // exactly 1.
            PressRecorder recorder;
            button->delegate = &recorder;
            window.show();
            const QImage image = renderToPng(*button, "textbutton");
            // "+" has both strokes, "-" only the horizontal one, and "x" must leave both probes
            // free of ink. The probes sit four pixels left of the centre and four above it, where
            // an upright cross has its arms.
            const bool horizontal = std::string(sign) != "x";
            const bool vertical = std::string(sign) == "+";
            // Centre (10.5, 10.5): the strokes cover row and column 10.
            EXPECT_EQ(test::colourNear(image.pixelColor(6, 10), ink, 60), horizontal) << sign;
            EXPECT_EQ(test::colourNear(image.pixelColor(10, 6), ink, 60), vertical) << sign;
            EXPECT_TRUE(pixelIs(image, 2, 2, ground));
            test::press(*button, QPoint(10, 10));
            EXPECT_EQ(recorder.presses, 1) << sign;
            // The press shows no colour of its own.
            EXPECT_EQ(button->layer().backgroundColor, ground);
        }
    }
}

// Unlike the icon button, a text button applies the model rule whatever the application type is.
TEST_F(ButtonViewsTest, TextButtonHoverRules) {
    // Only a marked button without a model stays dark; removing the mark or loading a model lights
    // it.
    const struct {
        bool modelLoaded, rerirez, lit;
    } cases[] = {{false, true, false}, {false, false, true}, {true, true, true}};
    AppParam::applicationType = ApplicationType::RERIREZ;  // the rule holds in every program
    for (const auto& c : cases) {
        connectKeyboard(c.modelLoaded);
        ZTTextButton button;
        button.isRerirez = c.rerirez;
        test::sendEnter(button);
        EXPECT_EQ(
            button.layer().backgroundColor,
            qcolor(c.lit ? AppParam::BackgroundColorHilightDark : AppParam::BackgroundColorDark));
        // Leaving has to bring back the resting colour, including in the row where hover changed
        // nothing.
        test::sendLeave(button);
        EXPECT_EQ(button.layer().backgroundColor, qcolor(AppParam::BackgroundColorDark));
    }
}

// In the newer application without a keyboard model the push button shows no
// hover colour, yet pressing still shows the pressed colour.
TEST_F(ButtonViewsTest, PushButtonHoverWaitsForAKeyboardModel) {
    AppParam::applicationType = ApplicationType::Q3;
    for (bool loaded : {false, true}) {
        connectKeyboard(loaded);
        QWidget window;
        window.resize(200, 100);
        ZTButton* button = platform::makeChild<ZTButton>(&window);
        button->setGeometry(0, 0, 100, 40);
        window.show();
        // Hover comes before the press, so the pressed colour is checked both from a lit and from
        // an unlit button.
        test::sendEnter(*button);
        EXPECT_EQ(button->fillColor(),
                  qcolor(loaded ? AppParam::ButtonMouseOnColorDark : AppParam::ButtonColorDark));
        test::press(*button, QPoint(10, 10));
        // The same colour is expected in both rounds, since the missing model holds back hover but
        // not the press.
        EXPECT_EQ(button->fillColor(), qcolor(AppParam::ButtonHighlightColorDark));
        test::release(*button, QPoint(10, 10));
    }
}

}  // namespace
}  // namespace kalvero
