/*
 * Checks the painted look, shadows and mouse handling of the background views, the mask, the main
 * view and the header bar. Looks are judged by rendering a widget to an image and sampling single
 * pixels, or by rendering its parent where the effect lies outside the widget. Drags are judged by
 * sending mouse events at screen positions and comparing window frames, whose y axis runs upward.
 * Tests that need a main controller publish a local one through AppParam::mainController and set
 * it back to null before that local is destroyed.
 */
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <filesystem>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/BackgroundViewDelegate.h"
#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/MaskView.h"
#include "CommonSource/Controls/ZTBackgroundView.h"
#include "CommonSource/Controls/ZTHeaderBarView.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTView.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/core/Folders.h"
#include "platform/ui/QtChild.h"

namespace kalvero {
namespace {

using test::pixelIs;
using test::qcolor;
using test::renderToPng;

class ThemedViewsTest : public test::ControlsTest {};

// Which corners a code-built view rounds: probe one pixel in each corner.
TEST_F(ThemedViewsTest, CodeBuiltViewRoundsTheCornersItNames) {
    // Each row pairs a corner setting with the corners expected to be cut away. Note that none
    // expects all four corners rounded, just as all does.
    const struct {
        roundCorner corner;
        bool topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {roundCorner::left, true, false, true, false},
        {roundCorner::right, false, true, false, true},
        {roundCorner::top, true, true, false, false},
        {roundCorner::bottom, false, false, true, true},
        {roundCorner::all, true, true, true, true},
        {roundCorner::none, true, true, true, true},
    };
    for (AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        useTheme(theme);
        const QColor fill = theme == AppTheme::Dark ? qcolor(AppParam::BackgroundColorDark)
                                                    : qcolor(AppParam::BackgroundColorLight);
        for (const auto& c : cases) {
            ZTView view(nullptr, QRect(0, 0, 100, 60), c.corner, false);
            const QImage image = renderToPng(view, "ztview");
            // A rounded corner is left unpainted, so its pixel is fully transparent. The probes
            // sit one pixel in from each corner: in a 100 by 60 view the right-hand ones are at x
            // 98 and the lower ones at y 58.
            auto rounded = [&](int x, int y) { return image.pixelColor(x, y).alpha() == 0; };
            EXPECT_EQ(rounded(1, 1), c.topLeft);
            EXPECT_EQ(rounded(98, 1), c.topRight);
            EXPECT_EQ(rounded(1, 58), c.bottomLeft);
            EXPECT_EQ(rounded(98, 58), c.bottomRight);
            EXPECT_TRUE(pixelIs(image, 50, 30, fill));
            EXPECT_FALSE(view.hasShadow());
        }
    }
}

TEST_F(ThemedViewsTest, LaidOutViewHasShadowAndSquareCorners) {
    ZTView view;
    view.resize(100, 60);
    EXPECT_TRUE(view.hasShadow());
    const QImage image = renderToPng(view, "ztview-laid-out");
    // The outermost pixel already has the fill colour, which a rounded corner would leave
    // transparent.
    EXPECT_TRUE(pixelIs(image, 0, 0, qcolor(AppParam::BackgroundColorDark)));

    ZTView quiet(nullptr, QRect(0, 0, 10, 10), roundCorner::all, true);
    EXPECT_TRUE(quiet.hasShadow());
    // noShadow overrides a later setShadow(true): the view was built with a shadow and asked for
    // one again, yet must report none.
    quiet.noShadow = true;
    quiet.setShadow(true);
    EXPECT_FALSE(quiet.hasShadow());
}

// The shadow lies under the view's bottom edge, in its parent, and goes where
// the view goes: moved, hidden, shown again, or the shadow turned off.
TEST_F(ThemedViewsTest, ShadowFollowsTheViewInItsParent) {
    QWidget parent;
    parent.resize(300, 200);
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    // White has a lightness of 255, so even a faint shadow brings a pixel below the limit of 250
    // used by the probe.
    palette.setColor(QPalette::Window, Qt::white);
    parent.setPalette(palette);
    auto* view =
        platform::makeChild<ZTView>(&parent, QRect(20, 40, 100, 60), roundCorner::none, true);
    // Samples the parent two pixels under the view's bottom edge, at y 102. Column 70 is the
    // middle of the view while it starts at x 20, and column 220 is the middle once it has moved
    // to x 170, so each position has its own probe.
    const auto shadowBelow = [&](int x) {
        const QImage image = renderToPng(parent, "ztview-shadow");
        return image.pixelColor(x, 40 + 60 + 2).lightness() < 250;
    };
    EXPECT_TRUE(shadowBelow(70));
    EXPECT_FALSE(shadowBelow(220));

    view->move(170, 40);
    EXPECT_FALSE(shadowBelow(70));
    EXPECT_TRUE(shadowBelow(220));

    view->hide();
    EXPECT_FALSE(shadowBelow(220));
    view->show();
    EXPECT_TRUE(shadowBelow(220));

    view->setShadow(false);
    EXPECT_FALSE(view->hasShadow());
    EXPECT_FALSE(shadowBelow(220));
}

TEST_F(ThemedViewsTest, MaskGreyAndAlphaByHowItWasBuilt) {
    // Only a mask built from a rectangle in the light theme gets the weaker alpha of 0.2. A
    // laid-out mask keeps 0.5 in both themes.
    const struct {
        AppTheme theme;
        bool laidOut;
        double alpha;
    } cases[] = {{AppTheme::Dark, false, 0.5},
                 {AppTheme::Light, false, 0.2},
                 {AppTheme::Dark, true, 0.5},
                 {AppTheme::Light, true, 0.5}};
    for (const auto& c : cases) {
        useTheme(c.theme);
        QWidget parent;
        parent.resize(100, 100);
        std::unique_ptr<MaskView> mask =
            c.laidOut ? std::make_unique<MaskView>(&parent)
                      : std::make_unique<MaskView>(&parent, QRect(0, 0, 100, 100),
                                                   roundCorner::none, true);
        EXPECT_EQ(mask->backgroundColor, (platform::Color{0.2, 0.2, 0.2, c.alpha}));
        EXPECT_FALSE(mask->isMouseEvenThrough);
        EXPECT_FALSE(mask->isMoveWindow);
        // The laid-out mask was given no rectangle, so it needs a size before the pixel at 50, 50
        // exists.
        mask->resize(100, 100);
        // The mask is rendered by itself and not over its parent, so the expected colour still
        // carries the mask's own alpha.
        const QImage image = renderToPng(*mask, "mask");
        EXPECT_TRUE(pixelIs(image, 50, 50,
                            QColor::fromRgbF(0.2f, 0.2f, 0.2f, static_cast<float>(c.alpha))));
    }
}

TEST_F(ThemedViewsTest, MaskFollowsItsParentsHeightAndSwallowsClicks) {
    test::UiMainController main;
    AppParam::mainController = &main;
    main.setDialogMask(true);
    // The resize comes after the mask is switched on, so the mask has to follow a change of height
    // and not just copy the height it started with.
    main.window.resize(800, 700);
    EXPECT_EQ(main.mask->height(), 700);

    int presses = 0;
    struct Recorder : QWidget {
        int* count;
        explicit Recorder(int* c) : count(c) {}
        void mousePressEvent(QMouseEvent*) override { ++*count; }
    };
    // Declared after main, so it is destroyed first and detaches itself from the window. The other
    // way round, the window would try to delete a child that lives on the stack.
    Recorder below(&presses);
    below.setParent(&main.window);
    below.setGeometry(10, 10, 100, 100);
    // setParent hides a widget, so it has to be shown explicitly.
    below.show();
    // The recorder became a child later than the mask and so lies above it; raising the mask puts
    // it back on top.
    main.mask->raise();
    QTest::mouseClick(&main.window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(presses, 0);
    AppParam::mainController = nullptr;
}

TEST_F(ThemedViewsTest, MainViewTilesTheUserPictureFromTheTopLeft) {
    useTheme(AppTheme::Light);
    MainView view;
    view.resize(30, 30);
    QImage plain = renderToPng(view, "mainview-plain");
    EXPECT_TRUE(pixelIs(plain, 15, 15, qcolor(AppParam::BackgroundColorLight)));

    const auto folder = platform::Folders::sharedFolder();
    ASSERT_TRUE(folder);
    // The folder may not exist yet, and saving the picture does not create it. An existing folder
    // is no error here.
    std::filesystem::create_directories(*folder);
    QImage tile(20, 20, QImage::Format_ARGB32);
    tile.fill(Qt::blue);
    // The red row shows where each tile begins. With 20-pixel tiles in a 30-pixel view, tiling
    // from the top puts red at y 0 and 20 and blue at y 10, whereas tiling from the bottom would
    // put red at y 10.
    for (int x = 0; x < 20; ++x) {
        tile.setPixelColor(x, 0, Qt::red);  // the picture's top row
    }
    ASSERT_TRUE(tile.save(QString::fromStdString(*folder + "/AppBackgroundImage.png")));
    // This is the same view that was rendered before the file existed, so it must pick up a
    // picture that appears after it was built.
    const QImage tiled = renderToPng(view, "mainview-tiled");
    EXPECT_TRUE(pixelIs(tiled, 5, 0, Qt::red));
    EXPECT_TRUE(pixelIs(tiled, 5, 20, Qt::red));
    EXPECT_TRUE(pixelIs(tiled, 5, 10, Qt::blue));

    // The picture is still on disk, so the plain colour can only come from the switch.
    view.drawPicture = false;
    EXPECT_TRUE(
        pixelIs(renderToPng(view, "mainview-off"), 5, 0, qcolor(AppParam::BackgroundColorLight)));
}

TEST_F(ThemedViewsTest, BackgroundViewFillsWithItsColour) {
    BackgroundView view(nullptr, QRect(0, 0, 40, 40));
    EXPECT_EQ(view.backgroundColor, AppParam::BackgroundColor);
    // Assigned straight to the field after construction, so the next paint has to read the current
    // value.
    view.backgroundColor = AppParam::MessageBackgroundColorLight;
    EXPECT_TRUE(pixelIs(renderToPng(view, "background"), 20, 20, Qt::white));
}

// Counts the presses that the view reports to its delegate.
struct DelegateRecorder : BackgroundViewDelegate {
    int presses = 0;
    QWidget* last = nullptr;
    void backgroundViewMouseDown(QWidget* id) override {
        ++presses;
        last = id;
    }
};

// A parent that counts what its background child passes on.
struct Container : QWidget {
    int presses = 0, moves = 0, releases = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// Dragging the background moves the window by exactly the pointer's travel;
// with isMoveWindow off the window stays, and passed-on events reach the parent.
TEST_F(ThemedViewsTest, DraggingTheBackgroundMovesTheWindow) {
    // All four combinations are run, since moving the window and passing events on must not affect
    // each other.
    for (bool moves : {true, false}) {
        for (bool through : {true, false}) {
            Container window;
            window.resize(300, 200);
            window.show();
            platform::Placement::setOrigin(window, QPointF(200, 200));
            ZTBackgroundView* view = platform::makeChild<ZTBackgroundView>(&window);
            view->setGeometry(0, 0, 300, 200);
            view->show();
            DelegateRecorder delegate;
            view->delegate = &delegate;
            view->isMoveWindow = moves;
            view->isMouseEvenThrough = through;
            const QRectF before = platform::Placement::frame(window);
            // Taken once, before the window moves. The later positions are offsets from this
            // screen point, so the window's own movement does not distort the pointer's path.
            const QPointF start = view->mapToGlobal(QPointF(50, 50));
            test::sendMouse(*view, QEvent::MouseButtonPress, start, Qt::LeftButton);
            test::sendMouse(*view, QEvent::MouseMove, start + QPointF(30, 40), Qt::LeftButton);
            // This offset counts from the press, not from the previous move. The total travel is
            // therefore 60, -20; adding both offsets together would wrongly give 90, 20.
            test::sendMouse(*view, QEvent::MouseMove, start + QPointF(60, -20), Qt::LeftButton);
            test::sendMouse(*view, QEvent::MouseButtonRelease, start + QPointF(60, -20),
                            Qt::NoButton);
            const QRectF after = platform::Placement::frame(window);
            if (moves) {
                // Right 60, and 20 up on screen, which is +20 in bottom-left coordinates.
                EXPECT_EQ(after.topLeft(), before.topLeft() + QPointF(60, 20));
            } else {
                EXPECT_EQ(after, before);
            }
            // A press goes either to the parent or to the delegate, never to both. The parent also
            // gets both moves and the release when events are passed on.
            EXPECT_EQ(window.presses, through ? 1 : 0);
            EXPECT_EQ(window.moves, through ? 2 : 0);
            EXPECT_EQ(window.releases, through ? 1 : 0);
            EXPECT_EQ(delegate.presses, through ? 0 : 1);
            EXPECT_FALSE(view->isPressed());
        }
    }
}

TEST_F(ThemedViewsTest, PlainBackgroundViewDragsToo) {
    QWidget window;
    window.resize(300, 200);
    window.show();
    platform::Placement::setOrigin(window, QPointF(200, 200));
    BackgroundView* view = platform::makeChild<BackgroundView>(&window, QRect(0, 0, 300, 200));
    view->show();
    const QPointF start = view->mapToGlobal(QPointF(10, 10));
    test::sendMouse(*view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // No release follows, so the window has to move during the drag itself.
    test::sendMouse(*view, QEvent::MouseMove, start + QPointF(-15, 25), Qt::LeftButton);
    // Moving 15 left takes x from 200 to 185. Moving 25 down on screen lowers the bottom-left y
    // from 200 to 175.
    EXPECT_EQ(platform::Placement::frame(window).topLeft(), QPointF(185, 175));
}

// A double click on the header toggles full screen; the two buttons follow
// the window's state however it changes, also when the window system changes
// it without the header (as the window manager does).
TEST_F(ThemedViewsTest, DoubleClickOnTheHeaderTogglesFullScreenAndTheButtonsFollowTheWindow) {
    test::UiMainController main;
    AppParam::mainController = &main;
    ZTHeaderBarView* header = platform::makeChild<ZTHeaderBarView>(&main.window);
    header->setGeometry(0, 0, 800, 40);
    header->show();
    ZTIconButton* minButton = platform::makeChild<ZTIconButton>(header);
    ZTIconButton* maxButton = platform::makeChild<ZTIconButton>(header);
    header->head(main.window, minButton, maxButton);
    const auto enter = AppUtil::getImageLightOrDark("icon-minimize-maximize@2x.png");
    const auto leave = AppUtil::getImageLightOrDark("icon-minimize@2x.png");
    // Both images must have loaded before the lambda below dereferences them.
    ASSERT_TRUE(enter && leave);
    // In full screen the minimise button is disabled and the other button shows the image for
    // leaving. Both are checked together, so a button that lags behind fails the test.
    const auto showsFullScreen = [&](bool full) {
        return minButton->isEnabled() == !full && maxButton->image() == (full ? *leave : *enter);
    };
    // head must set the buttons to match the window at once, before any state change.
    EXPECT_TRUE(showsFullScreen(false));

    // A single click must leave the window as it is, so that only the double click toggles.
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(400, 20));
    EXPECT_FALSE(main.window.isFullScreen());

    test::doubleClick(*header, QPoint(400, 20));
    EXPECT_TRUE(main.window.isFullScreen());
    EXPECT_TRUE(showsFullScreen(true));

    test::doubleClick(*header, QPoint(400, 20));
    EXPECT_FALSE(main.window.isFullScreen());
    EXPECT_TRUE(showsFullScreen(false));

    // The state is set on the window directly, bypassing the header. Maximized counts as not full
    // screen: the minimise button stays enabled and the image for entering is shown.
    for (const Qt::WindowState state :
         {Qt::WindowFullScreen, Qt::WindowNoState, Qt::WindowMaximized, Qt::WindowNoState}) {
        main.window.setWindowState(state);
        EXPECT_TRUE(showsFullScreen(state == Qt::WindowFullScreen)) << state;
    }
    AppParam::mainController = nullptr;
}

}  // namespace
}  // namespace kalvero
