#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/WindowEdge.h"
#include "CommonSource/Controls/WindowOutline.h"
#include "CommonSource/Controls/ZTView.h"
#include "platform/ui/QtChild.h"

namespace kalvero {
namespace {

class WindowOutlineTest : public test::ControlsTest {};

// The outline is the rounded rectangle of the window's named body at the
// window's own size, right before the body is laid out for that size (a
// window maximised is told of it before its views follow); the edge is its
// outermost pixels.
TEST_F(WindowOutlineTest, IsTheBodysRoundedRectangleAtTheWindowsOwnSize) {
    QWidget window;
    window.resize(300, 200);
    auto* body =
        platform::makeChild<ZTView>(&window, QRect(0, 0, 300, 200), roundCorner::all, false);
    WindowOutline::drawnBy(*body);
    window.resize(500, 400);

    const QRegion inside = WindowOutline::region(window);
    EXPECT_EQ(inside.boundingRect(), QRect(0, 0, 500, 400));
    for (const QPoint corner : {QPoint(1, 1), QPoint(498, 1), QPoint(1, 398), QPoint(498, 398)}) {
        EXPECT_FALSE(inside.contains(corner)) << corner.x() << "," << corner.y();
    }
    for (const QPoint within : {QPoint(7, 7), QPoint(492, 392), QPoint(250, 0), QPoint(0, 200)}) {
        EXPECT_TRUE(inside.contains(within)) << within.x() << "," << within.y();
    }

    const QRegion edge = WindowOutline::edge(window);
    EXPECT_TRUE(edge.contains(QPoint(250, 0)));
    EXPECT_FALSE(edge.contains(QPoint(250, 1)));
    EXPECT_TRUE(edge.contains(QPoint(499, 200)));
    EXPECT_FALSE(edge.contains(QPoint(498, 200)));
    EXPECT_FALSE(edge.contains(QPoint(1, 1)));

    // A window whose body is not named (a plain filled view) is its whole
    // rectangle.
    QWidget plain;
    plain.resize(120, 80);
    EXPECT_EQ(WindowOutline::region(plain), QRegion(0, 0, 120, 80));
}

// Offscreen windows are composited, so a shadow shows under a window that
// casts one: its edge is drawn only in the dark theme, whose black shadow is
// lost on a black window below, and follows a change of theme while the
// window is open. A window that casts no shadow has its edge in both themes.
TEST_F(WindowOutlineTest, TheEdgeIsDrawnWhereNoShadowSetsTheWindowOff) {
    struct Case {
        AppTheme theme;
        bool edged;
    };
    for (const bool shaded : {true, false}) {
        QWidget window;
        window.resize(200, 100);
        WindowEdge::addTo(window, shaded);
        window.show();
        // Light, dark, and light again on the same open window.
        for (const Case c : {Case{AppTheme::Light, !shaded}, Case{AppTheme::Dark, true},
                             Case{AppTheme::Light, !shaded}}) {
            useTheme(c.theme);
            const QColor line = qcolor(c.theme == AppTheme::Dark ? AppParam::SeparatorColorDark
                                                                 : AppParam::SeparatorColorLight);
            const QImage drawn = test::renderImage(window);
            SCOPED_TRACE(std::string(c.theme == AppTheme::Dark ? "dark" : "light") +
                         (shaded ? ", shaded" : ", casting no shadow"));
            for (const QPoint outermost : {QPoint(100, 0), QPoint(0, 50), QPoint(199, 99)}) {
                EXPECT_EQ(drawn.pixelColor(outermost) == line, c.edged)
                    << outermost.x() << "," << outermost.y();
            }
            EXPECT_EQ(drawn.pixelColor(100, 1).alpha(), 0) << "the line is one pixel wide";
        }
    }
}

}  // namespace
}  // namespace kalvero
