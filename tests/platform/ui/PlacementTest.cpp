/*
 * Checks the conversions between Qt coordinates, where y grows down from the top, and ones
 * measured up from the bottom left, for the screen, a window's frame and a single view.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/ui/Placement.h"
#include "platform/ui/UiTestSupport.h"

using kalvero::platform::Placement;

namespace {

class PlacementTest : public ::testing::Test {
  protected:
    void SetUp() override { kalvero::test::uiApplication(); }
};

TEST_F(PlacementTest, FlipsAboutThePrimaryScreenHeight) {
    const double height = QGuiApplication::primaryScreen()->geometry().height();
    ASSERT_EQ(Placement::flipHeight(), height);
    // A rectangle is flipped by its lower edge: 20 + 100 = 120 below the top, so height - 120
    // above the bottom.
    EXPECT_EQ(Placement::toBottomLeft(QRectF(10, 20, 300, 100)),
              QRectF(10, height - 120, 300, 100));
    EXPECT_EQ(Placement::toTopLeft(Placement::toBottomLeft(QRectF(5, 6, 7, 8))),
              QRectF(5, 6, 7, 8));
    EXPECT_EQ(Placement::pointToBottomLeft(QPointF(3, 0)), QPointF(3, height));
}

TEST_F(PlacementTest, WindowOriginIsItsBottomLeftCorner) {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(200, 100);
    window.show();
    Placement::setOrigin(window, QPointF(50, 300));
    EXPECT_EQ(Placement::frame(window), QRectF(50, 300, 200, 100));
    const double height = Placement::flipHeight();
    // The top edge is at 300 + 100 = 400 above the bottom.
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(50, static_cast<int>(height - 400)));
}

TEST_F(PlacementTest, BoxCentredEightyPointsBelowTheTop) {
    const QRectF main(100, 200, 800, 600);
    // x is 100 + (800 - 400) / 2 = 300; y is 200 + 600 - 80 - 180 = 540.
    EXPECT_EQ(Placement::centredBelowTop(main, QSizeF(400, 180), 80), QPointF(300, 540));
}

TEST_F(PlacementTest, ViewRectanglesFlipWithinTheView) {
    EXPECT_EQ(kalvero::platform::flipRect(QRectF(0, 10, 20, 5), 100), QRectF(0, 85, 20, 5));
    EXPECT_EQ(kalvero::platform::flipPoint(QPointF(4, 0), 50), QPointF(4, 50));
}

}  // namespace
