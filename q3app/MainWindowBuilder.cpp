/*
 * Creates the main window's widgets once and places them by arithmetic on the constants of
 * MainWindowMetrics. build makes each view under its Qt parent, notes the pointer in
 * MainWindowViews and finishes with a first call of layout. layout creates nothing and only moves
 * views that exist, so it can run again at each resize. Positions are relative to the parent view,
 * and what does not depend on the window's size, such as the labels, the strip's size and the
 * panes, is set in build alone.
 */
#include "q3app/MainWindowBuilder.h"

#include <QLabel>

#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/WindowOutline.h"
#include "CommonSource/Controls/WindowResizeBand.h"
#include "CommonSource/Controls/ZTHeaderBarView.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTImageButton.h"
#include "CommonSource/Controls/ZTView.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "q3app/MainWindow.h"
#include "q3app/MainWindowMetrics.h"

namespace kalvero::q3 {

namespace {

using M = MainWindowMetrics;

// The frame is in header coordinates and stays as given, since layout does not move the labels.
// The text colour is read from the theme once, when the label is made.
QLabel* headerLabel(QWidget* parent, const QRect& frame, int pixelSize) {
    auto* label = platform::makeChild<QLabel>(parent);
    label->setGeometry(frame);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     Theme::color(AppParam::FontColorLight, AppParam::FontColorDark));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return label;
}

// Each pane starts at the same x, kFirstPaneX, so the panes lie on top of each other until other
// code spreads them along the strip.
ZTView* pane(QWidget* strip, QSize size) {
    auto* view = platform::makeChild<ZTView>(strip);
    view->setGeometry(M::kFirstPaneX, 0, size.width(), size.height());
    return view;
}

}  // namespace

// Call it once per window, because a second call would add a second set of children. Among
// siblings, Qt stacks the later one above the earlier, so the order of creation matters where
// views overlap.
MainWindowViews MainWindowBuilder::build(MainWindow& window) {
    MainWindowViews v;
    v.baseWindow = &window;
    v.baseWindowView = &window;
    v.mainView = platform::makeChild<MainView>(&window);
    WindowOutline::drawnBy(*v.mainView);
    v.mainHeaderView = platform::makeChild<ZTHeaderBarView>(v.mainView);
    v.mainHeaderView->noShadow = true;
    v.appMainTitle = platform::makeChild<QLabel>(v.mainHeaderView);
    v.appMainTitle->setGeometry(M::kTitle);
    v.labelDeviceName = headerLabel(v.mainHeaderView, M::kDeviceName, 18);
    v.connectionTypeImage = headerLabel(v.mainHeaderView, M::kConnectionType, 13);
    // The list holds the addresses of the fields, so the loop fills the struct itself. layout
    // walks the same six buttons through headerButtons() and needs all of them set.
    for (ZTIconButton** button : {&v.resetButton, &v.sendButton, &v.moreButton, &v.minButton,
                                  &v.maxButton, &v.closeButton}) {
        *button = platform::makeChild<ZTIconButton>(v.mainHeaderView);
    }
    v.mainMenu = platform::makeChild<MainMenuViewController>(v.mainView);
    v.keyboardAreaView = platform::makeChild<QWidget>(v.mainView);
    v.keyboardViewController = platform::makeChild<KeyboardViewController>(v.keyboardAreaView);
    v.keyboardErrorView = platform::makeChild<KeyboardErrorView>(v.keyboardAreaView);
    v.popoverView = platform::makeChild<QWidget>(v.mainView);
    // A hidden widget keeps its geometry, which is all that MoreMenu reads from this one.
    v.popoverView->hide();
    v.stripClip = platform::makeChild<QWidget>(v.mainView);
    v.strip = platform::makeChild<QWidget>(v.stripClip);
    // The strip is 80 + 5 * 380 + 2 * 1140 = 4260 wide, far more than the window, and its parent
    // cuts off the rest. layout leaves the strip alone, so a resize does not itself change the
    // scroll position.
    v.strip->resize(M::kStripWidth, M::kStripHeight);
    v.panes.device = pane(v.strip, M::kSmallPane);
    v.panes.heatmap = pane(v.strip, M::kSmallPane);
    v.panes.battery = pane(v.strip, M::kSmallPane);
    v.panes.led = pane(v.strip, M::kSmallPane);
    v.panes.wireless = pane(v.strip, M::kSmallPane);
    v.panes.apc = pane(v.strip, M::kLargePane);
    v.panes.remap = pane(v.strip, M::kLargePane);
    v.scrollLeftButton = platform::makeChild<ZTImageButton>(v.mainView);
    v.scrollRightButton = platform::makeChild<ZTImageButton>(v.mainView);
    // layout uses the pointers without null checks, so it has to come after the last view it
    // places.
    layout(v, window.size());
    // Over every view, so that the edges resize the window.
    platform::makeChild<WindowResizeBand>(&window);
    return v;
}

void MainWindowBuilder::layout(const MainWindowViews& v, QSize size) {
    const int width = size.width();
    v.mainView->setGeometry(0, 0, width, size.height());
    v.mainHeaderView->setGeometry(0, 0, width, M::kHeaderHeight);
    const int buttonTop = (M::kHeaderHeight - M::kHeaderButton) / 2;
    // The buttons are placed from the right edge inwards, hence the reversed walk. At width 1280
    // the close button gets x = 1280 - 16 - 36 = 1228, the next one 1184, and the leftmost ends up
    // at 1008.
    int x = width - 16 - M::kHeaderButton;
    const auto buttons = v.headerButtons();
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        (*it)->setGeometry(x, buttonTop, M::kHeaderButton, M::kHeaderButton);
        x -= M::kHeaderButton + M::kHeaderButtonGap;
    }
    v.mainMenu->move(M::kMenuLeft, M::kBodyTop);
    const int keyboardWidth = width - M::kKeyboardLeft - M::kKeyboardRightMargin;
    v.keyboardAreaView->setGeometry(M::kKeyboardLeft, M::kBodyTop, keyboardWidth,
                                    M::kKeyboardHeight);
    // The picture keeps its size and stays centred in a wider area.
    v.keyboardViewController->move((keyboardWidth - KeyboardViewController::kWidth) / 2,
                                   (M::kKeyboardHeight - KeyboardViewController::kHeight) / 2);
    v.keyboardErrorView->setGeometry(0, 0, keyboardWidth, M::kKeyboardHeight);
    v.popoverView->setGeometry(0, 0, 220, M::kKeyboardHeight);
    // The strip keeps its distance of 20 from the bottom edge: height 820 gives a top of 520,
    // height 900 gives 600.
    const int stripTop = M::stripTop(size.height());
    v.stripClip->setGeometry(0, stripTop, width, M::kStripHeight);
    const int scrollTop = stripTop + (M::kStripHeight - M::kScrollButton.height()) / 2;
    v.scrollLeftButton->setGeometry(M::kScrollButtonMargin, scrollTop, M::kScrollButton.width(),
                                    M::kScrollButton.height());
    v.scrollRightButton->setGeometry(width - M::kScrollButtonMargin - M::kScrollButton.width(),
                                     scrollTop, M::kScrollButton.width(),
                                     M::kScrollButton.height());
    // The clip spans the full width and would cover the scroll buttons if it lay above them.
    v.scrollLeftButton->raise();
    v.scrollRightButton->raise();
}

}  // namespace kalvero::q3
