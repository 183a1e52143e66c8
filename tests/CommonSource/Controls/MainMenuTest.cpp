/*
 * Drives the main menu and the menu strip with direct calls or simulated mouse clicks, then reads
 * back widget state, recorded delegate calls or pixels of a rendered image. The marking test sets
 * the theme before it builds each controller, because the expected title colour depends on it.
 * MenuRecorder can act as delegate for the menu and for the strip and stores their reports
 * separately, so a test sees which kind of call arrived.
 */
#include <QPixmap>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/ZTMenuView.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Controls/onMainMenuViewDelegate.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/TextDrawing.h"

namespace kalvero {
namespace {

class MainMenuTest : public test::ControlsTest {};

// The overloads are told apart by parameter type alone: an index is appended in order of arrival,
// while a strip pointer only raises the counter.
struct MenuRecorder : onMainMenuViewDelegate, onMenuViewDelegate {
    std::vector<int> indexes;
    int strips = 0;
    void clickMenu(int selectIndex) override { indexes.push_back(selectIndex); }
    void clickMenu(ZTMenuView*) override { ++strips; }
};

TEST_F(MainMenuTest, OnlyTheSelectedEntryIsMarkedAndShowsACherryRedTitle) {
    for (AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        useTheme(theme);
        MainMenuViewController controller;
        // Full block glyphs give large solid areas, so the exact title colour appears in the image
        // and not just blended edge pixels.
        for (ZTSettingButton* button : controller.menu) {
            button->setText(QString("██"));
        }
        const QColor cherry = test::qcolor(AppParam::FontColorCherryRed);
        const QColor plain = test::qcolor(theme == AppTheme::Dark ? AppParam::FontColorDark
                                                                  : AppParam::FontColorLight);
        const QColor selection = test::qcolor(AppParam::FontColorSelected);
        // The cases share one controller, so their order matters. Index 7 follows 3, and a mark on
        // entry 0 then shows that an index past the end moves the mark to the first entry instead
        // of leaving it on 3; -1 must end there too.
        const struct {
            int index;
            int marked;
        } cases[] = {{0, 0}, {3, 3}, {7, 0}, {-1, 0}, {2, 2}};
        for (const auto& c : cases) {
            controller.menuSelect(c.index);
            const QImage image = test::renderToPng(controller, "main-menu");
            for (int i = 0; i < 4; ++i) {
                const bool marked = i == c.marked;
                // The rectangle is in the coordinates of the button's parent, so it fits the image
                // only while that parent's origin coincides with the controller's.
                const QRect button = controller.menu[i]->geometry();
                EXPECT_EQ(controller.menuArrow[i]->isHidden(), !marked) << c.index << " " << i;
                EXPECT_EQ(test::containsColour(image, button, cherry), marked)
                    << c.index << " " << i;
                EXPECT_EQ(test::containsColour(image, button, plain), !marked)
                    << c.index << " " << i;
                // Holds for the marked entry as well: marking shows as cherry red, never as the
                // selection colour.
                EXPECT_FALSE(test::containsColour(image, button, selection)) << c.index << " " << i;
            }
        }
    }
}

TEST_F(MainMenuTest, AnUnmarkedButtonKeepsItsSelectionTint) {
    MainMenuViewController controller;
    // Read before any menuSelect call, so the last check can show that the selection tint on entry
    // 2 came from selecting it and was not there from the start on its neighbour.
    const QColor untouched = controller.menu[1]->contentTintColor;
    controller.menuSelect(2);
    controller.menuSelect(1);
    EXPECT_EQ(controller.menu[2]->contentTintColor, test::qcolor(AppParam::FontColorSelected));
    EXPECT_FALSE(controller.menu[2]->isChecked());
    EXPECT_NE(untouched, test::qcolor(AppParam::FontColorSelected));
}

TEST_F(MainMenuTest, PressesReportTheirIndexAndMoveTheMark) {
    QWidget window;
    MainMenuViewController* controller = platform::makeChild<MainMenuViewController>(&window);
    window.resize(controller->size());
    window.show();
    MenuRecorder recorder;
    controller->delegate = &recorder;
    QTest::mouseClick(controller->menu[3], Qt::LeftButton);
    QTest::mouseClick(controller->menu[1], Qt::LeftButton);
    EXPECT_EQ(recorder.indexes, (std::vector<int>{3, 1}));
    EXPECT_TRUE(controller->menu[1]->isChecked());
    EXPECT_FALSE(controller->menu[3]->isChecked());

    controller->delegate = nullptr;  // without a delegate only the mark moves
    QTest::mouseClick(controller->menu[2], Qt::LeftButton);
    EXPECT_TRUE(controller->menu[2]->isChecked());
}

// The user picture is cut round at its top-right corner only, and its frame
// casts a shadow below it.
TEST_F(MainMenuTest, UserPictureHasOneRoundedCornerAndAShadow) {
    MainMenuViewController controller;
    QPixmap red(240, 240);
    red.fill(Qt::red);
    controller.userImage->setPixmap(red);
    const QImage image = test::renderToPng(controller, "main-menu-picture");
    // The picture's frame may be nested, so its origin is mapped into controller coordinates, the
    // ones the image uses.
    const QRect picture(controller.userImageBaseView->mapTo(&controller, QPoint(0, 0)),
                        controller.userImageBaseView->size());
    EXPECT_TRUE(test::pixelIs(image, picture.left() + 1, picture.top() + 1, Qt::red));
    EXPECT_TRUE(test::pixelIs(image, picture.left() + 1, picture.bottom() - 1, Qt::red));
    EXPECT_TRUE(test::pixelIs(image, picture.right() - 1, picture.bottom() - 1, Qt::red));
    // QRect::right() is the last column inside the rectangle, so this block covers the three
    // outermost columns and top three rows. The wide tolerance of 60 also rules out nearly red
    // pixels there.
    EXPECT_FALSE(
        test::containsColour(image, QRect(picture.right() - 2, picture.top(), 3, 3), Qt::red, 60));
    // The colour 30 pixels below the frame serves as plain background; 3 pixels below, the shadow
    // must make a difference.
    const QColor ground = image.pixelColor(picture.center().x(), picture.bottom() + 30);
    const QColor underneath = image.pixelColor(picture.center().x(), picture.bottom() + 3);
    EXPECT_NE(underneath, ground);
}

TEST_F(MainMenuTest, StripFontShrinksUntilTheFullTitleFits) {
    const QString text = "Button assignment";
    auto widthAt = [&](int size) {
        return platform::TextDrawing::measure(text, platform::UiFont::system(size)).width();
    };
    // Each miss lowers the size by one, starting at 14, and the text needs 15 beyond its measured
    // width. With room for size 12, sizes 14 and 13 miss, giving 2. A width of 10 fits no size:
    // 14, 13, 12, 11 and 10 all miss, giving 5, and the font stays at 10.
    const struct {
        double width;
        int size, misses;
    } cases[] = {
        {widthAt(14) + 15, 14, 0},
        {widthAt(12) + 15, 12, 2},
        {widthAt(10) + 15, 10, 4},
        {10, 10, 5},
    };
    for (const auto& c : cases) {
        const auto fitted = ZTMenuView::fittedFont(text, c.width);
        EXPECT_EQ(fitted.size, c.size) << c.width;
        EXPECT_EQ(fitted.misses, c.misses) << c.width;
    }
}

TEST_F(MainMenuTest, StripDrawsTitleOnlyWhenItHasOne) {
    ZTMenuView strip(nullptr, QRect(0, 0, 200, 38));
    // Only the full title is set here, which must not be drawn by itself; the strip stays black
    // until title is filled in below.
    strip.fullTitle = QString("Button");
    const QImage blank = test::renderToPng(strip, "menustrip-blank");
    EXPECT_TRUE(test::pixelIs(blank, 100, 19, Qt::black));
    EXPECT_FALSE(test::containsColour(blank, strip.rect(), Qt::white, 10));
    strip.title = QString("████");
    EXPECT_TRUE(test::containsColour(test::renderToPng(strip, "menustrip"), QRect(60, 5, 80, 30),
                                     Qt::white, 10));
    MenuRecorder recorder;
    strip.delegate = &recorder;
    QTest::mouseClick(&strip, Qt::LeftButton);
    EXPECT_EQ(recorder.strips, 1);
}

}  // namespace
}  // namespace kalvero
