/*
 * The tab menus are tested as real windows: a menu builds rows from its entries, a pop-over window
 * carries them, and an optional mask over the main window catches clicks outside. The fixture
 * makes the main window and builds menus with makeMenu(), which fills the entries, calls
 * updateMenu() for the rows and then createPopover(). Clicks travel from a row through its menu to
 * the delegate, while enter and leave events on a row open and close sub-menus. Masks and replaced
 * rows are deleted later, so tests flush deferred deletes before they check that one is gone.
 * Pop-over positions count y upwards from the bottom.
 */
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/PopoverMaskView.h"
#include "CommonSource/Controls/PopoverMaskViewDelegate.h"
#include "CommonSource/Controls/TabMenuSettingItemView.h"
#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Controls/ZTBackgroundView.h"
#include "CommonSource/Controls/ZTMenuPopover.h"
#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "support/WindowOwners.h"

namespace kalvero {
namespace {

using platform::Placement;
using test::pixelIs;
using test::renderToPng;

// Needs no fixture, since placeInside() is static and works on numbers alone.
TEST(PopoverPlacement, StaysInsideTheVisibleFrame) {
    // y runs upwards here, so the visible area ends at 740. The function takes a top left corner
    // and returns a bottom left origin: (100, 500) with height 100 gives (100, 400).
    const QRectF visible(0, 40, 1000, 700);
    const struct {
        const char* name;
        QPointF topLeft;
        QSizeF size;
        int hierarchy;
        QPointF origin;
    } cases[] = {
        {"fits", {100, 500}, {200, 100}, 1, {100, 400}},
        {"ends at the right edge", {900, 500}, {200, 100}, 1, {800, 400}},
        {"sub-menu flips left", {900, 500}, {200, 100}, 2, {500, 400}},
        {"moves down under the top", {100, 800}, {200, 100}, 1, {100, 640}},
        {"starts at the left edge", {-50, 500}, {200, 100}, 1, {0, 400}},
        {"starts at the bottom edge", {100, 60}, {200, 100}, 1, {100, 40}},
        // Kept inside after the correction too.
        {"wide sub-menu flipped past the left edge", {900, 500}, {600, 100}, 3, {0, 400}},
        {"menu wider than the screen", {500, 500}, {1200, 100}, 1, {0, 400}},
    };
    // A first-level menu that is too wide ends at the right edge, 1000 - 200 = 800. A sub-menu
    // moves left by twice its width, 900 - 400 = 500. Results past the left edge stop at 0: 900 -
    // 1200 and 1000 - 1200 both do. A top at 800 comes down to 740, so the origin is 640.
    for (const auto& c : cases) {
        EXPECT_EQ(ZTMenuPopover::placeInside(c.topLeft, c.size, visible, c.hierarchy), c.origin)
            << c.name;
    }
}

// Keeps the last report beside the count, so a test can check which function was clicked and which
// object was handed over as the sender.
struct ClickRecorder : TabMenuDelegate {
    int clicks = 0;
    FunctionItem last = FunctionItem::None;
    QWidget* from = nullptr;
    void clickTabMenuItem(QWidget* id, FunctionItem function) override {
        ++clicks;
        last = function;
        from = id;
    }
};

// The main window's answer to a click on the mask: close the open menu.
struct MaskCloser : PopoverMaskViewDelegate {
    // Must be set before the first click on the mask, as the handler uses it without a check.
    TabMenuView* menu = nullptr;
    int clicks = 0;
    void mouseDownPopoverMaskView(QWidget*) override {
        ++clicks;
        menu->closeAllPopover();
    }
};

class TabMenusTest : public test::ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Comes before any makeMenu() call, since menus and masks take this window as their
        // parent.
        main_ = std::make_unique<test::UiMainController>();
        main_->window.resize(600, 400);
        // A fixed place on the screen leaves room around the window, so that menus opened over it
        // are not pushed back by the screen's edges.
        Placement::setOrigin(main_->window, QPointF(50, 100));
    }

    // A first-level menu of `titles` (functions from `functions`), with a pop-over.
    std::unique_ptr<TabMenuView> makeMenu(const std::vector<FunctionItem>& functions,
                                          ButtonNo button = ButtonNo::None,
                                          TabMenuView* parent = nullptr) {
        // The 10 by 10 rectangle is the menu view's own; the rows get their width from the 200.
        // `false` means pop-over mode, where the anchor point is unused and left at zero.
        auto menu = std::make_unique<TabMenuView>(&main_->window, QRect(0, 0, 10, 10), QPointF(),
                                                  200, false, button, parent);
        for (FunctionItem function : functions) {
            TabMenuEntry entry;
            entry.function = function;
            entry.titile = QString::fromUtf8(toName(function).data());
            entry.parentListView = parent;
            menu->items.push_back(entry);
        }
        // Rows are made from `items`, so the entries go in first. Whoever changes `items` later
        // has to call this again and fetch rows() anew.
        menu->updateMenu();
        menu->createPopover();
        return menu;
    }

    PopoverMaskView* makeMask() {
        // The window deletes its children, so the unique_ptr gives the mask up. Tests that outlive
        // the mask hold it in a QPointer.
        auto* mask = std::make_unique<PopoverMaskView>(&main_->window, main_->window.rect(),
                                                       roundCorner::none, false)
                         .release();  // owned by the window
        mask->layer().backgroundColor = Qt::transparent;
        // A new child lies on top of the siblings made before it, so the mask covers whatever the
        // window held at this moment.
        mask->show();
        return mask;
    }

    // The frame counts y from the bottom, so a pop-over's top edge is y() + height().
    static QRectF shownFrame(const ZTMenuPopover& popover) {
        return Placement::frame(*popover.mPopoverWindow());
    }

    std::unique_ptr<test::UiMainController> main_;
    // Made before any menu's window.
    test::WindowOwners owners_;
};

TEST_F(TabMenusTest, RowsAreThirtyEightPointsWithRoundedEnds) {
    auto menu = makeMenu({FunctionItem::MainProfileManager, FunctionItem::MainAccessorySettings,
                          FunctionItem::MainResetSettings});
    const auto rows = menu->rows();
    ASSERT_EQ(rows.size(), 3u);
    // Three rows of 38 make 114, and the pop-over window below has the same size.
    EXPECT_EQ(menu->menuView->size(), QSize(200, 114));
    EXPECT_EQ(rows[0]->geometry(), QRect(0, 0, 200, 38));
    EXPECT_EQ(rows[2]->geometry(), QRect(0, 76, 200, 38));
    // Layer corners count y upwards, so the MaxY corners are the top ones and belong to the first
    // row. The last row has the MinY corners, and a middle row is not rounded.
    EXPECT_EQ(rows[0]->layer().maskedCorners, Layer::kMinXMaxYCorner | Layer::kMaxXMaxYCorner);
    EXPECT_EQ(rows[1]->layer().cornerRadius, 0.0);
    EXPECT_EQ(rows[2]->layer().maskedCorners, Layer::kMinXMinYCorner | Layer::kMaxXMinYCorner);
    EXPECT_EQ(menu->popover->mPopoverWindow()->size(), QSize(200, 114));

    auto single = makeMenu({FunctionItem::MainProfileManager});
    // A single row is both first and last, and the first-row rule wins: only its top corners are
    // rounded.
    EXPECT_EQ(single->rows()[0]->layer().maskedCorners,
              Layer::kMinXMaxYCorner | Layer::kMaxXMaxYCorner);
    auto empty = makeMenu({});
    // A menu with no entries is still built, with a panel of zero height and no rows.
    EXPECT_EQ(empty->menuView->height(), 0);
    EXPECT_TRUE(empty->rows().empty());
}

TEST_F(TabMenusTest, DisplayPlacesTheTopLeftCornerAtThePoint) {
    auto menu = makeMenu({FunctionItem::MainProfileManager, FunctionItem::MainResetSettings});
    PopoverMaskView* mask = makeMask();
    menu->popover->displayPopoverInWindow(&main_->window, QPointF(100, 300), 1, mask);
    ASSERT_TRUE(menu->popover->mPopoverWindow()->isVisible());
    // Qt counts y downwards, so the window's rectangle is turned over before it is compared with
    // the pop-over's frame.
    const QRectF window = Placement::toBottomLeft(QRectF(main_->window.geometry()));
    const QRectF shown = shownFrame(*menu->popover);
    EXPECT_EQ(shown.x(), window.x() + 100);
    // The point (100, 300) is counted from the window's bottom left corner, and the pop-over's top
    // edge meets it.
    EXPECT_EQ(shown.y() + shown.height(), window.y() + 300);

    // A second display while shown changes nothing, the mask and level included.
    menu->popover->displayPopoverInWindow(&main_->window, QPointF(0, 0), 2, nullptr);
    EXPECT_EQ(shownFrame(*menu->popover), shown);
    EXPECT_EQ(menu->popover->mPopoverMask, mask);
    EXPECT_EQ(menu->popover->mHierarchy, 1);

    menu->popover->closePopover();
    EXPECT_FALSE(menu->popover->mPopoverWindow()->isVisible());
    // No event loop runs between these steps, so deferred deletes are carried out by hand before
    // the mask pointer is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu->popover->mPopoverMask, nullptr);
}

TEST_F(TabMenusTest, ClosingAHiddenPopoverLeavesItsMask) {
    auto menu = makeMenu({FunctionItem::MainProfileManager});
    PopoverMaskView* mask = makeMask();
    // Assigned by hand without displaying anything, so the pop-over has a mask while it is hidden.
    menu->popover->mPopoverMask = mask;
    menu->popover->closePopover();
    // A wrongly scheduled delete would take effect here and show in the next check; without the
    // flush it would go unseen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu->popover->mPopoverMask, mask);
}

TEST_F(TabMenusTest, ApplicationDeactivationClosesEveryPopover) {
    auto menu = makeMenu({FunctionItem::MainProfileManager});
    // A QPointer turns null when its object is deleted, which is how the mask's end is seen after
    // the flush.
    QPointer<PopoverMaskView> mask = makeMask();
    menu->popover->displayPopoverInWindow(&main_->window, QPointF(10, 300), 1, mask);
    ASSERT_TRUE(menu->popover->mPopoverWindow()->isVisible());
    // The signal is emitted by hand, so the test does not depend on the desktop really taking the
    // focus away.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(menu->popover->mPopoverWindow()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mask, nullptr);
}

// The window system may close a pop-up itself (a Wayland compositor
// dismisses one): its mask goes as with closePopover().
TEST_F(TabMenusTest, APopoverClosedByTheWindowSystemTakesItsMaskOff) {
    auto menu = makeMenu({FunctionItem::MainProfileManager});
    QPointer<PopoverMaskView> mask = makeMask();
    menu->popover->displayPopoverInWindow(&main_->window, QPointF(10, 300), 1, mask);
    QWindow* handle = menu->popover->mPopoverWindow()->windowHandle();
    ASSERT_NE(handle, nullptr);
    // Closes the native window directly and so goes around closePopover(); the pop-over has to
    // notice the close by itself.
    handle->close();
    EXPECT_FALSE(menu->popover->mPopoverWindow()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mask, nullptr);
    EXPECT_EQ(menu->popover->mPopoverMask, nullptr);
}

TEST_F(TabMenusTest, ClickOutsideOnTheMaskClosesTheMenu) {
    auto menu = makeMenu({FunctionItem::MainProfileManager});
    int pressesBelow = 0;
    // Stands in for the main window's content and counts the presses that get through the mask.
    struct Below : QWidget {
        int* count;
        Below(QWidget* parent, int* c) : QWidget(parent), count(c) {}
        void mousePressEvent(QMouseEvent*) override { ++*count; }
    };
    // Made before the mask, so it lies underneath. It is destroyed at the end of the test, ahead
    // of its parent window, and a dying child takes itself off the parent's list, so it is not
    // deleted twice.
    auto below = std::make_unique<Below>(&main_->window, &pressesBelow);
    below->setGeometry(0, 0, 600, 400);
    below->show();
    QPointer<PopoverMaskView> mask = makeMask();
    MaskCloser closer;
    closer.menu = menu.get();
    mask->delegate = &closer;
    menu->popover->displayPopoverInWindow(&main_->window, QPointF(10, 300), 1, mask);
    // The menu covers x 10 to 210 of the window, so x 500 is well outside it and the click lands
    // on the mask.
    QTest::mouseClick(mask.data(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 50));
    EXPECT_EQ(closer.clicks, 1);
    // The mask must keep the press to itself: the click that closes the menu may not also act on
    // the content below.
    EXPECT_EQ(pressesBelow, 0);
    EXPECT_FALSE(menu->popover->mPopoverWindow()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mask, nullptr);
}

TEST_F(TabMenusTest, ClickReportsTheFunctionAndMarksItsRow) {
    auto menu = makeMenu({FunctionItem::MainProfileManager, FunctionItem::MainAccessorySettings,
                          FunctionItem::MainResetSettings});
    ClickRecorder recorder;
    menu->delegate = &recorder;
    // A menu can be shown without a mask.
    menu->popover->displayPopoverInWindow(&main_->window, QPointF(10, 300), 1, nullptr);
    auto rows = menu->rows();
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(recorder.clicks, 1);
    EXPECT_EQ(recorder.last, FunctionItem::MainAccessorySettings);
    // The sender handed to the delegate is the menu, not the row that was clicked.
    EXPECT_EQ(recorder.from, menu.get());
    EXPECT_FALSE(rows[0]->isSelect);
    EXPECT_TRUE(rows[1]->isSelect);

    rows[2]->isEnable = false;  // a disabled row reports nothing
    QTest::mouseClick(rows[2], Qt::LeftButton);
    EXPECT_EQ(recorder.clicks, 1);

    // With rows and entries out of step the marks stay; the owner still hears.
    menu->items.pop_back();
    menu->clickTabMenuItem(nullptr, FunctionItem::MainProfileManager);
    EXPECT_EQ(recorder.clicks, 2);
    EXPECT_TRUE(rows[1]->isSelect);

    menu->closeAllPopover();
    for (auto* row : menu->rows()) {
        EXPECT_FALSE(row->isSelect);
    }
}

TEST_F(TabMenusTest, RowsDrawSelectionHoverAndDisabledText) {
    for (AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        useTheme(theme);
        // Set before the menu is built, because the rows take their selection mark from it while
        // they are being made.
        AppParam::functionApcSettingSelect = FunctionItem::MainResetSettings;
        auto menu = makeMenu({FunctionItem::MainProfileManager, FunctionItem::MainAccessorySettings,
                              FunctionItem::MainResetSettings});
        auto rows = menu->rows();
        EXPECT_TRUE(rows[2]->isSelect);
        // The selected ground is the same grey in both themes, unlike the hover ground below.
        EXPECT_TRUE(pixelIs(renderToPng(*rows[2], "row-selected"), 100, 19, QColor(200, 200, 200)));
        test::sendEnter(*rows[1]);
        const int grey = theme == AppTheme::Dark ? 21 : 248;
        // x 190 is near the right end, away from the title, so only the ground is measured.
        EXPECT_TRUE(pixelIs(renderToPng(*rows[1], "row-hover"), 190, 19, QColor(grey, grey, grey)));
        rows[0]->isEnable = false;
        rows[0]->titleString = QString("██");
        rows[0]->font = platform::UiFont::system(30);
        const QImage disabled = renderToPng(*rows[0], "row-disabled");
        // The title starts at x 10: its half-transparent white shows in the strip from 10 to 19,
        // and the strip from 0 to 8 has none.
        EXPECT_TRUE(
            test::containsColour(disabled, QRect(10, 0, 10, 38), QColor(255, 255, 255, 128)));
        EXPECT_FALSE(
            test::containsColour(disabled, QRect(0, 0, 9, 38), QColor(255, 255, 255, 128)));
        // The icon is fully transparent, so it adds no colour and only takes up room. The title
        // moves from x 10 to x 26, and the two searches below meet at that edge.
        rows[0]->leftIcon = QImage(20, 20, QImage::Format_ARGB32);
        rows[0]->leftIcon.fill(Qt::transparent);
        const QImage withIcon = renderToPng(*rows[0], "row-icon");
        EXPECT_FALSE(
            test::containsColour(withIcon, QRect(0, 0, 26, 38), QColor(255, 255, 255, 128)));
        EXPECT_TRUE(
            test::containsColour(withIcon, QRect(26, 0, 10, 38), QColor(255, 255, 255, 128)));
    }
}

// The owner may rebuild the menu from a row's click: the clicked row lives
// until its handler is done, and only the new rows are on the panel.
TEST_F(TabMenusTest, RebuildingTheMenuFromARowsClickKeepsThatRowAlive) {
    auto menu = makeMenu({FunctionItem::MainProfileManager, FunctionItem::MainAccessorySettings});
    // Rebuilds the menu from inside the click report, while the clicked row's own mouse handler is
    // still on the call stack.
    struct Rebuilder : TabMenuDelegate {
        TabMenuView* menu = nullptr;
        void clickTabMenuItem(QWidget*, FunctionItem) override { menu->updateMenu(); }
    } rebuilder;
    rebuilder.menu = menu.get();
    menu->delegate = &rebuilder;
    menu->popover->displayPopoverInWindow(&main_->window, QPointF(10, 300), 1, nullptr);
    const QPointer<TabMenuSettingItemView> clicked = menu->rows()[1];
    QTest::mouseClick(clicked, Qt::LeftButton);
    // updateMenu() has already replaced the rows, but the old one must still exist, or its handler
    // would return into a deleted object.
    ASSERT_FALSE(clicked.isNull());
    const auto rebuilt = menu->rows();
    ASSERT_EQ(rebuilt.size(), 2U);
    // The old row is alive but no longer listed; it goes for good with the flush below.
    EXPECT_EQ(std::count(rebuilt.begin(), rebuilt.end(), clicked.data()), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
}

// In tab mode the panel hangs down from its anchor inside the menu view; a
// press on the menu view takes the menu off the screen.
TEST_F(TabMenusTest, TabModeHangsThePanelFromItsAnchor) {
    // `true` selects tab mode: no pop-over is created, and the menu view itself fills 400 by 300
    // with the panel inside it.
    TabMenuView menu(&main_->window, QRect(0, 0, 400, 300), QPointF(50, 250), 180, true,
                     ButtonNo::None, nullptr);
    TabMenuEntry entry;
    entry.function = FunctionItem::MainProfileManager;
    // The same entry twice is enough, since only the height counts: two rows of 38 make 76.
    menu.items = {entry, entry};
    menu.updateMenu();
    menu.show();
    // Anchor 250 up from the bottom of a 300-high view: 50 down from its top.
    EXPECT_EQ(menu.menuView->geometry(), QRect(50, 50, 180, 76));
    // (300, 280) is outside the panel, which covers x 50 to 229 and y 50 to 125, so the menu view
    // itself gets the press.
    test::sendMouse(menu, QEvent::MouseButtonPress, menu.mapToGlobal(QPointF(300, 280)),
                    Qt::LeftButton);
    EXPECT_TRUE(menu.isHidden());
}

TEST_F(TabMenusTest, PressOnAPopoverMenuViewClosesItsPopover) {
    auto menu = makeMenu({FunctionItem::MainProfileManager});
    menu->popover->displayPopoverInWindow(&main_->window, QPointF(10, 300), 1, nullptr);
    menu->show();
    // The menu view is only 10 by 10 in this mode, so (2, 2) is inside it.
    test::sendMouse(*menu, QEvent::MouseButtonPress, menu->mapToGlobal(QPointF(2, 2)),
                    Qt::LeftButton);
    EXPECT_FALSE(menu->popover->mPopoverWindow()->isVisible());
}

// Adds a shown three-row menu whose middle row has a sub-menu of two rows, so that tests can start
// directly with an enter event on rows_[1].
class SubMenuTest : public TabMenusTest {
  protected:
    void SetUp() override {
        TabMenusTest::SetUp();
        parent_ = makeMenu({FunctionItem::MainProfileManager, FunctionItem::MainAccessorySettings,
                            FunctionItem::Button2});
        // The entry holds its sub-menu in a shared pointer, so the one from makeMenu() is
        // converted and the test keeps a share of it.
        sub_ = std::shared_ptr<TabMenuView>(
            makeMenu({FunctionItem::MainAccessorySubKeySpacer, FunctionItem::MainAccessorySubPrint},
                     ButtonNo::None, parent_.get()));
        parent_->items[1].hasSubMenu = true;
        parent_->items[1].subMenuListView = sub_;
        // The rows were built before the entry had a sub-menu, so they are built again. rows_ is
        // read only afterwards, because the earlier rows are replaced by this call.
        parent_->updateMenu();
        parent_->popover->displayPopoverInWindow(&main_->window, QPointF(10, 300), 1, nullptr);
        rows_ = parent_->rows();
    }

    std::unique_ptr<TabMenuView> parent_;
    std::shared_ptr<TabMenuView> sub_;
    std::vector<TabMenuSettingItemView*> rows_;
};

TEST_F(SubMenuTest, HoverOpensTheSubMenuAtTheRowsTopRightCorner) {
    test::sendEnter(*rows_[1]);
    ASSERT_TRUE(sub_->popover->mPopoverWindow()->isVisible());
    EXPECT_TRUE(rows_[1]->showSunMenu);
    // One level below its parent. The level also decides how far a sub-menu moves left when it
    // does not fit at the right edge.
    EXPECT_EQ(sub_->popover->mHierarchy, 2);
    const QRectF row = Placement::toBottomLeft(
        QRectF(QRect(rows_[1]->mapToGlobal(QPoint(0, 0)), rows_[1]->size())));
    const QRectF shown = Placement::frame(*sub_->popover->mPopoverWindow());
    // The sub-menu's left edge touches the row's right edge, and their top edges are level.
    EXPECT_EQ(shown.x(), row.x() + row.width());
    EXPECT_EQ(shown.y() + shown.height(), row.y() + row.height());

    // Entering a sibling closes it and clears the sub-menu row's marks.
    rows_[1]->isSelect = true;
    test::sendEnter(*rows_[0]);
    EXPECT_FALSE(sub_->popover->mPopoverWindow()->isVisible());
    EXPECT_FALSE(rows_[1]->mouseInView);
    EXPECT_FALSE(rows_[1]->isSelect);
}

// A menu belongs to the window it opens over and a sub-menu to its menu,
// from the moment the window system makes their windows.
TEST_F(SubMenuTest, EachMenuBelongsToTheWindowItOpensFrom) {
    // The sub-menu's window is made on this first opening, so it has to be shown before its owner
    // can be asked for.
    test::sendEnter(*rows_[1]);
    ASSERT_TRUE(sub_->popover->mPopoverWindow()->isVisible());
    bool menuMade = false;
    bool subMade = false;
    EXPECT_EQ(owners_.parentAtBirth(*parent_->popover->mPopoverWindow(), &menuMade),
              main_->window.windowHandle());
    // The owner is the parent menu's window, not the main window, so the windows form a chain.
    EXPECT_EQ(owners_.parentAtBirth(*sub_->popover->mPopoverWindow(), &subMade),
              parent_->popover->mPopoverWindow()->windowHandle());
    EXPECT_TRUE(menuMade);
    EXPECT_TRUE(subMade);
    EXPECT_TRUE(owners_.orphans(&main_->window).empty());
}

TEST_F(SubMenuTest, LeavingSidewaysKeepsItLeavingUpwardsClosesIt) {
    test::sendEnter(*rows_[1]);
    QWidget* window = rows_[1]->window();
    const QPoint rowTopRight = rows_[1]->mapToGlobal(QPoint(rows_[1]->width(), 0));

    // The leave handler goes by where the cursor is, so the cursor is placed before each leave
    // event. This point is 30 right of the menu and 20 down in the row, on the way into the
    // sub-menu.
    QCursor::setPos(window->mapToGlobal(QPoint(window->width() + 30, rows_[1]->y() + 20)));
    test::sendLeave(*rows_[1]);
    EXPECT_TRUE(sub_->popover->mPopoverWindow()->isVisible());
    // The row stays lit while the pointer is in the sub-menu, showing where that menu came from.
    EXPECT_TRUE(rows_[1]->mouseInView);

    // Just as far to the right, but 50 above the row's top. The sub-menu's top is level with the
    // row, so this point is over neither menu.
    QCursor::setPos(QPoint(rowTopRight.x() + 30, rowTopRight.y() - 50));
    test::sendLeave(*rows_[1]);
    EXPECT_FALSE(sub_->popover->mPopoverWindow()->isVisible());
    EXPECT_FALSE(rows_[1]->mouseInView);

    // Leaving inside the menu's window keeps the sub-menu but unlights the row.
    test::sendEnter(*rows_[1]);
    // Near the menu window's top left corner, over the first row. Only a leave event is sent; an
    // enter event on that sibling would close the sub-menu.
    QCursor::setPos(window->mapToGlobal(QPoint(5, 5)));
    test::sendLeave(*rows_[1]);
    EXPECT_TRUE(sub_->popover->mPopoverWindow()->isVisible());
    EXPECT_FALSE(rows_[1]->mouseInView);
    // The flag is cleared although the sub-menu is still visible, so it can't be used to ask
    // whether the sub-menu is open.
    EXPECT_FALSE(rows_[1]->showSunMenu);
}

// Inside a mouse button's menu, a row's sub-menu opens only while the row of
// the menu above that is hovered is the same button (or no button at all).
TEST_F(SubMenuTest, ButtonMenuOpensOnlyUnderItsOwnButton) {
    // A Button2 menu stays shut only when another button, Button3, is hovered above.
    // MainProfileManager is no button and does not block it, and a menu with no button of its own
    // opens under any of these rows.
    const struct {
        ButtonNo menuButton;
        FunctionItem hoveredAbove;
        bool opens;
    } cases[] = {
        {ButtonNo::Button2, FunctionItem::Button3, false},
        {ButtonNo::Button2, FunctionItem::Button2, true},
        {ButtonNo::Button2, FunctionItem::MainProfileManager, true},
        {ButtonNo::None, FunctionItem::Button3, true},
    };
    for (const auto& c : cases) {
        auto above = makeMenu({FunctionItem::MainProfileManager, c.hoveredAbove});
        // The hover flag is set directly. An enter event would also run the upper menu's own
        // opening and closing of sub-menus.
        above->rows()[1]->mouseInView = true;
        parent_->mButtonNo = c.menuButton;
        // The case before may have left the sub-menu open, which would make a case that must not
        // open it fail.
        sub_->closeAllPopover();
        // The row looks for the hovered button through its parentMenu, so it is pointed at this
        // case's upper menu before the enter event.
        rows_[1]->parentMenu = above.get();
        test::sendEnter(*rows_[1]);
        EXPECT_EQ(sub_->popover->mPopoverWindow()->isVisible(), c.opens)
            << toName(c.menuButton) << " " << toName(c.hoveredAbove);
    }
}

}  // namespace
}  // namespace kalvero
