#include "CommonSource/Controls/ControlsTestSupport.h"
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

struct MenuRecorder : onMainMenuViewDelegate, onMenuViewDelegate {
    std::vector<int> indexes;
    int strips = 0;
    void clickMenu(int selectIndex) override { indexes.push_back(selectIndex); }
    void clickMenu(ZTMenuView*) override { ++strips; }
};

TEST_F(MainMenuTest, OnlyTheSelectedEntryIsMarked) {
    MainMenuViewController controller;
    const struct {
        int index;
        int marked;
    } cases[] = {{0, 0}, {3, 3}, {7, 0}, {-1, 0}, {2, 2}};
    for (const auto& c : cases) {
        controller.menuSelect(c.index);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(controller.menu[i]->isChecked(), i == c.marked) << c.index << " " << i;
            EXPECT_EQ(controller.menuArrow[i]->isHidden(), i != c.marked) << c.index << " " << i;
        }
    }
}

TEST_F(MainMenuTest, AnUnmarkedButtonKeepsItsSelectionTint) {
    MainMenuViewController controller;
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

TEST_F(MainMenuTest, SetUpStylesItsParts) {
    MainMenuViewController controller;
    EXPECT_FALSE(controller.menu[3]->supportChangeColor);
    EXPECT_TRUE(controller.menu[0]->supportChangeColor);
    EXPECT_EQ(controller.menu[0]->font().pixelSize(), 14);
    EXPECT_TRUE(controller.labelUserName->toolTipDisplay);
    EXPECT_EQ(controller.labelUserName->font().pixelSize(), 14);
    EXPECT_FALSE(controller.userImage->pixmap().isNull());
    EXPECT_FALSE(controller.mainMenuView->hasShadow());
    EXPECT_NE(controller.userImageBaseView->graphicsEffect(), nullptr);
}

TEST_F(MainMenuTest, StripFontShrinksUntilTheFullTitleFits) {
    const QString text = "Button assignment";
    auto widthAt = [&](int size) {
        return platform::TextDrawing::measure(text, platform::UiFont::system(size)).width();
    };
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
