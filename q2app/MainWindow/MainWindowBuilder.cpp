/*
 * Creates the main window's widgets at fixed coordinates and hands them back as one struct of
 * plain pointers. The build goes from the main view and its picture area to the header, the footer
 * and the picker panel, and that order matters, because Qt stacks later siblings above earlier
 * ones. Small helpers give labels, buttons and strips their shared look. Signals and delegates are
 * not connected here; the code that receives the struct does that.
 */
#include "q2app/MainWindow/MainWindowBuilder.h"

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/TabMenuSettingView.h"
#include "CommonSource/Controls/Theme.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/UiFont.h"
#include "q2app/Controls/MainTabView.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTIconButton.h"
#include "q2app/MainWindow/MainWindow.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

namespace {

using B = MainWindowBuilder;

// Text is white through the label's own palette, so it does not depend on the palette of the
// parent. pixelSize is passed to UiFont unchanged.
QLabel* makeLabel(QWidget* parent, const QRect& frame, double pixelSize, bool bold,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = platform::makeChild<QLabel>(parent);
    label->setGeometry(frame);
    label->setFont(bold ? platform::UiFont::bold(pixelSize) : platform::UiFont::system(pixelSize));
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

ZTButton* makeButton(QWidget* parent, const QRect& frame, const char* titleKey) {
    auto* button = platform::makeChild<ZTButton>(parent);
    button->setGeometry(frame);
    button->setText(Theme::localized(titleKey));
    button->backgroundColor = AppParam::SelectButtonColor;
    button->highlightColor = AppParam::SelectButtonHighlightColor;
    return button;
}

// Strips start with isMoveWindow off; of the three built here, the header alone turns it on again.
BackgroundView* makeStrip(QWidget* parent, const QRect& frame, const platform::Color& colour) {
    auto* view = platform::makeChild<BackgroundView>(parent, frame);
    view->backgroundColor = colour;
    view->isMoveWindow = false;
    return view;
}

// Positions count from 0, so position 2 starts at x = 400. The height is read from the bar, which
// therefore needs its geometry before the first tab is made.
MainTabView* makeTab(QWidget* tabBar, int position) {
    return platform::makeChild<MainTabView>(
        tabBar, QRect(position * B::kTabWidth, 0, B::kTabWidth, tabBar->height()));
}

void buildHeader(MainWindowViews& v) {
    const int width = MainWindow::kWidth;
    v.mainHeaderView =
        makeStrip(v.mainView, QRect(0, 0, width, B::kHeaderHeight), platform::Color{0, 0, 0, 1});
    v.mainHeaderView->isMoveWindow = true;
    v.mainHeaderView->isMouseEvenThrough = true;
    v.mainTitleImageView = makeLabel(v.mainHeaderView, QRect(16, 0, 420, 40), 17, true);
    v.mainTitleImageView->setText(QStringLiteral("KALVERO Q2 Software"));
    // The title and the model name let mouse events through to the header beneath them, so a press
    // on the text acts like a press on the strip.
    v.mainTitleImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    v.modelNameLabel = makeLabel(v.mainHeaderView, QRect(440, 0, 420, 40), 13, false,
                                 Qt::AlignRight | Qt::AlignVCenter);
    v.modelNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    v.menuButton = platform::makeChild<ZTIconButton>(v.mainHeaderView);
    v.menuButton->setGeometry(width - 84, 4, 36, 32);
    v.closeButton = platform::makeChild<ZTIconButton>(v.mainHeaderView);
    v.closeButton->setGeometry(width - 44, 4, 36, 32);
    v.tabBarView = platform::makeChild<QWidget>(v.mainHeaderView);
    // The bar fills the header below its 40-point title line: 96 - 40 = 56 points high.
    v.tabBarView->setGeometry(0, 40, width, B::kHeaderHeight - 40);
    v.apcTabView = makeTab(v.tabBarView, 0);
    v.keylockTabView = makeTab(v.tabBarView, 1);
    v.settingTabView = makeTab(v.tabBarView, 2);
    // The mouse tabs reuse the keyboard tabs' places from x = 0, so the two rows must not be
    // visible together.
    v.mouseButtonTabView = makeTab(v.tabBarView, 0);
    v.mouseLedTabView = makeTab(v.tabBarView, 1);
    v.mouseSensorTabView = makeTab(v.tabBarView, 2);
    v.mouseOtherTabView = makeTab(v.tabBarView, 3);
    // The label covers x = 620 to 820 and so overlaps the fourth mouse tab at 600 to 800. It
    // starts hidden, and TabRouting shows it only for the keyboard's first tab.
    const QRect label(3 * B::kTabWidth + 20, 0, B::kTabWidth, v.tabBarView->height());
    v.apcTabMenuSelectView =
        platform::makeChild<TabMenuSettingView>(v.tabBarView, label, roundCorner::none, false);
    v.apcTabMenuSelectItem = platform::makeChild<TabMenuSettingItemView>(  // owned by the view
        v.apcTabMenuSelectView, FunctionItem::None, QString(), QRect(QPoint(), label.size()),
        roundCorner::none);
    v.apcTabMenuSelectItem->isHighlight = false;
    v.apcTabMenuSelectView->hide();
}

void buildFooter(MainWindowViews& v) {
    const int width = MainWindow::kWidth;
    // 680 - 60 = 620, the y where the footer begins.
    const int top = MainWindow::kHeight - B::kFooterHeight;
    v.mainFooterView =
        makeStrip(v.mainView, QRect(0, top, width, B::kFooterHeight), AppParam::BackgroundColor);
    v.mainFooterView->isMouseEvenThrough = false;
    v.keyboardNameLabel = makeLabel(v.mainFooterView, QRect(20, 6, 400, 24), 15, true);
    v.keyboardModelLabel = makeLabel(v.mainFooterView, QRect(20, 32, 200, 20), 12, false);
    v.keyboardFirmwareLabel = makeLabel(v.mainFooterView, QRect(230, 32, 200, 20), 12, false);
    v.selectKeybordButton = makeButton(v.mainFooterView, QRect(440, 14, 150, 32), "KeyboardList");
    v.sendButton = platform::makeChild<ZTIconButton>(v.mainFooterView);
    v.sendButton->setGeometry(width - 280, 10, 40, 40);
    v.sendButton->hide();
    v.saveProfileButton = makeButton(v.mainFooterView, QRect(width - 230, 12, 100, 36), "Save");
    v.loadProfileButton = makeButton(v.mainFooterView, QRect(width - 120, 12, 100, 36), "Load");
}

// The panel is a child of the window, not of the main view, and is made after it, so it lies above
// the main view's contents once it is moved up from y = 680.
void buildPicker(MainWindowViews& v) {
    const int width = MainWindow::kWidth;
    v.keyboardSelectView =
        makeStrip(v.baseWindowView, QRect(0, MainWindow::kHeight, width, B::kPickerHeight),
                  AppParam::BackgroundColor);
    v.keyboardSelectView->isMouseEvenThrough = false;
    v.keyboardListReturnButton =
        makeButton(v.keyboardSelectView, QRect(40, (B::kPickerHeight - 36) / 2, 130, 36), "Return");
    // The holder spans x = 320 to 980, clear of the Return button, which ends at 170, and leaves
    // 10 points above and below.
    v.keyboardListHolder = platform::makeChild<QWidget>(v.keyboardSelectView);
    v.keyboardListHolder->setGeometry(320, 10, width - 340, B::kPickerHeight - 20);
}

}  // namespace

MainWindowViews MainWindowBuilder::build(MainWindow& window) {
    MainWindowViews v;
    v.baseWindow = &window;
    v.baseWindowView = &window;
    v.mainView = platform::makeChild<MainView>(&window);
    v.mainView->drawPicture = false;
    v.mainView->setGeometry(0, 0, MainWindow::kWidth, MainWindow::kHeight);
    // The picture area runs from y = 80 to 640, while the header ends at 96 and the footer starts
    // at 620. The header and footer must therefore stay above it; here they do because they are
    // created later.
    v.pictureParent = platform::makeChild<QWidget>(v.mainView);
    v.pictureParent->setGeometry(0, kPictureTop, MainWindow::kWidth, kPictureHeight);
    // Fills exactly the gap between header and footer: y = 96, height 680 - 96 - 60 = 524. Made
    // after the picture area, it covers the picture when shown.
    v.keyboardErrorView = platform::makeChild<KeyboardErrorView>(
        v.mainView, QRect(0, kHeaderHeight, MainWindow::kWidth,
                          MainWindow::kHeight - kHeaderHeight - kFooterHeight));
    buildHeader(v);
    buildFooter(v);
    buildPicker(v);
    return v;
}

// Sets one link of the tab chain from the send button's state at the time of the call, so it has
// to run again after that button is shown or hidden.
void MainWindowViews::fixKeyViewOrder() const {
    QWidget* next = sendButton->isHidden() ? static_cast<QWidget*>(saveProfileButton) : sendButton;
    QWidget::setTabOrder(closeButton, next);
}

}  // namespace kalvero::q2
