/*
 * Checks where a pop-over menu lands, when it closes and which window owns it, and how a tab's
 * triangle fades in and out. Positions go through Placement, which counts upwards from the bottom
 * left, so the expected values are worked out in that system and not in Qt's own. Each menu test
 * shows its main window first and opens the menu from it, since the menu's place and owner derive
 * from that window. The pulse test walks one tab through its states in order, each step building
 * on the last.
 */
#include <QAbstractAnimation>
#include <QGuiApplication>
#include <QTest>

#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "platform/ui/Placement.h"
#include "q2app/Controls/MainTabView.h"
#include "q2app/Controls/Q2ControlsTestSupport.h"
#include "q2app/Controls/ZTMenuPopover.h"
#include "support/WindowOwners.h"

namespace kalvero::q2 {
namespace {

using platform::Placement;

class PopoverAndPulseTest : public test::Q2ControlsTest {};

// The fixed size makes the expected positions computable. Ownership passes to the caller, which
// hands the widget on to the pop-over.
std::unique_ptr<QWidget> menuOfSize(int width, int height) {
    auto menu = std::make_unique<QWidget>();
    menu->resize(width, height);
    return menu;
}

TEST_F(PopoverAndPulseTest, SubMenuAtTheRightEdgeFlipsAndAShownMenuStaysPut) {
    const QRectF visible = Placement::visibleFrame();
    QWidget main;
    main.resize(300, 200);
    main.show();
    // Puts the window's right edge flush with the screen's, so the point lies 50 short of that
    // edge and a menu 120 wide would run 70 past it. Without this overrun there would be nothing
    // to flip.
    Placement::setOrigin(main, QPointF(visible.right() - 300, visible.y() + 100));
    // A point 50 from the parent's right edge, 150 above its bottom.
    const QPointF point(250, 150);
    const double pointX = Placement::toBottomLeft(QRectF(main.geometry())).x() + 250;
    ASSERT_GT(pointX + 120, visible.right());

    // At depth 1 the menu is only pushed left until its right edge meets the screen's. At depth 2
    // it goes 240, two menu widths, left of the point, so its right edge ends 120 short of it,
    // leaving room for a parent menu as wide as itself.
    const struct {
        int hierarchy;
        double x;
    } cases[] = {{1, visible.right() - 120}, {2, pointX - 240}};
    for (const auto& c : cases) {
        ZTMenuPopover popover(menuOfSize(120, 60), c.hierarchy > 1);
        popover.displayPopoverInWindow(&main, point, c.hierarchy);
        ASSERT_TRUE(popover.mPopoverWindow()->isVisible());
        EXPECT_DOUBLE_EQ(Placement::frame(*popover.mPopoverWindow()).x(), c.x) << c.hierarchy;

        // Shown again elsewhere at another depth: nothing changes.
        popover.displayPopoverInWindow(&main, QPointF(10, 150), 3);
        EXPECT_DOUBLE_EQ(Placement::frame(*popover.mPopoverWindow()).x(), c.x);
        EXPECT_EQ(popover.mHierarchy(), c.hierarchy);
        popover.closePopover();
        EXPECT_FALSE(popover.mPopoverWindow()->isVisible());
        popover.closePopover();  // closing a hidden pop-over is harmless
    }
}

TEST_F(PopoverAndPulseTest, PopoverIsBlackAndClosesWhenItLosesTheFocus) {
    QWidget main;
    main.resize(300, 200);
    main.show();
    ZTMenuPopover popover(menuOfSize(120, 60), false);
    EXPECT_EQ(popover.mPopoverWindow()->palette().color(QPalette::Window), QColor(Qt::black));
    popover.displayPopoverInWindow(&main, QPointF(10, 150), 1);
    // The menu must hold the focus first, or activating the main window would take nothing from
    // it. The closing may come later through the event loop, hence the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(popover.mPopoverWindow()));
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popover.mPopoverWindow()->isVisible(); }, 5000));
}

// A menu belongs to the window it opens from and a sub-menu to its menu,
// from the moment the window system makes their windows.
TEST_F(PopoverAndPulseTest, AMenuAndItsSubMenuBelongToTheWindowsTheyOpenFrom) {
    QWidget main;
    main.resize(300, 200);
    main.show();
    // Set up before either menu is shown, because the parent is checked as it was when each window
    // was made.
    kalvero::test::WindowOwners owners;
    ZTMenuPopover menu(menuOfSize(120, 60), false);
    ZTMenuPopover subMenu(menuOfSize(120, 60), true);
    menu.displayPopoverInWindow(&main, QPointF(10, 150), 1);
    // Counted from the bottom left, (120, 60) is the top right corner of the 120 by 60 menu.
    subMenu.displayPopoverInWindow(menu.mPopoverWindow(), QPointF(120, 60), 2);
    ASSERT_TRUE(subMenu.mPopoverWindow()->isVisible());
    bool menuMade = false;
    bool subMade = false;
    EXPECT_EQ(owners.parentAtBirth(*menu.mPopoverWindow(), &menuMade), main.windowHandle());
    EXPECT_EQ(owners.parentAtBirth(*subMenu.mPopoverWindow(), &subMade),
              menu.mPopoverWindow()->windowHandle());
    EXPECT_TRUE(menuMade);
    EXPECT_TRUE(subMade);
}

double opacityOf(const MainTabView& tab) {
    return tab.triangleImageView->opacity();
}

TEST_F(PopoverAndPulseTest, ActiveTabPulsesItsTriangleAndOthersHideIt) {
    MainTabView tab(nullptr, QRect(0, 0, 160, 40));
    tab.triangleIcon = QImage(10, 6, QImage::Format_ARGB32);
    // A new QImage has undefined pixels until it is filled.
    tab.triangleIcon.fill(Qt::white);
    tab.triangleRect = QRectF(140, 17, 10, 6);
    tab.show();

    tab.setTabStatus(TabStatus::notActive);
    EXPECT_TRUE(tab.triangleImageView->isHidden());
    EXPECT_EQ(tab.pulse(), nullptr);

    tab.setTabStatus(TabStatus::active);
    EXPECT_FALSE(tab.triangleImageView->isHidden());
    ASSERT_NE(tab.pulse(), nullptr);
    EXPECT_EQ(tab.pulse()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(tab.pulse()->loopCount(), -1);
    EXPECT_EQ(tab.pulse()->duration(), 2000);  // 1 s up, 1 s back down
    EXPECT_NEAR(opacityOf(tab), 0.3, 0.05);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opacityOf(tab) > 0.5; }, 5000));

    // Assigning active again starts over from the dimmest point.
    const QAbstractAnimation* first = tab.pulse();
    // The old animation may be gone after this call, so `first` serves only as an address to
    // compare and is not followed.
    tab.setTabStatus(TabStatus::active);
    EXPECT_NE(tab.pulse(), first);
    EXPECT_EQ(tab.pulse()->currentTime(), 0);
    EXPECT_NEAR(opacityOf(tab), 0.3, 0.05);

    // A tab off screen (the other device's row) holds its pulse.
    tab.hide();
    EXPECT_EQ(tab.pulse()->state(), QAbstractAnimation::Paused);
    tab.show();
    EXPECT_EQ(tab.pulse()->state(), QAbstractAnimation::Running);

    tab.setTabStatus(TabStatus::notSupport);
    EXPECT_TRUE(tab.triangleImageView->isHidden());
    EXPECT_EQ(tab.pulse(), nullptr);
}

}  // namespace
}  // namespace kalvero::q2
