/*
 * Exercises the tab menu in its two forms: the drop-down drawn inside a window and the cascade of
 * pop-up menus. Entries go into a menu's items, updateMenu turns them into rows, and the tests
 * then act on those rows with real clicks or sent enter events and read back marks, geometry,
 * pixels and visibility. Selection starts from the shared AppParam, which the fixture resets
 * around each test. In a cascade each menu knows its parent and a row holds its sub-menu, so
 * hovering travels down the chain and closing reaches every level.
 */
#include <QCoreApplication>
#include <QTest>

#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "platform/ui/Placement.h"
#include "platform/ui/UiFont.h"
#include "q2app/Controls/Q2ControlsTestSupport.h"
#include "q2app/Controls/TabMenuView.h"

namespace kalvero::q2 {
namespace {

using test::containsColour;
using test::pixelIs;
using test::renderToPng;

// Keeps the last report and a running count, so a test can tell one click from a repeated one and
// can prove that a disabled row stayed silent. `from` is the menu that reports, not the row that
// was clicked.
struct ClickRecorder : TabMenuDelegate {
    int clicks = 0;
    FunctionItem last = FunctionItem::Init;
    QWidget* from = nullptr;
    void clickTabMenuItem(QWidget* id, FunctionItem function) override {
        ++clicks;
        last = function;
        from = id;
    }
};

class TabMenuTest : public test::Q2ControlsTest {
  protected:
    void SetUp() override {
        Q2ControlsTest::SetUp();
        window_.resize(500, 400);
        window_.show();
        platform::Placement::setOrigin(window_, QPointF(60, 120));
    }

    // Appends to the items already there and then builds the rows, so rows() is to be read after
    // this call. toName's text must end in a zero byte, as only its pointer is passed on.
    static void fill(TabMenuView& menu, const std::vector<FunctionItem>& functions,
                     TabMenuView* parent = nullptr) {
        for (FunctionItem function : functions) {
            TabMenuEntry entry;
            entry.function = function;
            entry.titile = QString::fromUtf8(toName(function).data());
            entry.parentListView = parent;
            menu.items.push_back(entry);
        }
        menu.updateMenu();
    }

    // A pop-up menu (a first-level one when `parent` is none) with its pop-up window.
    std::shared_ptr<TabMenuView> popupMenu(const std::vector<FunctionItem>& functions,
                                           ButtonNo button = ButtonNo::None,
                                           TabMenuView* parent = nullptr) {
        // Shared ownership lets a parent's row keep the sub-menu alive through attach, while the
        // parent itself is passed as a plain pointer and has to outlive its use by the sub-menu.
        // The pop-up window is created last, once the rows are in place.
        auto menu = std::make_shared<TabMenuView>(&window_, QRect(0, 0, 10, 10), QPointF(), 160,
                                                  false, button, parent);
        fill(*menu, functions, parent);
        menu->createPopover();
        return menu;
    }

    // Makes row `row` of `menu` open `sub`.
    static void attach(TabMenuView& menu, std::size_t row, std::shared_ptr<TabMenuView> sub) {
        // Both fields are set before updateMenu so that the row is refreshed with its sub-menu
        // already known.
        menu.items[row].hasSubMenu = true;
        menu.items[row].subMenuListView = std::move(sub);
        menu.updateMenu();
    }

    // Works only for menus that have had createPopover called, such as those from popupMenu, since
    // it follows the pop-over pointer.
    static bool shown(const TabMenuView& menu) {
        return menu.popover->mPopoverWindow()->isVisible();
    }

    QWidget window_;
};

// The tab's drop-down: the panel's top edge stays at the anchor whatever the
// number of rows, the first item is the top row.
TEST_F(TabMenuTest, InlineMenuHangsFromItsAnchor) {
    // A row is 38 high, so one row gives a panel of 38 and three give 114, while the top stays at
    // 50 in both cases.
    const struct {
        std::vector<FunctionItem> functions;
        QRect panel;
    } cases[] = {
        {{FunctionItem::CapsLkCtrl}, QRect(40, 50, 180, 38)},
        {{FunctionItem::CapsLkCtrl, FunctionItem::FWUpdate, FunctionItem::FolderSetting},
         QRect(40, 50, 180, 114)},
    };
    for (const auto& c : cases) {
        // Anchor 350 up from the bottom of a 400-high view: 50 down from its top.
        TabMenuView menu(&window_, QRect(0, 0, 500, 400), QPointF(40, 350), 180, true,
                         ButtonNo::None, nullptr);
        fill(menu, c.functions);
        EXPECT_EQ(menu.menuView->geometry(), c.panel);
        EXPECT_EQ(menu.rows().front()->function, FunctionItem::CapsLkCtrl);
        // QRect::bottom() is the last pixel inside the rectangle, hence the 1 taken off: the
        // single row ends at 37 and the third of three at 113. Row geometry counts from the panel,
        // not from the window.
        EXPECT_EQ(menu.rows().back()->geometry().bottom(), c.panel.height() - 1);
    }
}

TEST_F(TabMenuTest, ClickMarksExactlyTheRowsOfThatFunction) {
    // Stored before the menu is filled, because the rows take their first mark from it.
    AppParam::functionApcSettingSelect = FunctionItem::FWUpdate;
    TabMenuView menu(&window_, QRect(0, 0, 500, 400), QPointF(40, 350), 180, true, ButtonNo::None,
                     nullptr);
    fill(menu, {FunctionItem::CapsLkCtrl, FunctionItem::FWUpdate, FunctionItem::CapsLkCtrl,
                FunctionItem::AppendDevice});
    menu.show();
    ClickRecorder recorder;
    menu.delegate = &recorder;
    auto rows = menu.rows();
    // The stored choice is checked first.
    EXPECT_TRUE(rows[1]->isSelect);
    EXPECT_FALSE(rows[0]->isSelect);

    QTest::mouseClick(rows[2], Qt::LeftButton);
    EXPECT_EQ(recorder.clicks, 1);
    EXPECT_EQ(recorder.last, FunctionItem::CapsLkCtrl);
    EXPECT_EQ(recorder.from, &menu);
    // The clicked row 2 shares its function with row 0, so both become marked, and row 1 loses the
    // mark it had from the stored choice.
    const bool marked[] = {true, false, true, false};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->isSelect, marked[i]) << i;
    }

    // A disabled row neither reports nor changes the marks.
    rows[3]->isEnable = false;
    QTest::mouseClick(rows[3], Qt::LeftButton);
    EXPECT_EQ(recorder.clicks, 1);
    EXPECT_FALSE(rows[3]->isSelect);
    EXPECT_TRUE(rows[0]->isSelect);

    // A press beside the rows takes the drop-down away.
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, QPoint(400, 350));
    EXPECT_TRUE(menu.isHidden());
    EXPECT_EQ(recorder.clicks, 1);
}

TEST_F(TabMenuTest, RowsAreWhiteCentredTitlesOnTheDarkPanel) {
    TabMenuView menu(&window_, QRect(0, 0, 500, 400), QPointF(0, 400), 200, true, ButtonNo::None,
                     nullptr);
    fill(menu, {FunctionItem::CapsLkCtrl, FunctionItem::FWUpdate, FunctionItem::FolderSetting});
    menu.show();
    auto rows = menu.rows();
    for (auto* row : rows) {
        // Solid block glyphs give areas of pure text colour, so the colour checks do not depend on
        // the thin, smoothed strokes of letters.
        row->titleString = QString("██");
        row->font = platform::UiFont::system(20);
    }
    rows[1]->isSelect = true;
    rows[2]->isEnable = false;
    kalvero::test::sendEnter(*rows[0]);
    // With the anchor at the very top left, the panel is 200 by 114. Row n starts at y = 38n, so y
    // 19 is the middle of the first row and 57 that of the second, while x 2 stays clear of the
    // centred titles.
    const QImage panel = renderToPng(*menu.menuView, "q2-tab-menu");
    // Square corners: the panel's own colour reaches the very corner.
    EXPECT_TRUE(pixelIs(panel, 0, 113, QColor(53, 47, 45)));
    EXPECT_TRUE(pixelIs(panel, 2, 19, QColor(114, 110, 109)));       // under the pointer
    EXPECT_TRUE(pixelIs(panel, 2, 38 + 19, QColor(200, 200, 200)));  // chosen
    // Titles sit in the middle of the row: white, black on the chosen row.
    EXPECT_TRUE(containsColour(panel, QRect(90, 0, 20, 38), Qt::white));
    // A title aligned to the left would put white here.
    EXPECT_FALSE(containsColour(panel, QRect(0, 0, 60, 38), Qt::white));
    EXPECT_TRUE(containsColour(panel, QRect(90, 38, 20, 38), Qt::black));
    // Drawn by itself, so that the half-opaque white of the title can be read with its alpha
    // instead of mixed with the panel behind it.
    const QImage disabled = renderToPng(*rows[2], "q2-tab-menu-disabled");
    EXPECT_TRUE(containsColour(disabled, QRect(90, 0, 20, 38), QColor(255, 255, 255, 128)));
}

// A title wider than its row is drawn shortened with "…", never cut.
TEST_F(TabMenuTest, ATitleTooWideForItsRowEndsInAnEllipsis) {
    TabMenuView menu(&window_, QRect(0, 0, 500, 400), QPointF(0, 400), 120, true, ButtonNo::None,
                     nullptr);
    fill(menu, {FunctionItem::FWUpdate, FunctionItem::FolderSetting});
    menu.show();
    auto rows = menu.rows();
    const QString title = QStringLiteral("Store the settings in the mouse");
    const QFontMetrics metrics(rows[0]->font);
    // A title that fitted would be drawn whole, and the comparison below would then show nothing
    // about shortening.
    ASSERT_GT(metrics.horizontalAdvance(title), rows[0]->width());
    rows[0]->titleString = title;
    rows[1]->titleString = metrics.elidedText(title, Qt::ElideRight, rows[1]->width());
    ASSERT_TRUE(rows[1]->titleString->endsWith(QChar(0x2026)));
    // Both rows have the same width and state, so equal pictures mean that the row shortened the
    // long title just as QFontMetrics did for its neighbour.
    EXPECT_EQ(renderToPng(*rows[0], "q2-tab-menu-long"),
              renderToPng(*rows[1], "q2-tab-menu-elided"));
}

class SubMenuTest : public TabMenuTest {
  protected:
    // Builds three levels linked through row 1 of each: Button2 leads to sub_, and Multimedia in
    // sub_ leads to subSub_. Only the first level is opened here; the tests open the others by
    // hovering.
    void SetUp() override {
        TabMenuTest::SetUp();
        top_ = popupMenu({FunctionItem::Button1, FunctionItem::Button2});
        sub_ = popupMenu({FunctionItem::LeftClick, FunctionItem::Multimedia}, ButtonNo::Button2,
                         top_.get());
        subSub_ =
            popupMenu({FunctionItem::PlayOrPause, FunctionItem::Mute}, ButtonNo::None, sub_.get());
        attach(*top_, 1, sub_);
        attach(*sub_, 1, subSub_);
        top_->popover->displayPopoverInWindow(&window_, QPointF(20, 380), 1);
    }

    std::shared_ptr<TabMenuView> top_;
    std::shared_ptr<TabMenuView> sub_;
    std::shared_ptr<TabMenuView> subSub_;
};

TEST_F(SubMenuTest, HoverCascadesAndCloseAllPopoverClosesEveryLevel) {
    kalvero::test::sendEnter(*top_->rows()[1]);
    ASSERT_TRUE(shown(*sub_));
    EXPECT_EQ(sub_->popover->mHierarchy(), 2);
    kalvero::test::sendEnter(*sub_->rows()[1]);
    ASSERT_TRUE(shown(*subSub_));
    // The third level also reports 2: the depth tells a first-level menu from a sub-menu and does
    // not count further.
    EXPECT_EQ(subSub_->popover->mHierarchy(), 2);

    // The sub-menu opens at its row's top-right corner.
    const QRect row(top_->rows()[1]->mapToGlobal(QPoint(0, 0)), top_->rows()[1]->size());
    EXPECT_EQ(sub_->popover->mPopoverWindow()->geometry().topLeft(),
              QPoint(row.right() + 1, row.top()));

    subSub_->rows()[0]->isSelect = true;
    top_->closeAllPopover();
    EXPECT_FALSE(shown(*top_));
    EXPECT_FALSE(shown(*sub_));
    EXPECT_FALSE(shown(*subSub_));
    // Closing also wipes the state of the rows at the deepest level, so the menus come up unmarked
    // the next time.
    EXPECT_FALSE(subSub_->rows()[0]->isSelect);
    EXPECT_FALSE(top_->rows()[1]->showSunMenu);
}

TEST_F(SubMenuTest, EnteringASiblingClosesTheOtherRowsSubMenus) {
    kalvero::test::sendEnter(*top_->rows()[1]);
    kalvero::test::sendEnter(*sub_->rows()[1]);
    ASSERT_TRUE(shown(*subSub_));
    kalvero::test::sendEnter(*top_->rows()[0]);
    EXPECT_FALSE(shown(*sub_));
    EXPECT_FALSE(shown(*subSub_));
    // The flag has to go too, because it decides which button's groups may open.
    EXPECT_FALSE(top_->rows()[1]->mouseInView);
    EXPECT_TRUE(shown(*top_));
}

// A button's menu opens its function groups only under its own button.
TEST_F(SubMenuTest, ButtonMenuOpensOnlyUnderItsOwnButton) {
    const struct {
        std::size_t hovered;
        bool opens;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        top_->closeAllPopover();
        top_->popover->displayPopoverInWindow(&window_, QPointF(20, 380), 1);
        // The flag is set directly, without an enter event, so sub_ itself is not opened. sub_ was
        // made for Button2, the function of row 1, so with row 0 under the pointer its own
        // sub-menu stays closed.
        top_->rows()[c.hovered]->mouseInView = true;
        kalvero::test::sendEnter(*sub_->rows()[1]);
        EXPECT_EQ(shown(*subSub_), c.opens) << c.hovered;
    }
}

}  // namespace
}  // namespace kalvero::q2
