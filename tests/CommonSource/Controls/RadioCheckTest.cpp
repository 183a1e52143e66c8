/*
 * Radio buttons and check boxes are drawn to an image here, and single pixels or narrow strips of
 * it are compared with the expected colours. A table row or loop pass sets the theme first, then
 * builds a fresh window and button through make(), so no state carries over from the previous
 * case. Hover is brought about by an enter event sent before the image is taken. The later tests
 * of each kind leave drawing aside and send mouse events to check the group rule, the hover flag
 * and the checked state.
 */
#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTCheckBoxCell.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

using test::colourNear;
using test::containsColour;
using test::pixelIs;
using test::qcolor;
using test::renderToPng;

class RadioCheckTest : public test::ControlsTest {
  protected:
    // The button is a child of `window`, so the returned reference is good only while that window
    // lives; callers declare both in the same scope.
    template <class Button>
    Button& make(QWidget& window, bool on, bool enabled) {
        // The window is 40 high and the button takes the top 24, which leaves a 16-high strip
        // where the group test puts a second radio button.
        window.resize(200, 40);
        Button* button = platform::makeChild<Button>(&window);
        button->setGeometry(0, 0, 200, 24);
        button->setFont(platform::UiFont::system(16));
        // A full block glyph gives the title solid areas of its colour. Thin letters would mostly
        // yield blended edge pixels, and an exact colour search could miss them.
        button->setText("█");
        button->setChecked(on);
        button->setEnabled(enabled);
        window.show();
        return *button;
    }
};

// Serves as the expected hover outline and also as the value that sends a case to the last branch
// of the edge check.
const QColor kHoverBlue(0, 178, 230);

// Circle centre (7, 9), dot inset 2; the outline on the circle's left edge.
TEST_F(RadioCheckTest, RadioCircleDotAndOutline) {
    const struct {
        AppTheme theme;
        bool on, hover;
        QColor outline;
    } cases[] = {{AppTheme::Dark, true, false, Qt::white},
                 {AppTheme::Dark, true, true, kHoverBlue},
                 {AppTheme::Light, false, false, Qt::black},
                 {AppTheme::Light, true, true, kHoverBlue},
                 {AppTheme::Dark, false, true, kHoverBlue}};
    for (const auto& c : cases) {
        useTheme(c.theme);
        QWidget window;
        auto& radio = make<ZTRadioButton>(window, c.on, true);
        // Without an enter event the button keeps its theme outline, white in dark and black in
        // light.
        if (c.hover) {
            test::sendEnter(radio);
        }
        const QImage image = renderToPng(radio, "radio");
        // The dot is black when on and the fill is white when off, in both themes; only the
        // outline depends on theme and hover.
        EXPECT_TRUE(pixelIs(image, 7, 9, c.on ? Qt::black : Qt::white));
        EXPECT_TRUE(pixelIs(image, 7, 4, Qt::white));  // inside the circle, outside the dot
        // The left edge blends the outline into the white fill.
        const QColor edge = image.pixelColor(1, 9);
        // The edge pixel is a mix, so each outline gets a loose check. White mixed with white
        // stays near white, which a tolerance of 10 covers.
        if (c.outline == Qt::white) {
            EXPECT_TRUE(colourNear(edge, Qt::white, 10));
        } else if (c.outline == Qt::black) {
            EXPECT_LT(edge.lightness(), 200);
        } else {
            // White and black have equal red and blue, so a clear surplus of blue proves the hover
            // outline. An even mix of (0, 178, 230) with white is about (128, 217, 243), a surplus
            // of 115.
            EXPECT_GT(edge.blue() - edge.red(), 40);
        }
        // The corner lies outside the circle and must stay transparent, so the button paints no
        // ground of its own.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    }
}

TEST_F(RadioCheckTest, RadioTitleColourAndPlace) {
    const struct {
        AppTheme theme;
        bool enabled;
        platform::Color title;
    } cases[] = {{AppTheme::Light, false, AppParam::ButtonDisableTitleColorLight},
                 {AppTheme::Light, true, AppParam::ButtonEnableTitleColorLight},
                 {AppTheme::Dark, false, AppParam::ButtonDisableTitleColorDark},
                 {AppTheme::Dark, true, AppParam::ButtonEnableTitleColorDark}};
    for (const auto& c : cases) {
        useTheme(c.theme);
        QWidget window;
        auto& radio = make<ZTRadioButton>(window, false, c.enabled);
        const QImage image = renderToPng(radio, "radio-title");
        EXPECT_TRUE(pixelIs(image, 7, 9, Qt::white));  // off: no dot, also disabled
        // This strip covers x 18 to 21 and the next one x 14 to 17. Colour in the first and none
        // in the second fixes the title's left edge at 18.
        EXPECT_TRUE(containsColour(image, QRect(18, 0, 4, 24), qcolor(c.title)));
        EXPECT_FALSE(containsColour(image, QRect(14, 0, 4, 24), qcolor(c.title)));
    }
}

TEST_F(RadioCheckTest, RadiosInOneGroupExcludeEachOther) {
    QWidget window;
    auto& first = make<ZTRadioButton>(window, true, true);
    ZTRadioButton* second = platform::makeChild<ZTRadioButton>(&window);
    // It starts where the first button ends and is 16 high, so it just fills the 40-high window.
    // The click at (7, 8) is in this button's own coordinates, half way down.
    second->setGeometry(0, 24, 200, 16);
    // make() has already shown the window, and Qt does not show a child added to a visible parent
    // by itself. The common parent is the only grouping set up here.
    second->show();
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first.isChecked());
}

// Box at (1, 5) 12 by 12: border just outside it, fills inside, mark when on.
TEST_F(RadioCheckTest, CheckBoxBorderFillAndMark) {
    struct Case {
        AppTheme theme;
        bool on, hover;
        QColor border;
        std::optional<QColor> fill;  // none: the box stays clear
        // Read only when `on` is true, so the rows for an empty box leave it as a default, invalid
        // colour.
        QColor mark;
    };
    // The border follows the theme alone. Hover changes the fill: a checked box turns from solid
    // black or white to a grey, and an unchecked one from clear to the highlight colour.
    const Case cases[] = {
        {AppTheme::Light, true, true, Qt::black, qcolor(SystemColor::darkGray), Qt::white},
        {AppTheme::Light, true, false, Qt::black, QColor(Qt::black), Qt::white},
        {AppTheme::Dark, true, false, Qt::white, QColor(Qt::white), Qt::black},
        {AppTheme::Dark, true, true, Qt::white, qcolor(SystemColor::lightGray), Qt::black},
        {AppTheme::Dark, false, true, Qt::white, qcolor(AppParam::BackgroundColorHilightDark), {}},
        {AppTheme::Light,
         false,
         true,
         Qt::black,
         qcolor(AppParam::BackgroundColorHilightLight),
         {}},
        {AppTheme::Light, false, false, Qt::black, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        useTheme(c.theme);
        QWidget window;
        auto& box = make<ZTCheckBox>(window, c.on, true);
        if (c.hover) {
            test::sendEnter(box);
        }
        const QImage image = renderToPng(box, "checkbox");
        // The box covers x 1 to 12 and y 5 to 16, so its border lies in columns 0 and 13 and in
        // row 4.
        EXPECT_TRUE(pixelIs(image, 0, 10, c.border));
        EXPECT_TRUE(pixelIs(image, 13, 10, c.border));
        EXPECT_TRUE(pixelIs(image, 6, 4, c.border));
        if (c.fill) {
            // One pixel in from the box's top left corner, clear of both the border and the
            // strokes of the mark.
            EXPECT_TRUE(pixelIs(image, 2, 6, *c.fill));
        } else {
            EXPECT_EQ(image.pixelColor(2, 6).alpha(), 0);
        }
        if (c.on) {
            // The joint of the mark at (5, 10) from the box's origin.
            EXPECT_TRUE(containsColour(image, QRect(5, 14, 3, 2), c.mark, 60));
        }
    }
}

TEST_F(RadioCheckTest, DisabledCheckBoxIsAPlainSquare) {
    for (AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        useTheme(theme);
        for (bool grayout : {false, true}) {
            QWidget window;
            // Checked on purpose: the missing mark then comes from the disabled state and not from
            // the box being off.
            auto& box = make<ZTCheckBox>(window, true, false);
            box.checkBoxCell()->changeTextColorGrayout = grayout;
            const QImage image = renderToPng(box, "checkbox-disabled");
            const QColor square = theme == AppTheme::Dark
                                      ? qcolor(AppParam::ButtonMouseOnColorDark)
                                      : qcolor(AppParam::ButtonMouseOnColorLight);
            // (7, 11) is the middle of the box: 1 + 6 across and 5 + 6 down.
            EXPECT_TRUE(pixelIs(image, 7, 11, square));  // no mark
            EXPECT_TRUE(pixelIs(image, 2, 6, square));
            EXPECT_EQ(image.pixelColor(0, 10).alpha(), 0);  // no border
            // The button is disabled in both passes, yet the title greys only when the cell's flag
            // is set; otherwise it keeps the enabled colour. The square looks the same either way.
            const platform::Color title =
                grayout ? (theme == AppTheme::Dark ? AppParam::ButtonDisableTitleColorDark
                                                   : AppParam::ButtonDisableTitleColorLight)
                        : (theme == AppTheme::Dark ? AppParam::ButtonEnableTitleColorDark
                                                   : AppParam::ButtonEnableTitleColorLight);
            // Title 18 right and 2 down.
            EXPECT_TRUE(containsColour(image, QRect(18, 2, 4, 22), qcolor(title)));
            EXPECT_FALSE(containsColour(image, QRect(14, 0, 4, 24), qcolor(title)));
        }
    }
}

TEST_F(RadioCheckTest, HoverFollowsEntryAndExit) {
    QWidget window;
    auto& box = make<ZTCheckBox>(window, false, true);
    test::sendEnter(box);
    // The hover flag lives in the cell, while the events go to the button, so this checks that the
    // button passes them on.
    EXPECT_TRUE(box.cell().inMouse);
    test::sendLeave(box);
    EXPECT_FALSE(box.cell().inMouse);
    // The pointer is marked as gone before this click, which must turn the box on all the same.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(7, 11));
    EXPECT_TRUE(box.isChecked());
}

}  // namespace
}  // namespace kalvero
