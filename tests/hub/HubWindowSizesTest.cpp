// The hub's window at the sizes a desktop gives it: its minimum, maximised
// and full screen on a 1920 × 1200 screen (the test program's offscreen
// screen). The device list fills the window's body down to its bottom at
// every size, and the window does not become smaller than its layout. At its
// minimum the window's edges resize it, maximised and in full screen they do
// not, and no header button lies under them.
#include <QWidget>
#include <cstdlib>
#include <vector>

#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Controls/ZTView.h"
#include "hub/DeviceInfoListViewController.h"
#include "hub/DeviceInfoView.h"
#include "support/ResizeBandAt.h"
#include "support/WindowSizes.h"
#include "tests/hub/HubWindowRig.h"

namespace kalvero::hub {
namespace {

using namespace rig;
using kalvero::test::WindowSize;

using HubWindowSizes = HubWindowRig;

void render(QWidget& window, const std::string& name) {
    if (const char* folder = std::getenv("KALVERO_HUB_RENDER")) {
        window.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }
}

TEST_F(HubWindowSizes, TheListFillsTheBodyAtItsMinimumMaximisedAndInFullScreen) {
    ASSERT_GE(QGuiApplication::primaryScreen()->geometry().height(), 1200);
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        const std::string look = theme == AppTheme::Dark ? "dark" : "light";
        SCOPED_TRACE(look);
        startIn(theme, AppLanguage::English);
        ASSERT_TRUE(pumpUntil([&] { return cardsShown(kDevices.size()); }));
        QWidget& window = *controller->baseWindow();
        kalvero::test::SpaceBelowPainting belowList;
        for (const auto& s : kalvero::test::kWindowSizes) {
            SCOPED_TRACE(s.name);
            kalvero::test::showAt(window, s.size);
            ASSERT_EQ(window.size(), kalvero::test::sizeAt(window, s.size));
            render(window, std::string("hub-size-") + s.name + "-" + look);
            // Down the middle of the list, below the cards.
            const ZTView& list = *controller->device_view;
            const int column = list.mapTo(&window, list.rect().center()).x();
            belowList.expectAt(s.size,
                               kalvero::test::spaceBelowPainting(window.grab().toImage(), column));
            if (s.size == WindowSize::Minimum) {
                EXPECT_EQ(window.size(), MainViewController::kWindowSize);
            }
            kalvero::test::expectResizeBandAt(
                window, s.size,
                std::vector<QWidget*>{controller->minButton, controller->maxButton,
                                      controller->closeButton});
            // Every card runs across the list, none beyond it.
            const QRect listFrame(list.mapTo(&window, QPoint(0, 0)), list.size());
            for (const auto& card : cards()) {
                const QRect frame(card->itemView->mapTo(&window, QPoint(0, 0)),
                                  card->itemView->size());
                EXPECT_TRUE(listFrame.contains(frame));
                EXPECT_GT(frame.width(), list.width() * 3 / 4);
            }
        }
    }
}

// Without a device the list's message and its link stay in the middle of the
// list (to a pixel) as the window is resized larger, wider still, and back to its
// smallest.
TEST_F(HubWindowSizes, TheEmptyListsMessageStaysInTheMiddleAsTheWindowIsResized) {
    for (const std::int64_t location : {kQ4Usb, kQ3S, kQ4Bluetooth, kMouse}) {
        ASSERT_TRUE(sim.server->unplug(location));
    }
    startIn(AppTheme::Light, AppLanguage::English);
    const DeviceInfoListViewController& list = *controller->deviceInfoList;
    ASSERT_TRUE(pumpUntil([&] { return list.DeviceListNon->isVisible(); }));
    QWidget& window = *controller->baseWindow();
    const QSize smallest = window.minimumSize();
    // The list's cards column keeps the window's margins at every width.
    const int margins = smallest.width() - list.documentView->width();
    for (const QSize size : {smallest + QSize(160, 100), smallest + QSize(320, 100), smallest}) {
        window.resize(size);
        ASSERT_EQ(window.size(), size);
        const QRect column = list.documentView->rect();
        EXPECT_EQ(column.width(), size.width() - margins);
        EXPECT_NEAR(list.DeviceListNon->geometry().center().x(), column.center().x(), 1);
        EXPECT_NEAR(list.DeviceListNon->geometry().bottom(), column.center().y(), 1);
        EXPECT_NEAR(list.DeviceListFAQ->geometry().center().x(), column.center().x(), 1);
    }
}

}  // namespace
}  // namespace kalvero::hub
