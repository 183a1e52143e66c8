/*
 * Segmented controls, sliders, drop-down buttons and the main tabs are checked in two ways: drawn
 * to an image for their colours and places, and driven with mouse and key events for their values
 * and callbacks. Callbacks and delegates write into local counters, which are compared after each
 * step. The tab tests also depend on AppParam::functionTabSelect, a shared setting that decides
 * whether a press selects a tab or opens its menu, so they set it before pressing. Drawing tests
 * build a new control for each case.
 */
#include <QAbstractItemView>
#include <QMenu>
#include <QTimer>
#include <utility>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/MainTabBarView.h"
#include "CommonSource/Controls/MainTabView.h"
#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTSegmentedControl.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "CommonSource/Controls/onMainTabViewDelegate.h"
#include "platform/ui/QtChild.h"
#include "support/WindowOwners.h"

namespace kalvero {
namespace {

using test::containsColour;
using test::pixelIs;
using test::qcolor;
using test::renderToPng;

class SwitchesTest : public test::ControlsTest {};

// The title colour of the selected segment, in either theme.
const QColor kRed(255, 59, 48);

TEST_F(SwitchesTest, SegmentsFillTheirShareInBothThemes) {
    // Light grey is the selected ground in the dark theme and the other ground in the light one,
    // so mixing up the two roles shows in at least one pixel.
    const struct {
        AppTheme theme;
        QColor selected, other;
    } cases[] = {
        {AppTheme::Dark, qcolor(SystemColor::lightGray), qcolor(AppParam::ButtonColorDark)},
        {AppTheme::Light, qcolor(AppParam::ButtonColorLight), qcolor(SystemColor::lightGray)},
    };
    for (const auto& c : cases) {
        useTheme(c.theme);
        ZTSegmentedControl control;
        control.resize(100, 30);
        control.setLabels({"█", "█"});
        control.setSelectedSegment(1);
        const QImage image = renderToPng(control, "segmented");
        // Segment 0 covers 0 to 51, segment 1 from 50: it paints over the seam.
        EXPECT_TRUE(pixelIs(image, 49, 25, c.other));
        EXPECT_TRUE(pixelIs(image, 50, 25, c.selected));
        // The last column is tested half way down, in row 15, since the rounding of radius 10 at
        // the right end reaches rows 0 to 9 and 20 to 29.
        EXPECT_TRUE(pixelIs(image, 99, 15, c.selected));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // rounded, radius 10
        // The block glyphs show each title colour unblended: red in the selected right half, dark
        // grey in the left.
        EXPECT_TRUE(containsColour(image, QRect(50, 0, 50, 30), kRed));
        EXPECT_TRUE(containsColour(image, QRect(0, 0, 50, 30), qcolor(SystemColor::darkGray)));
    }
}

TEST_F(SwitchesTest, PressSelectsTheSegmentUnderThePointer) {
    QWidget window;
    window.resize(200, 50);
    ZTSegmentedControl* control = platform::makeChild<ZTSegmentedControl>(&window);
    control->setGeometry(0, 0, 150, 30);
    control->setLabels({"A", "B", "C"});
    int reported = -1;
    // -1 is no valid segment, so a callback that never runs is told apart from one that reports
    // segment 0.
    control->action = [&](int segment) { reported = segment; };
    window.show();
    // Three segments share 150 points, 50 each, so x 120 falls into the third, index 2. No release
    // is sent: the press alone selects and reports.
    test::press(*control, QPoint(120, 10));
    EXPECT_EQ(control->selectedSegment(), 2);
    EXPECT_EQ(reported, 2);
}

TEST_F(SwitchesTest, SliderTrackProgressAndKnob) {
    for (AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        useTheme(theme);
        // Progress and knob share this one colour, opposite to the theme.
        const QColor ink = theme == AppTheme::Dark ? QColor(Qt::white) : QColor(Qt::black);
        ZTSlider slider;
        slider.resize(108, 20);
        slider.setRange(0, 10);
        slider.setValue(0);
        QImage atMinimum = renderToPng(slider, "slider-min");
        // No progress; the knob's left edge at the start.
        EXPECT_TRUE(pixelIs(atMinimum, 50, 10,
                            QColor::fromRgbF(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 0.5f), 4));
        // The knob is 6 wide and covers x 0 to 5 at the minimum, so x 3 is inside it.
        EXPECT_TRUE(pixelIs(atMinimum, 3, 10, ink));
        // x 8 is past the knob, where only the half-transparent track may show. An alpha of 200 or
        // more would mean the knob or some progress reaches too far.
        EXPECT_EQ(atMinimum.pixelColor(8, 10).alpha() < 200, true);

        slider.setValue(10);
        QImage atMaximum = renderToPng(slider, "slider-max");
        // Progress 8 points shorter than the control; the knob's right edge at the end.
        EXPECT_TRUE(pixelIs(atMaximum, 50, 10, ink));
        // Progress ends at 108 - 8 = 100 and the knob covers x 102 to 107, so this pixel belongs
        // to the knob.
        EXPECT_TRUE(pixelIs(atMaximum, 104, 10, ink));
        // Row 3 is well above the track's middle, so ink here comes from the knob's height.
        EXPECT_TRUE(pixelIs(atMaximum, 105, 3, ink));  // the knob is 18 tall
        EXPECT_EQ(slider.cell().backgroundColor,
                  theme == AppTheme::Dark ? SystemColor::white : SystemColor::black);
    }
}

TEST_F(SwitchesTest, SliderClickDragAndArrowKeys) {
    QWidget window;
    window.resize(220, 40);
    ZTSlider* slider = platform::makeChild<ZTSlider>(&window);
    // The knob takes 6 of the 206 points and leaves 200 of travel for 100 steps, so one step is 2
    // points.
    slider->setGeometry(0, 10, 206, 20);  // the knob's centre travels from x 3 to x 203
    slider->setRange(0, 100);
    slider->setValue(0);
    window.show();
    int moves = 0;
    QObject::connect(slider, &QSlider::sliderMoved, [&] { ++moves; });

    // A click on the track puts the knob's centre at the point.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(153, 10));
    // (153 - 3) / 2 = 75.
    EXPECT_EQ(slider->value(), 75);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(1, 10));
    // x 1 lies left of the first centre position at x 3, so the value stops at the minimum.
    EXPECT_EQ(slider->value(), 0);

    // A drag taken at the knob's right edge moves it by the pointer's travel.
    slider->setValue(50);  // knob from x 100 to 106
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(105, 10));
    // The press is 2 points right of the knob's centre at 103. Treated as a track click it would
    // give (105 - 3) / 2 = 51, so an unchanged 50 shows that the knob was grabbed.
    EXPECT_EQ(slider->value(), 50);
    test::sendMouse(*slider, QEvent::MouseMove, slider->mapToGlobal(QPointF(125, 10)),
                    Qt::LeftButton);
    // 20 points of travel at 2 points a step add 10.
    EXPECT_EQ(slider->value(), 60);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(125, 10));
    EXPECT_FALSE(slider->isSliderDown());
    EXPECT_GE(moves, 2);
    // Just right of the drawn knob (within a stock slider's wider handle) is track.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(133, 10));
    EXPECT_EQ(slider->value(), 65);

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->value(), 66);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Left);
    // From 66 two presses of Left give 64, one step for each key.
    EXPECT_EQ(slider->value(), 64);
}

TEST_F(SwitchesTest, PopupButtonGroundChevronAndTitle) {
    // The two light rows differ only in the title colour: disabling the button leaves its ground
    // and chevron alone.
    const struct {
        AppTheme theme;
        bool enabled;
        platform::Color ground, chevron, title;
    } cases[] = {
        {AppTheme::Light, false, AppParam::ButtonColorLight, AppParam::FontColorDarkGray1,
         AppParam::ButtonDisableTitleColorLight},
        {AppTheme::Light, true, AppParam::ButtonColorLight, AppParam::FontColorDarkGray1,
         AppParam::ButtonEnableTitleColorLight},
        {AppTheme::Dark, true, AppParam::ButtonColorDark, AppParam::FontColorWhite,
         AppParam::ButtonEnableTitleColorDark},
    };
    for (const auto& c : cases) {
        useTheme(c.theme);
        ZTPopupButton button;
        button.resize(100, 22);
        button.setFont(platform::UiFont::system(18));
        button.addItems({"████", "other"});
        button.setEnabled(c.enabled);
        const QImage image = renderToPng(button, "popup");
        EXPECT_TRUE(pixelIs(image, 2, 2, qcolor(c.ground)));
        // The chevron's point at (90, 14).
        EXPECT_TRUE(containsColour(image, QRect(89, 12, 3, 3), qcolor(c.chevron), 60));
        // The search stops at x 80, short of the chevron, so the chevron cannot be taken for the
        // title.
        EXPECT_TRUE(containsColour(image, QRect(0, 0, 80, 22), qcolor(c.title)));
    }
}

TEST_F(SwitchesTest, PopupButtonFixedTitle) {
    ZTPopupButton button;
    button.addItems({"First", "Second"});
    EXPECT_EQ(button.cell().titleFor(button), QString("First"));
    button.cell().isFixedDrawTitle = true;
    // Turning the flag on is not enough: until a fixed text is assigned, the current item is still
    // the title.
    EXPECT_EQ(button.cell().titleFor(button), QString("First"));  // no fixed text yet
    button.cell().fixedTitle = QString(" ");
    button.setCurrentIndex(1);
    // The second item is current by now, yet the fixed text stays.
    EXPECT_EQ(button.cell().titleFor(button), QString(" "));
    button.cell().fixedTitle = QString();
    // A null string that was assigned differs from no fixed text at all: the title becomes empty
    // and does not fall back to "Second".
    EXPECT_EQ(button.cell().titleFor(button), QString());
}

TEST_F(SwitchesTest, PopupButtonReportsMenuOpenAndClose) {
    ZTPopupButton button;
    button.addItems({"First", "Second"});
    button.resize(100, 22);
    button.show();
    int opens = 0;
    int closes = 0;
    button.menuWillOpen = [&] { ++opens; };
    button.menuDidClose = [&] { ++closes; };

    // Closed by the owner, by a choice with Return, and by the popup going
    // away on its own (a click outside it): one close per open each time.
    button.showPopup();
    EXPECT_TRUE(button.isMenuOpen());
    button.hidePopup();
    // Comparing both counters at once catches a missing report as well as a doubled one.
    EXPECT_EQ(std::pair(opens, closes), std::pair(1, 1));

    button.showPopup();
    // The keys go to the list inside the popup, not to the button. Down moves from "First" to
    // "Second" and Return takes it, hence index 1 below.
    QTest::keyClick(button.view(), Qt::Key_Down);
    QTest::keyClick(button.view(), Qt::Key_Return);
    EXPECT_EQ(std::pair(opens, closes), std::pair(2, 2));
    EXPECT_EQ(button.currentIndex(), 1);

    button.showPopup();
    // Hides the popup's own window without calling hidePopup(), so the close has to be noticed
    // from the window itself.
    button.view()->window()->hide();
    EXPECT_EQ(std::pair(opens, closes), std::pair(3, 3));
    EXPECT_FALSE(button.isMenuOpen());
    // The menu is closed already, so this extra call must not report a fourth close.
    button.hidePopup();
    EXPECT_EQ(closes, 3);
}

// A drop-down that shows a menu of its own: the menu belongs to the
// drop-down's window from the moment its window is made.
TEST_F(SwitchesTest, PopupButtonsOwnMenuBelongsToItsWindow) {
    QWidget window;
    window.resize(200, 100);
    auto* button = platform::makeChild<ZTPopupButton>(&window);
    button->setGeometry(10, 10, 100, 22);
    auto menu = std::make_unique<QMenu>();
    menu->addAction("One");
    // Ownership moves into the button below, so a plain pointer is kept to watch the menu.
    QMenu* shown = menu.get();
    button->setPopupMenu(std::move(menu));
    window.show();
    // Has to exist before the popup opens, or it would miss the moment the menu's window is made.
    test::WindowOwners owners;
    QWindow* parent = nullptr;
    bool made = false;
    QTimer watch;
    // The result is checked directly after showPopup(), and only this callback sets it, so the
    // timer must fire while that call is still running. It polls every 5 ms, reads the owner once
    // the menu is visible, and then hides the menu so that the call can return.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (shown->isVisible()) {
            watch.stop();
            parent = owners.parentAtBirth(*shown, &made);
            shown->hide();
        }
    });
    watch.start(5);
    button->showPopup();
    EXPECT_TRUE(made);
    EXPECT_EQ(parent, window.windowHandle());
}

// Plays the part of the tabs' owner. By default it answers a tab click by making that tab the
// selected one; with `switches` off it only counts. `view` must be set before the first press, as
// clickTab() reads it without a check.
struct TabRecorder : onMainTabViewDelegate {
    int tabs = 0, menus = 0;
    bool switches = true;
    MainTabView* view = nullptr;
    void clickTab(QWidget*) override {
        ++tabs;
        if (switches) {
            AppParam::functionTabSelect = view->function;
        }
    }
    void clickTabMenuIcon(QWidget*) override { ++menus; }
};

TEST_F(SwitchesTest, TabColoursByState) {
    // The first row is disabled although its status is active, which shows that the disabled
    // ground wins. Active and unsupported tabs share one ground.
    const struct {
        bool enabled;
        TabStatus status;
        QColor ground;
    } cases[] = {{false, TabStatus::active, QColor(20, 18, 17)},
                 {true, TabStatus::notActive, QColor(53, 47, 45)},
                 {true, TabStatus::active, QColor(76, 73, 72)},
                 {true, TabStatus::notSupport, QColor(76, 73, 72)}};
    for (const auto& c : cases) {
        MainTabView tab(nullptr, QRect(0, 0, 120, 40));
        tab.tabEnabled = c.enabled;
        tab.tabStatus = c.status;
        tab.tabGradient = TabGradient::left;
        tab.title = QString("█");
        // x 100 is far from the gradient at the left edge, and row 5 is above the title, whose
        // rectangle starts at about row 10 in a tab 40 high.
        EXPECT_TRUE(pixelIs(renderToPng(tab, "tab"), 100, 5, c.ground));
        // The gradient's dark end depends only on whether the tab is enabled, not on its status.
        const QColor start = c.enabled ? QColor(36, 25, 22) : QColor(14, 10, 9);
        EXPECT_TRUE(pixelIs(renderToPng(tab, "tab"), 0, 5, start, 6));
    }
}

// The title's rectangle (0, (h - 18) / 2 + 1, w, 18) counts from the bottom
// edge: its top lies (h - 18) / 2 - 1 below the tab's top.
TEST_F(SwitchesTest, TabTitleSitsInItsRectangleCountedFromTheBottom) {
    // Two heights show that the title moves with the tab: the expected top is 10 for a height of
    // 40 and 15 for 50.
    for (const int height : {40, 50}) {
        MainTabView tab(nullptr, QRect(0, 0, 120, height));
        tab.title = QString("█");
        const QImage image = renderToPng(tab, "tab-title");
        int inkTop = -1;
        for (int y = 0; y < height && inkTop < 0; ++y) {
            // Only the middle third of the width is scanned, where the centred title lies. A grey
            // above 200 is far lighter than the ground, so the first hit is the glyph's top row.
            for (int x = 40; x < 80; ++x) {
                if (qGray(image.pixel(x, y)) > 200) {
                    inkTop = y;
                    break;
                }
            }
        }
        const QFontMetrics metrics(tab.font);
        // Works back from the ink to the text rectangle. boundingRect().top() is negative, counted
        // from the baseline, so taking it away gives the baseline, and taking the ascent away
        // gives the top. With ink at 12, ascent 15 and glyph top -13 the result is 12 - 15 + 13 =
        // 10.
        const int rectTop = inkTop - metrics.ascent() - metrics.boundingRect(*tab.title).top();
        EXPECT_NEAR(rectTop, (height - 18) / 2 - 1, 1) << height;
    }
}

TEST_F(SwitchesTest, TabClicksSelectThenOpenTheMenu) {
    QWidget window;
    window.resize(300, 60);
    MainTabView* tab = platform::makeChild<MainTabView>(&window, QRect(0, 0, 200, 40));
    tab->function = FunctionTab::LedSetting;
    tab->triangleRect = QRectF(170, 15, 10, 10);
    TabRecorder recorder;
    recorder.view = tab;
    tab->delegate = &recorder;
    window.show();
    // Another function is selected at the start, so the first press finds this tab unselected.
    AppParam::functionTabSelect = FunctionTab::ApcSetting;

    test::press(*tab, QPoint(175, 20));  // first click selects, opens no menu
    EXPECT_EQ(recorder.tabs, 1);
    EXPECT_EQ(recorder.menus, 0);
    // Same point as before, but the recorder has since made this tab the selected one, so the
    // press now opens the menu.
    test::press(*tab, QPoint(175, 20));
    EXPECT_EQ(recorder.menus, 1);
    test::press(*tab, QPoint(60, 20));  // outside the menu area
    EXPECT_EQ(recorder.menus, 1);

    AppParam::functionTabSelect = FunctionTab::ApcSetting;
    recorder.switches = false;           // a delegate that keeps the selection
    // The selection stays on the other function, so this single press counts as a tab click and,
    // since nothing switched, opens the menu as well. Both counters go up by one.
    test::press(*tab, QPoint(155, 20));  // 15 points left of the triangle
    EXPECT_EQ(recorder.tabs, 2);
    EXPECT_EQ(recorder.menus, 2);

    tab->tabEnabled = false;
    // The point that opened the menu earlier does nothing on a disabled tab.
    test::press(*tab, QPoint(175, 20));
    EXPECT_EQ(recorder.tabs, 2);
    EXPECT_EQ(recorder.menus, 2);
}

TEST_F(SwitchesTest, TabBarDarkensBelowItsFlatTop) {
    MainTabBarView bar(nullptr, QRect(0, 0, 100, 75));
    const QImage image = renderToPng(bar, "tabbar");
    EXPECT_TRUE(pixelIs(image, 50, 10, QColor(76, 73, 72)));
    // Row 74 is the last of 75, where the gradient is almost black; the tolerance of 6 covers its
    // final step. Row 50 only has to be darker than the flat top.
    EXPECT_TRUE(pixelIs(image, 50, 74, Qt::black, 6));
    EXPECT_LT(image.pixelColor(50, 50).red(), 76);
}

}  // namespace
}  // namespace kalvero
