/*
 * Exercises the button classes by putting each into a chosen state, rendering it and comparing
 * pixels with the colour expected for the theme. Most tests are tables of cases: the theme is set
 * first, then a new button is built, configured and sent pointer events, and only then drawn,
 * since a state such as hover or press must still be in force while it is rendered. Other tests
 * check layout rectangles directly or count click actions and delegate calls. Tests that need real
 * presses or hover inside a window place the button in a Host.
 */
#include "CommonSource/Controls/ApcUserdelegate.h"
#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/ZTApcUserButton.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckButtonCell.h"
#include "CommonSource/Controls/ZTColorButton.h"
#include "CommonSource/Controls/ZTImageButton.h"
#include "CommonSource/Controls/ZTPanelButton.h"
#include "CommonSource/Controls/ZTPanelButtonCell.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Controls/ZTSettingButtonCell.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

using test::containsColour;
using test::pixelIs;
using test::qcolor;
using test::renderToPng;

class PushButtonsTest : public test::ControlsTest {
  protected:
    // A shown window holding one button, so presses go through the window system.
    struct Host {
        QWidget window;
        Host() {
            window.resize(200, 100);
            window.show();
        }
    };
};

// A pressed case is also an inside case: the loop sends the enter event for both and adds the
// press only for the last.
enum class Pointer { outside, inside, pressed };

struct FillCase {
    AppTheme theme;
    Pointer pointer;
    bool enabled;
    platform::Color fill;
};

// The push button's fill in both themes for every pointer state; disabled keeps
// the resting colour, also while clicked.
TEST_F(PushButtonsTest, ButtonFillByThemeAndState) {
    // The two disabled rows receive the same pointer events as enabled ones, yet expect the
    // resting colour. Dark covers a disabled press and Light a disabled hover.
    const FillCase cases[] = {
        {AppTheme::Dark, Pointer::outside, true, AppParam::ButtonColorDark},
        {AppTheme::Dark, Pointer::inside, true, AppParam::ButtonMouseOnColorDark},
        {AppTheme::Dark, Pointer::pressed, true, AppParam::ButtonHighlightColorDark},
        {AppTheme::Dark, Pointer::pressed, false, AppParam::ButtonColorDark},
        {AppTheme::Light, Pointer::outside, true, AppParam::ButtonColorLight},
        {AppTheme::Light, Pointer::inside, true, AppParam::ButtonMouseOnColorLight},
        {AppTheme::Light, Pointer::pressed, true, AppParam::ButtonHighlightColorLight},
        {AppTheme::Light, Pointer::inside, false, AppParam::ButtonColorLight},
    };
    AppParam::applicationType = ApplicationType::RERIREZ;
    for (const auto& c : cases) {
        useTheme(c.theme);
        // A new window for each case keeps hover or press state from leaking into the next one,
        // and the button is built with the case's theme already in force.
        Host host;
        ZTButton* button = platform::makeChild<ZTButton>(&host.window);
        button->setGeometry(10, 10, 120, 40);
        button->setText("OK");
        button->setEnabled(c.enabled);
        button->show();
        if (c.pointer != Pointer::outside) {
            test::sendEnter(*button);
        }
        if (c.pointer == Pointer::pressed) {
            test::press(*button, QPoint(60, 20));
        }
        // Drawn before the release below, because the pressed fill exists only while the button is
        // held down. The sample at (5, 20) is halfway down the 40-pixel height, clear of the
        // corner curves, which take up 6 rows at the top and bottom.
        const QImage image = renderToPng(*button, "ztbutton");
        EXPECT_TRUE(pixelIs(image, 5, 20, qcolor(c.fill)))
            << static_cast<int>(c.theme) << " " << static_cast<int>(c.pointer) << c.enabled;
        // Corner radius 6: the very corner stays clear.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        // The release must clear the pressed state for a disabled button too, which the fourth row
        // covers.
        if (c.pointer == Pointer::pressed) {
            test::release(*button, QPoint(60, 20));
            EXPECT_FALSE(button->isMouseDown());
        }
    }
}

TEST_F(PushButtonsTest, ButtonSendsItsActionOnRelease) {
    Host host;
    ZTButton* button = platform::makeChild<ZTButton>(&host.window);
    button->setGeometry(10, 10, 120, 40);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    // Press and release are sent separately so the state between them can be checked: the button
    // counts as held down, but no action has gone out yet.
    test::press(*button, QPoint(5, 5));
    EXPECT_TRUE(button->isMouseDown());
    EXPECT_EQ(clicks, 0);
    test::release(*button, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PushButtonsTest, ButtonTitleAndTintFollowTheTheme) {
    const struct {
        AppTheme theme;
        bool enabled;
        platform::Color title;
    } cases[] = {{AppTheme::Dark, true, AppParam::ButtonEnableTitleColorDark},
                 {AppTheme::Dark, false, AppParam::ButtonDisableTitleColorDark},
                 {AppTheme::Light, true, AppParam::ButtonEnableTitleColorLight},
                 {AppTheme::Light, false, AppParam::ButtonDisableTitleColorLight}};
    for (const auto& c : cases) {
        // The theme comes first because the button takes some of its colours when it is built, as
        // the retheme check at the end shows.
        useTheme(c.theme);
        ZTButton button;
        button.resize(160, 60);
        button.setEnabled(c.enabled);
        EXPECT_TRUE(test::titleDrawnIn(button, qcolor(c.title), "ztbutton-title"));
        EXPECT_EQ(button.isDarkMode, c.theme == AppTheme::Dark);
    }
    // The tint set at build time stays when the theme changes later.
    useTheme(AppTheme::Dark);
    // Built under Dark and drawn under Light: the tint must still be the white it got when built,
    // while the fill must be the Light colour, so only the fill follows the later change.
    ZTButton built;
    useTheme(AppTheme::Light);
    EXPECT_EQ(built.contentTintColor, qcolor(AppParam::FontColorWhite));
    EXPECT_TRUE(
        pixelIs(renderToPng(built, "ztbutton-retheme"), 5, 5, qcolor(AppParam::ButtonColorLight)));
}

TEST_F(PushButtonsTest, PanelButtonTitleColours) {
    struct Case {
        AppTheme theme;
        bool enabled, on, hover;
        platform::Color title;
    };
    // The rows fix an order of precedence. Disabled wins over checked, so the first row is gray
    // although it is on; checked wins over hover, so the second is cherry red although the pointer
    // is inside; hover matters only for an enabled button that is off.
    const Case cases[] = {
        {AppTheme::Dark, false, true, false, AppParam::FontColorDarkGray1},
        {AppTheme::Dark, true, true, true, AppParam::FontColorCherryRed},
        {AppTheme::Dark, true, false, true, AppParam::FontColorDarkGray2},
        {AppTheme::Dark, true, false, false, AppParam::FontColorDarkGray1},
        {AppTheme::Light, false, false, false, AppParam::FontColorLightGray1},
        {AppTheme::Light, true, true, false, AppParam::FontColorCherryRed},
        {AppTheme::Light, true, false, true, AppParam::FontColorLightGray2},
        {AppTheme::Light, true, false, false, AppParam::FontColorLightGray1},
    };
    for (const auto& c : cases) {
        useTheme(c.theme);
        Host host;
        ZTPanelButton* button = platform::makeChild<ZTPanelButton>(&host.window);
        button->setGeometry(0, 0, 160, 60);
        // A large font with full block glyphs guarantees solid title pixels, so an exact colour
        // match does not depend on how glyph edges are smoothed.
        button->setFont(platform::UiFont::system(40));
        button->setText("██");
        button->setChecked(c.on);
        button->setEnabled(c.enabled);
        button->show();
        if (c.hover) {
            test::sendEnter(*button);
        }
        EXPECT_EQ(button->cell().inMouse, c.hover && c.enabled);
        const QImage image = renderToPng(*button, "panelbutton");
        EXPECT_TRUE(containsColour(image, button->rect(), qcolor(c.title)))
            << static_cast<int>(c.theme) << c.enabled << c.on << c.hover;
        EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);  // no fill of its own
        // Leaving must reset the cell's hover flag, whatever the checked state.
        if (c.hover) {
            test::sendLeave(*button);
            EXPECT_FALSE(button->cell().inMouse);
        }
    }
}

TEST_F(PushButtonsTest, SettingButtonTitleAndIconTint) {
    struct Case {
        AppTheme theme;
        bool enabled, on, support, hover, rerirez;
        platform::Color colour;
        platform::Color icon;  // the icon never takes the selection colour
    };
    const auto darkTitle = AppParam::ButtonEnableTitleColorDark;
    // Disabled wins over everything else. A checked button takes the selection colour only with
    // support set; without it the normal title colour stays. Hover recolours the title of an
    // unchecked button, unless rerirez is set. The icon is coloured as if the button were
    // unchecked: in the second row the title is in the selection colour while the icon has the
    // hover gray.
    const Case cases[] = {
        {AppTheme::Dark, false, true, true, false, false, AppParam::ButtonDisableTitleColorDark,
         AppParam::ButtonDisableTitleColorDark},
        {AppTheme::Dark, true, true, true, true, false, AppParam::FontColorSelected,
         AppParam::FontColorDarkGray1},
        {AppTheme::Dark, true, true, true, false, false, AppParam::FontColorSelected, darkTitle},
        {AppTheme::Dark, true, true, false, false, false, darkTitle, darkTitle},
        {AppTheme::Dark, true, false, true, true, false, AppParam::FontColorDarkGray1,
         AppParam::FontColorDarkGray1},
        {AppTheme::Dark, true, false, true, true, true, darkTitle, darkTitle},
        {AppTheme::Light, true, false, true, true, false, SystemColor::lightGray,
         SystemColor::lightGray},
        {AppTheme::Light, false, false, true, false, false, AppParam::ButtonDisableTitleColorLight,
         AppParam::ButtonDisableTitleColorLight},
        {AppTheme::Light, true, false, true, false, false, AppParam::ButtonEnableTitleColorLight,
         AppParam::ButtonEnableTitleColorLight},
    };
    // Only columns 0 to 9 of rows 5 to 14 are painted. Centred in the 60-pixel height, the icon
    // starts at row 20, so the painted part covers rows 25 to 34: (5, 30) hits it and (15, 30)
    // hits the clear half. Blue is none of the expected tints, so an untinted icon would fail.
    QImage icon(20, 20, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 5; y < 15; ++y) {
        for (int x = 0; x < 10; ++x) {
            icon.setPixelColor(x, y, Qt::blue);
        }
    }
    for (const auto& c : cases) {
        useTheme(c.theme);
        Host host;
        ZTSettingButton* button = platform::makeChild<ZTSettingButton>(&host.window);
        button->setGeometry(0, 0, 200, 60);
        button->setFont(platform::UiFont::system(40));
        // The leading spaces push the blocks to the right, into the region searched for the title
        // colour.
        button->setText("     ██");
        button->setImage(icon);
        button->setChecked(c.on);
        button->supportChangeColor = c.support;
        button->setEnabled(c.enabled);
        button->cellAs<ZTSettingButtonCell>()->isRerirez = c.rerirez;
        button->show();
        if (c.hover) {
            test::sendEnter(*button);
        }
        // The title search starts at column 60, well past the 20-pixel icon, so a tinted icon
        // cannot pass for a title of the same colour.
        const QImage image = renderToPng(*button, "settingbutton");
        EXPECT_TRUE(containsColour(image, QRect(60, 0, 140, 60), qcolor(c.colour)))
            << static_cast<int>(c.theme) << c.enabled << c.on << c.support << c.hover << c.rerirez;
        // The icon, at the left edge and centred vertically, is tinted; its
        // clear pixels stay clear.
        EXPECT_TRUE(pixelIs(image, 5, 30, qcolor(c.icon)));
        EXPECT_EQ(image.pixelColor(15, 30).alpha(), 0);
    }
}

// A leading or trailing image gets a column of its own at that edge and the
// title the rest of the frame, so the two never overlap; a centred image
// shares the whole frame with the title.
TEST_F(PushButtonsTest, ImageAndTitleShareTheFrameByImagePosition) {
    using Position = ButtonCell::ImagePosition;
    const QRectF frame(10, 5, 160, 30);
    const QSizeF icon(12, 8);
    const double gap = ButtonCell::kImageTitleGap;
    // The rectangles assume a gap of 8. For the leading icon the title starts at 10 + 12 + 8 = 30
    // and keeps 160 - 12 - 8 = 140. The trailing icon starts at 170 - 12 = 158. With no image the
    // gap is dropped as well, and with a 200-wide image the title is held at the frame's right
    // edge, 170, with no width.
    const struct {
        Position position;
        QSizeF image;
        QRectF imageRect, titleRect;
    } cases[] = {
        {Position::leading, icon, {10, 5, 12, 30}, {30, 5, 140, 30}},
        {Position::trailing, icon, {158, 5, 12, 30}, {10, 5, 140, 30}},
        {Position::centred, icon, frame, frame},
        // No image: the title keeps the whole frame.
        {Position::leading, QSizeF(0, 0), {10, 5, 0, 30}, frame},
        // An image wider than the frame leaves the title an empty strip.
        {Position::leading, QSizeF(200, 8), {10, 5, 200, 30}, {170, 5, 0, 30}},
    };
    for (const auto& c : cases) {
        ButtonCell cell;
        cell.imagePosition = c.position;
        // The index is worked out from the address of c, which is valid only because the loop
        // takes each case by reference.
        const int at = static_cast<int>(&c - cases);
        EXPECT_EQ(cell.imageRect(frame, c.image), c.imageRect) << at;
        EXPECT_EQ(cell.titleRect(frame, c.image), c.titleRect) << at;
        // Centred and imageless cases are left out, as their rectangles are meant to overlap or
        // one is empty. The oversized image still passes, because QRectF finds no intersection
        // with a rectangle of zero width.
        if (c.position != Position::centred && !c.image.isEmpty()) {
            EXPECT_FALSE(cell.imageRect(frame, c.image).intersects(cell.titleRect(frame, c.image)))
                << at;
        }
    }
    // A right-aligned title keeps clear of the rounded right edge, next to an
    // image too; a title narrower than the inset keeps no width.
    ButtonCell right;
    right.titleAlignment = Qt::AlignRight;
    // The inset is 12, so 160 becomes 148, and 140 beside the icon becomes 128. A frame 8 wide
    // gives 0, not -4. A default QSizeF is -1 by -1, so this also shows that an invalid size
    // counts as no image.
    EXPECT_EQ(right.titleRect(frame, QSizeF()), QRectF(10, 5, 148, 30));
    right.imagePosition = Position::leading;
    EXPECT_EQ(right.titleRect(frame, icon), QRectF(30, 5, 128, 30));
    EXPECT_EQ(right.titleRect(QRectF(0, 0, 8, 30), QSizeF()), QRectF(0, 0, 0, 30));

    // The side menu's button draws its icon first and its title after it.
    useTheme(AppTheme::Light);
    QImage mark(12, 8, QImage::Format_ARGB32);
    mark.fill(Qt::blue);
    ZTSettingButton button;
    button.resize(200, 40);
    button.setFont(platform::UiFont::system(30));
    button.setText("██");
    button.setImage(mark);
    // Red sets the title apart from the icon, which must keep the theme's tint, so the column scan
    // below cannot mistake one for the other.
    button.titleColor = QColor(Qt::red);
    const QImage image = renderToPng(button, "settingbutton-leading");
    const QColor title(Qt::red);
    // The image width stands for "not found"; the scan stops at the first column that holds red.
    int firstTitleColumn = image.width();
    for (int x = 0; x < image.width() && firstTitleColumn == image.width(); ++x) {
        if (containsColour(image, QRect(x, 0, 1, image.height()), title)) {
            firstTitleColumn = x;
        }
    }
    EXPECT_TRUE(pixelIs(image, 6, 20, qcolor(AppParam::ButtonEnableTitleColorLight)));
    // With a gap of 8 the title may start no earlier than column 20.
    EXPECT_GE(firstTitleColumn, 12 + gap);
    // Needed beside the check above, which would also pass with the "not found" value of 200.
    EXPECT_LT(firstTitleColumn, image.width());
}

TEST_F(PushButtonsTest, ImageButtonHoverChangesOnlyTheShadowColour) {
    // With rerirez set, hover and rest colours are equal, so the pointer changes nothing visible.
    // The resting colour is the highlight constant named for the opposite theme.
    const struct {
        AppTheme theme;
        bool rerirez;
        QColor hover;
        QColor rest;
    } cases[] = {
        {AppTheme::Dark, false, Qt::white, qcolor(AppParam::TableViewHighlightColorLight)},
        {AppTheme::Dark, true, qcolor(AppParam::TableViewHighlightColorLight),
         qcolor(AppParam::TableViewHighlightColorLight)},
        {AppTheme::Light, false, Qt::black, qcolor(AppParam::TableViewHighlightColorDark)},
        {AppTheme::Light, true, qcolor(AppParam::TableViewHighlightColorDark),
         qcolor(AppParam::TableViewHighlightColorDark)},
    };
    for (const auto& c : cases) {
        useTheme(c.theme);
        ZTImageButton button;
        button.isRerirez = c.rerirez;
        test::sendEnter(button);
        EXPECT_EQ(button.layer().shadowColor, c.hover);
        EXPECT_TRUE(button.isMouseInView());
        // The resting colour is read only after a leave event, so this checks that leaving
        // restores it, not what a newly built button has.
        test::sendLeave(button);
        EXPECT_EQ(button.layer().shadowColor, c.rest);
        EXPECT_FALSE(button.isMouseInView());
    }
}

// The widget pointer is kept only to compare identity and is never dereferenced.
struct DoubleClickRecorder : ApcUserdelegate {
    int doubleClicks = 0;
    QWidget* last = nullptr;
    void mouseDoubleClickApcUserButton(QWidget* id) override {
        ++doubleClicks;
        last = id;
    }
};

// First click: a normal press with its action; second: the delegate, no action;
// third: a normal press again. Without a delegate a double click does nothing.
TEST_F(PushButtonsTest, DoubleClickReachesTheApcUserButtonsDelegate) {
    Host host;
    ZTApcUserButton* button = platform::makeChild<ZTApcUserButton>(&host.window);
    button->setGeometry(0, 0, 80, 30);
    button->show();
    // Declared after the host, the recorder is destroyed before it; the delegate is cleared
    // further down, so the button keeps no pointer to a dead recorder.
    DoubleClickRecorder recorder;
    button->delegate = &recorder;
    int actions = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++actions; });

    test::doubleClick(*button, QPoint(10, 10));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(recorder.doubleClicks, 1);
    EXPECT_EQ(recorder.last, button);
    // A plain click after the double click must act normally again, raising the count from 1 to 2;
    // the double click must leave no state behind that swallows it.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(actions, 2);

    button->delegate = nullptr;
    test::doubleClick(*button, QPoint(10, 10));
    EXPECT_EQ(actions, 3);  // only the first click of the pair pressed the button
}

TEST_F(PushButtonsTest, ColourButtonFillAndDefaultFrames) {
    ZTColorButton button;
    button.resize(40, 20);
    button.backgroundColor = platform::Color::fromBytes(0, 145, 255, 1);
    // Without the default mark the fill reaches row 0, which is the baseline for the frame checks.
    QImage plain = renderToPng(button, "colorbutton");
    EXPECT_TRUE(pixelIs(plain, 20, 10, QColor(0, 145, 255)));
    EXPECT_TRUE(pixelIs(plain, 20, 0, QColor(0, 145, 255)));
    button.isDefault = true;
    QImage framed = renderToPng(button, "colorbutton-default");
    // The default mark draws two one-pixel rings inside the bounds, white outermost and black
    // next, with the fill from row 2 on. In a 40-pixel width the right side mirrors this at
    // columns 39 and 38. Samples are taken mid-edge to stay clear of the rounded corners.
    EXPECT_TRUE(pixelIs(framed, 20, 0, Qt::white));
    EXPECT_TRUE(pixelIs(framed, 20, 1, Qt::black));
    EXPECT_TRUE(pixelIs(framed, 20, 2, QColor(0, 145, 255)));
    EXPECT_TRUE(pixelIs(framed, 0, 10, Qt::white));
    EXPECT_TRUE(pixelIs(framed, 1, 10, Qt::black));
    EXPECT_TRUE(pixelIs(framed, 39, 10, Qt::white));
    EXPECT_TRUE(pixelIs(framed, 38, 10, Qt::black));
    EXPECT_LT(framed.pixelColor(0, 0).alpha(), 64);  // corner radius 3
}

TEST_F(PushButtonsTest, CheckButtonCellKeepsItsImageUndimmedWhenDisabled) {
    QImage icon(10, 10, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    // The run with the button's own cell is the control: its disabled image must not look pure
    // red, which shows that dimming happens and that the check cell is what prevents it.
    for (bool check : {false, true}) {
        ZTButton button;
        button.resize(30, 30);
        // The cell is swapped before the image is set, so the image reaches a button that already
        // has its final cell.
        if (check) {
            button.setCell(std::make_unique<ZTCheckButtonCell>());
        }
        button.setImage(icon);
        button.setEnabled(false);
        const QImage image = renderToPng(button, "checkbuttoncell");
        // Dimmed images show the grey fill through the red.
        EXPECT_EQ(test::colourNear(image.pixelColor(15, 15), Qt::red, 2), check) << check;
    }
}

}  // namespace
}  // namespace kalvero
