/*
 * Drives the main window: it dresses the views, keeps the side menu, the panel strip and the
 * keyboard picture on the same tab, and runs the save, undo and closing sequences. The constructor
 * builds the window and its helpers, viewDidLoad dresses them and starts the device enumeration,
 * and viewWillAppear shows the window, so the three run in that order. Device work goes on to
 * DeviceConnection, repeated requests to DevicePollingLoop and the pop-up menu to MoreMenu, which
 * call back into this class. They share their state through the AppParam globals, chiefly the
 * selected tab, the unsent-changes flag and the window placement.
 */
#include "q3app/MainViewController.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "CommonSource/Controls/DialogMessageBox.h"
#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/MaskView.h"
#include "CommonSource/Controls/MenuDeviceWatch.h"
#include "CommonSource/Controls/PopoverMaskView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTHeaderBarView.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTImageButton.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Controls/ZTSettingButtonCell.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "platform/core/QuitSignals.h"
#include "platform/core/WindowPlacementRule.h"
#include "platform/ui/Minimise.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/QtGeometry.h"
#include "q3app/AppDelegate.h"
#include "q3app/DeviceConnection.h"
#include "q3app/FunctionPanel/PanelRemapController.h"
#include "q3app/HubLink.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "q3app/MainDialogFactory.h"
#include "q3app/MainPanelController.h"
#include "q3app/MainWindow.h"
#include "q3app/MainWindowMetrics.h"
#include "q3app/MoreMenu.h"

namespace kalvero::q3 {

namespace {

// General request that makes the keyboard drop its unstored changes.
constexpr int kDiscardRequest = 2;

// A name without a picture leaves the button's present image in place.
void setImage(ThemedButton* button, const char* name) {
    if (const auto image = AppUtil::getImageLightOrDark(name)) {
        button->setImage(*image);
    }
}

// With `display` false the key is not looked up and the text is cleared, so callers may pass any
// key when switching a tip off.
void setToolTip(ZTIconButton* button, bool display, const std::string& key) {
    button->toolTipDisplay = display;
    button->toolTipString = display ? Theme::localized(key) : QString();
}

// Moves every key rectangle of the y-up key geometry by `shift` points.
void moveKeysUp(KeyboardEntryQ3& keyboard, double shift) {
    // Only the y origin changes, never the size. The shift is signed: a negative one moves the
    // keys down in these y-up coordinates.
    const auto move = [shift](platform::Rect& r) { r.origin.y += shift; };
    for (KeytopEntryQ3& key : keyboard.keytopList) {
        std::for_each(key.keytop.begin(), key.keytop.end(), move);
        std::for_each(key.frame.begin(), key.frame.end(), move);
        move(key.ledFrame);
    }
}

}  // namespace

// The helpers are made in the order they need each other: the strip and the function panels need
// the built views, the polling loop needs the panels, and the more menu and the hub link hold
// references to the polling loop. Moving a line up can hand a helper something that does not exist
// yet.
MainViewController::MainViewController(AppDelegate& appDelegate)
    : appDelegate_(appDelegate), window_(std::make_unique<MainWindow>()) {
    views_ = MainWindowBuilder::build(*window_);
    mainPanelController_ = std::make_unique<MainPanelController>(
        *views_.strip, views_.panes, *window_, MainWindowMetrics::kMinimumSize);
    AppParam::mainController = this;
    AppParam::applicationType = ApplicationType::Q3;
    connection_ = std::make_unique<DeviceConnection>(*this);
    // Only the newer keyboards count: they are the devices this program shows.
    menuWatch_ = std::make_unique<MenuDeviceWatch>([this]() -> std::optional<std::size_t> {
        const auto& keyEnum = connection_->keyEnum();
        if (!keyEnum) {
            // No value means there is no enumerator to ask, which is different from a count of 0
            // for an enumerator that finds no keyboard.
            return std::nullopt;
        }
        return keyEnum->GetDevicePathList({EnumDeviceType::KeyboardQ3}).size();
    });
    // The window's own close request takes the same road as the header's close button, through the
    // application delegate.
    window_->onCloseRequest = [this] { appDelegate_.terminate(); };
    window_->onResize = [this] { windowDidResize(); };
    mainPanelController_->awakeFromNib();
    panels_ = FunctionPanelFactory::make(views_.panes, views_.keyboardViewController->keyboardView);
    connectRemapPanel();
    polling_ = std::make_unique<DevicePollingLoop>(*this, *this, panels_);
    moreMenu_ = std::make_unique<MoreMenu>(*this, views_, *polling_);
    hubLink_ = std::make_unique<HubLink>(*this, *connection_, *polling_, *views_.mainMenu);
}

void MainViewController::connectRemapPanel() {
    // The remap panel and the keyboard picture tell each other of changes:
    // a code dropped on a key rechecks the panel's edit buttons, and a list
    // change redraws the keys' assignments.
    KeyboardViewController& picture = *views_.keyboardViewController;
    // `panels_` has to be filled before this runs, because the remap panel is used directly here
    // and again at each key change.
    picture.panelRemapCheckKeyMapFunction = [this] { panels_.remap->Check_KeyMapFunction(); };
    // The panel is held through a more general type and only PanelRemapController has the redraw
    // hook; for another implementation the hook is simply not set.
    if (auto* remap = dynamic_cast<PanelRemapController*>(panels_.remap.get())) {
        remap->updateKeyboardView = [&picture] { picture.updateView(); };
    }
}

MainViewController::~MainViewController() {
    // The hub's handlers go first: they work on the polling loop.
    hubLink_.reset();
    // The loop is destroyed before the enumeration ends, so no polling pass is left to run against
    // an ended enumerator.
    polling_.reset();
    connection_->endEnumeration();
    IMainViewController* self = this;
    // The global pointer is cleared only if it still names this controller; if another one has
    // registered since, the exchange fails and that registration stays.
    AppParam::mainController.compare_exchange_strong(self, nullptr);
}

// ------------------------------------------------------------------ set-up

void MainViewController::viewDidLoad() {
    // This is a reference into the shared settings, so a centred frame written here is the one
    // placeWindow later clamps and applies.
    auto& placement = AppParam::windowPlacement.normalPosition;
    // Without a frame kept from an earlier run the window opens at its
    // layout's size in the middle of the screen.
    if (placement.size.width == 0 || placement.size.height == 0) {
        placement = platform::fromQRectF(platform::Placement::centredOnScreen(*window_));
    }
    // Key rectangles are flipped into the keyboard picture's own height.
    AppParam::mainFrame =
        platform::fromQRectF(QRectF(views_.keyboardViewController->keyboardView->geometry()));
    dressWindow();
    dressHeader();
    dressMenu();
    // Dressing disables send and undo and selects the dashboard, so it comes before the
    // enumeration starts. The other way round it would overwrite what a keyboard found at start
    // had set up.
    windowSourceInitialized();
    hubLink_->observeDeviceInfoRequests();
}

void MainViewController::dressWindow() {
    setImage(views_.resetButton, "icon-undo@2x.png");
    setImage(views_.sendButton, "icon-save-to-keyboard@2x.png");
    setImage(views_.moreButton, "icon-more@2x.png");
    setImage(views_.minButton, "icon-minimize-to-taskbar@2x.png");
    setImage(views_.maxButton, "icon-minimize-maximize@2x.png");
    setImage(views_.closeButton, "icon-close@2x.png");
    const bool dark = Theme::isDark();
    for (ZTImageButton* scroll : {views_.scrollLeftButton, views_.scrollRightButton}) {
        const char* name =
            scroll == views_.scrollLeftButton ? "Q3_Panel_Scroll_L.png" : "Q3_Panel_Scroll_R.png";
        // Without an image the button gets no shadow either, as the shadow belongs to the picture.
        if (const auto image = AppUtil::getImageLightOrDark(name)) {
            scroll->setImage(*image);
            // The shadow takes the highlight colour of the opposite theme, light on dark and dark
            // on light, so that it stands out from the body.
            scroll->layer().shadowColor =
                Theme::color(dark ? AppParam::TableViewHighlightColorLight
                                  : AppParam::TableViewHighlightColorDark);
            scroll->layer().shadowOpacity = 1.0;
            scroll->layer().shadowOffset = QPointF(1.0, 1.0);
            scroll->layer().applyShadow(*scroll, true);
        }
    }
    const auto& body =
        dark ? AppParam::MainBackgroundColorDark : AppParam::MainBackgroundColorLight;
    views_.mainView->backgroundColor = body;
    views_.mainView->layer().backgroundColor = platform::toQColor(body);
    views_.mainView->delegate = this;
    // The error view stands on the body's colour: the window is translucent,
    // so a clear view would show the desktop through it.
    views_.keyboardErrorView->backgroundColor = body;
    // `this` is the context object of these connections, so Qt drops them when the controller is
    // destroyed.
    QObject::connect(views_.scrollLeftButton, &QAbstractButton::clicked, this,
                     [this] { pushBacktPanel(); });
    QObject::connect(views_.scrollRightButton, &QAbstractButton::clicked, this,
                     [this] { pushNextPanel(); });
    QObject::connect(views_.sendButton, &QAbstractButton::clicked, this,
                     [this] { pushSendButton(); });
    QObject::connect(views_.resetButton, &QAbstractButton::clicked, this,
                     [this] { pushUndoButton(); });
    QObject::connect(views_.moreButton, &QAbstractButton::clicked, this,
                     [this] { buttonMoreClick(); });
    QObject::connect(views_.closeButton, &QAbstractButton::clicked, this,
                     [this] { appDelegate_.terminate(); });
    QObject::connect(views_.maxButton, &QAbstractButton::clicked, this,
                     [this] { toggleFullScreen(); });
    QObject::connect(views_.minButton, &QAbstractButton::clicked, this,
                     [this] { platform::Minimise::toTaskBar(*window_); });
}

void MainViewController::dressHeader() {
    if (const auto title = AppUtil::getImageLightOrDark("app-name@2x.png")) {
        views_.appMainTitle->setPixmap(QPixmap::fromImage(*title));
    }
    ZTHeaderBarView& header = *views_.mainHeaderView;
    header.layer().cornerRadius = header.cornerRadius;
    header.layer().maskedCorners = Layer::kMinXMinYCorner | Layer::kMaxXMinYCorner;
    header.head(*window_, views_.minButton, views_.maxButton);
    // The header starts as for no keyboard: send and undo are off, the more menu is available.
    setHeaderButtonsForConnection();
}

void MainViewController::dressMenu() {
    MainMenuViewController& menu = *views_.mainMenu;
    menu.mainMenuView->layer().cornerRadius = 15;
    menu.mainMenuView->layer().maskedCorners = Layer::kMaxXMinYCorner;
    menu.delegate = this;
    menu.showUserPicture();
    menu.showUserName(AppParam::userName);
    menu.labelUserName->toolTipDisplay = true;
    // An entry's index is the number clickMenu works with and menuSelect takes: 0 dashboard, 1
    // APC, 2 remap, 3 settings. Reordering the entries means changing those places too.
    menu.menu[0]->setText(Theme::localized("MainMyKalvero"));
    menu.menu[1]->setText(Theme::localized("MainApc"));
    menu.menu[2]->setText(Theme::localized("MainRemap"));
    menu.menu[3]->setText(QStringLiteral(" ") + Theme::localized("MainSettings"));
    setApcMenuEnabled();
    menu.menuSelect(0);
    if (const auto stroke = AppUtil::getImageLightOrDark("stroke-3@2x.png")) {
        menu.menu[3]->setImage(*stroke);
    }
    menu.menuSelect(0);
    mainPanelController_->selectPanelGroup(PanelGroup::MyKALVERO, std::nullopt, false);
}

// Turns the APC entry off only when a connected keyboard is known not to support it; with no
// keyboard, or a location below 1, the entry stays enabled. If APC was the stored tab, the store
// falls back to the dashboard so that restoreSavedTab does not open it. The strip itself is not
// moved here.
void MainViewController::setApcMenuEnabled() {
    const auto keyboard = DeviceConnection::connectedKeyboard();
    const bool disabled = keyboard && conectDeviceLocation() >= 1 && !keyboard->keyboardApcSupport;
    views_.mainMenu->menu[1]->setEnabled(!disabled);
    if (disabled && AppParam::functionTabSelect == FunctionTab::ApcSetting) {
        AppParam::functionTabSelect = FunctionTab::MyKalvero;
    }
}

void MainViewController::windowSourceInitialized() {
    initKeyboardEnum();
    placeWindow();
}

void MainViewController::placeWindow() {
    // Without a screen there is no visible area to clamp to, so the stored frame is left alone.
    if (QGuiApplication::primaryScreen() == nullptr) {
        return;
    }
    auto& stored = AppParam::windowPlacement.normalPosition;
    // The clamped frame is written back to the shared placement, so a frame kept from a screen
    // that is now smaller or gone does not survive in the settings.
    stored = platform::WindowPlacementRule::clamp(
        stored, platform::fromQRectF(platform::Placement::visibleFrame(window_.get())));
    const QRectF frame = platform::toQRectF(stored);
    // Width and height are raised to the minimum separately: with a minimum of 1000 by 600, a
    // stored 800 by 700 opens as 1000 by 700.
    window_->resize(frame.size().toSize().expandedTo(window_->minimumSize()));
    platform::Placement::setOrigin(*window_, frame.topLeft());
    window_->update();
}

// The panel set-up can happen only on the first call, and only if the enumeration has already
// found a keyboard. The flag is set either way, so later calls just bring the window forward; a
// keyboard connected later gets its panels through showConnectedPanels.
void MainViewController::viewWillAppear() {
    if (DeviceConnection::connectedKeyboard() && !doneLaunchWillAppear_ &&
        conectDeviceLocation() > 0) {
        initControlPanel();
        const auto keyboard = DeviceConnection::connectedKeyboard();
        mainPanelController_->updateControlPanels(keyboard->keyboardRerirezType,
                                                  keyboard->keyboardSeries);
        restoreSavedTab();
        changePanelSelect();
        checkFirmwareUpdata();
        // Polling starts last, once the panels the loop was given are initialised and the tab is
        // chosen.
        startDevicePolling();
    }
    doneLaunchWillAppear_ = true;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void MainViewController::initControlPanel() {
    panels_.device->initControler();
    panels_.heatmap->initControler();
    panels_.battery->initControler();
    panels_.led->initControler();
    panels_.wireless->initControler();
    panels_.apc->initControler();
    panels_.remap->initControler();
    // Undo, an import and a device reset all come here: the bar and the
    // picture follow the keyboard's settings as they now are.
    views_.keyboardViewController->updateView();
}

void MainViewController::restoreSavedTab() {
    MainPanelController& strip = *mainPanelController_;
    // The order matters: every enable flag is cleared so that no pane of the former group stays
    // live, then the new group is enabled, and movePane comes last because it refreshes the masks
    // after scrolling. For a group the strip lacks, firstIndexOf gives 0 and the strip goes to its
    // first pane.
    const auto showGroup = [&strip](PanelGroup group) {
        for (auto& panel : strip.panels) {
            panel.enable = false;
        }
        strip.enableGroup(group);
        strip.movePane(strip.firstIndexOf(group), false);
    };
    // The stored tab is loaded once, so the whole switch works on one value. Anything other than
    // APC or remap opens the dashboard.
    switch (AppParam::functionTabSelect.load()) {
        case FunctionTab::ApcSetting:
            views_.mainMenu->menuSelect(1);
            showGroup(PanelGroup::APC);
            break;
        case FunctionTab::KeyMapping:
            views_.mainMenu->menuSelect(2);
            showGroup(PanelGroup::REMAP);
            break;
        default:
            views_.mainMenu->menuSelect(0);
            strip.selectPanelGroup(PanelGroup::MyKALVERO, std::nullopt, false);
            break;
    }
}

// ------------------------------------------------------- panel navigation

void MainViewController::clickMenu(int selectIndex) {
    MainPanelController& strip = *mainPanelController_;
    // The same steps as when a saved tab is restored, but with an animated scroll, since the user
    // is watching.
    const auto jumpTo = [&strip](FunctionTab tab, PanelGroup group) {
        AppParam::functionTabSelect = tab;
        for (auto& panel : strip.panels) {
            panel.enable = false;
        }
        strip.enableGroup(group);
        strip.movePane(strip.firstIndexOf(group), true);
    };
    if (selectIndex == 1) {
        jumpTo(FunctionTab::ApcSetting, PanelGroup::APC);
    } else if (selectIndex == 2) {
        jumpTo(FunctionTab::KeyMapping, PanelGroup::REMAP);
    } else {
        AppParam::functionTabSelect = FunctionTab::MyKalvero;
        strip.selectPanelGroup(PanelGroup::MyKALVERO, std::nullopt, true);
    }
    // Sets the stored tab again, this time from the group of the strip's current pane, so the
    // strip has the last word over the clicked entry.
    changePanelSelect();
    // The settings entry shows the dashboard, then opens the settings dialog.
    if (selectIndex == 3) {
        settingsMenu_Click();
    }
}

// Brings the rest of the window in line with the strip after a move. The group is read from the
// current pane rather than passed in, so each caller moves the strip first.
void MainViewController::changePanelSelect() {
    const auto group = mainPanelController_->currentGroup();
    // An empty strip has no group; returning here keeps the stored tab for the keyboard that comes
    // next.
    if (!group) {
        return;
    }
    switch (*group) {
        case PanelGroup::MyKALVERO:
            AppParam::functionTabSelect = FunctionTab::MyKalvero;
            break;
        case PanelGroup::APC:
            AppParam::functionTabSelect = FunctionTab::ApcSetting;
            break;
        case PanelGroup::REMAP:
            AppParam::functionTabSelect = FunctionTab::KeyMapping;
            break;
    }
    // Called for each group, not just for APC, so that leaving the APC tab also switches its
    // controller off.
    panels_.apc->setActiveController(*group == PanelGroup::APC);
    if (*group == PanelGroup::REMAP) {
        // The keyboard view draws the current assignments on the keys.
        views_.keyboardViewController->changeKeyboarMapMode(KeymapMode::Remap);
    }
    views_.keyboardViewController->updateView();
}

void MainViewController::pushBacktPanel() {
    mainPanelController_->moveBackPanel();
    if (const auto group = mainPanelController_->currentGroup()) {
        // The cast relies on the PanelGroup values being equal to the menu indices: dashboard 0,
        // APC 1, remap 2. A new group has to keep the two in step.
        views_.mainMenu->menuSelect(static_cast<int>(*group));
    }
    changePanelSelect();
}

void MainViewController::pushNextPanel() {
    mainPanelController_->moveNextPanel();
    if (const auto group = mainPanelController_->currentGroup()) {
        views_.mainMenu->menuSelect(static_cast<int>(*group));
    }
    changePanelSelect();
}

void MainViewController::windowDidResize() {
    MainWindowBuilder::layout(views_, window_->size());
    // The strip's place depends on the window's width, so the current pane is placed again. It
    // moves without animation to keep up with a window being dragged larger or smaller.
    if (!mainPanelController_->panels.empty()) {
        mainPanelController_->movePane(mainPanelController_->currentPanelIndex, false);
    }
    if (maskView_) {
        // The mask takes no part in the layout call above, so its size has to follow by hand.
        maskView_->setGeometry(views_.mainView->rect());
    }
}

// ------------------------------------------------------------------ masks

void MainViewController::setDialogMask(bool enableMask) {
    if (!enableMask) {
        removeMaskView();
        return;
    }
    // One mask serves repeated calls: a second call with true only places and raises the existing
    // one. There is no count of users, so a single removal takes it away however often it was
    // requested.
    if (!maskView_) {
        maskView_ = platform::makeChild<MaskView>(views_.mainView, views_.mainView->rect(),
                                                  roundCorner::all, false);
        maskView_->cornerRadius = 10;
        maskView_->layer().cornerRadius = 10;
        maskView_->backgroundColor = platform::Color{0.2, 0.2, 0.2, 0.5};
        maskView_->layer().backgroundColor = platform::toQColor(maskView_->backgroundColor);
    }
    // The mask moves up beside the main view so that it lies over it, and therefore takes the main
    // view's geometry in their common parent instead of its rect. Qt hides a widget when its
    // parent changes, which is why show() has to follow.
    maskView_->setParent(views_.baseWindowView);
    maskView_->setGeometry(views_.mainView->geometry());
    maskView_->show();
    maskView_->raise();
}

bool MainViewController::hasMaskView() const {
    return !maskView_.isNull();
}

void MainViewController::removeMaskView() {
    if (maskView_) {
        maskView_->hide();
        maskView_->setParent(nullptr);
        // The local owner deletes the mask at the end of this scope, not later from the event
        // loop. The guarded pointer then clears itself, so hasMaskView is false on return, a
        // second removal does nothing and the next setDialogMask builds a new mask.
        const std::unique_ptr<MaskView> removed(maskView_.data());
    }
}

void MainViewController::setPopoverMask(bool enableMask) {
    if (!enableMask) {
        if (popoverMaskView_) {
            popoverMaskView_->removeFromSuperview();
        }
        return;
    }
    if (!popoverMaskView_) {
        popoverMaskView_ = platform::makeChild<PopoverMaskView>(
            views_.mainView, views_.mainView->rect(), roundCorner::all, false);
        // The mask is not meant to be seen: it lies over the main view to catch clicks beside an
        // open menu, which come back through the delegate as mouseDownPopoverMaskView.
        popoverMaskView_->layer().backgroundColor = Qt::transparent;
        popoverMaskView_->delegate = this;
    }
    popoverMaskView_->setParent(views_.baseWindowView);
    popoverMaskView_->setGeometry(views_.mainView->geometry());
    popoverMaskView_->show();
    popoverMaskView_->raise();
}

PopoverMaskView* MainViewController::popoverMaskView() const {
    return popoverMaskView_.data();
}

void MainViewController::mouseDownPopoverMaskView(QWidget*) {
    // The menu may be gone already. The mask is taken off in either case, as it would otherwise go
    // on catching the clicks meant for the window.
    if (TabMenuView* menu = otherMenuView()) {
        menu->closeAllPopover();
    }
    setPopoverMask(false);
}

// ------------------------------------------------------ settings changed

void MainViewController::setKeyboardSettingsChanged(bool fChenge) {
    AppParam::keyboardSettingsChanged = fChenge;
    updateKeyboardSettingsChanged();
}

void MainViewController::updateKeyboardSettingsChanged() {
    const bool changed = AppParam::keyboardSettingsChanged;
    // The send button's state serves as the memory of what is shown. When a second change arrives
    // with the button already enabled, nothing is redone. This works only while both buttons are
    // switched together, as here and in disableSendAndUndo.
    if (views_.sendButton->isEnabled() == changed) {
        return;
    }
    views_.resetButton->setEnabled(changed);
    views_.sendButton->setEnabled(changed);
    setToolTip(views_.resetButton, changed, "MainDiscardChanges");
    setToolTip(views_.sendButton, changed, "MainSaveChanges");
    // Tab goes from the close button to send while that is enabled, otherwise straight to the more
    // button. The cast gives both arms of the conditional one common type.
    QWidget::setTabOrder(views_.closeButton,
                         changed ? static_cast<QWidget*>(views_.sendButton) : views_.moreButton);
}

// Changes the buttons alone: the unsent-changes flag and the tab order stay as they are, so the
// next updateKeyboardSettingsChanged can enable the buttons again.
void MainViewController::disableSendAndUndo() {
    for (ZTIconButton* button : {views_.resetButton, views_.sendButton}) {
        button->setEnabled(false);
        setToolTip(button, false, "");
    }
}

void MainViewController::setHeaderButtonsForConnection() {
    disableSendAndUndo();
    views_.moreButton->setEnabled(true);
    setToolTip(views_.moreButton, true, "MainOther");
}

// ---------------------------------------------------------------- polling

void MainViewController::stopDevicePolling() {
    polling_->stopDevicePolling();
}

void MainViewController::startDevicePolling() {
    polling_->startDevicePolling();
}

// -------------------------------------------------------------- the window

void MainViewController::setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) {
    // The box may still be held here after it has closed, so users of it test its window() as well
    // as the pointer.
    dialogMessageBox_ = std::move(box);
}

std::shared_ptr<DialogMessageBox> MainViewController::dialogMessageBox() const {
    return dialogMessageBox_;
}

std::optional<platform::Rect> MainViewController::baseWindowFrame() const {
    if (!window_->isVisible()) {
        return std::nullopt;
    }
    return platform::fromQRectF(platform::Placement::frame(*window_));
}

QWidget* MainViewController::baseWindow() const {
    return window_.get();
}

void MainViewController::toggleFullScreen() {
    if (window_->isFullScreen()) {
        window_->showNormal();
    } else {
        window_->showFullScreen();
    }
}

QLabel* MainViewController::labelDeviceName() const {
    return views_.labelDeviceName;
}

QLabel* MainViewController::connectionTypeImage() const {
    return views_.connectionTypeImage;
}

// ---------------------------------------------------------------- closing

bool MainViewController::windowClosing(bool force) {
    // Returning false refuses the close, which only the unforced way can do. A forced close tells
    // the user that the keyboard is lost and goes on to the clean-up whatever the answer.
    if (!force) {
        // A quit on a signal has ended the dialogs and drops unsent changes
        // as "OK" does, without asking.
        const bool asks = !platform::QuitSignals::isQuitting();
        // Takes the different dialog pointer types alike; an empty pointer and a dialog without a
        // window both count as closed.
        const auto isOpen = [](const auto& dialog) {
            return dialog && dialog->window() != nullptr;
        };
        if (asks &&
            (isOpen(dialogMessageBox_) || isOpen(dialogProfile()) || isOpen(dialogEditText))) {
            return false;
        }
        if (AppParam::device()->isEnable() && AppParam::keyboardSettingsChanged) {
            // Only the answer 1 lets the close go on. When no question is allowed, the
            // short-circuit skips the box and the changes are dropped.
            if (asks && AppUtil::messageBox("ApplicationExitCheck", "OK", "Cancel") != 1) {
                return false;
            }
            // The label can show a new name that was never sent. As the changes are being dropped,
            // the saved name is announced in its place while the device is still open.
            if (views_.labelDeviceName->text().toStdString() != AppParam::savedDeviceName) {
                connection_->announceDeviceName(AppParam::savedDeviceName);
            }
        }
    } else {
        for (ZTIconButton* button : views_.headerButtons()) {
            button->isRerirez = true;
        }
        views_.scrollLeftButton->isRerirez = true;
        views_.scrollRightButton->isRerirez = true;
        for (ZTSettingButton* entry : views_.mainMenu->menu) {
            if (auto* cell = entry->cellAs<ZTSettingButtonCell>()) {
                cell->isRerirez = true;
            }
        }
        // messageBox returns once it is answered, so the mask covers the window for exactly as
        // long as the message is up.
        setDialogMask(true);
        AppUtil::messageBox("MsgLostRerirezionToDevice", "OK", "");
        removeMaskView();
    }
    // A pass under way would make the end command a skipped, nested request.
    stopDevicePolling();
    if (keyEnum()) {
        AppParam::device()->close(true);
    }
    AppUtil::removeDeviceInfoFile();
    // The frame kept so far is passed in along with the window, and the result replaces it. This
    // has to come before the profile is saved, or the file would hold the old placement.
    AppParam::windowPlacement.normalPosition =
        platform::fromQRectF(platform::Placement::frameToKeep(
            *window_, platform::toQRectF(AppParam::windowPlacement.normalPosition)));
    ApplicationQ3Profile().save();
    return true;
}

// ------------------------------------------------------------ the connection

void MainViewController::initKeyboardEnum() {
    // From here to dialogFwCheck the methods only pass on to the connection, which owns the device
    // state; nothing is cached in this class.
    connection_->initKeyboardEnum();
}

void MainViewController::updateDevicePathList() {
    connection_->updateDevicePathList();
}

bool MainViewController::isInValidateFirmVersion(
    const DeviceEnumerator::DeviceEnumEntry& entry) const {
    return connection_->isInValidateFirmVersion(entry);
}

void MainViewController::keyboardListChanged(bool autoDetect) {
    connection_->keyboardListChanged(autoDetect);
}

void MainViewController::PlugInKeyboard() {
    connection_->PlugInKeyboard();
}

void MainViewController::PlugOffKeyboard() {
    connection_->PlugOffKeyboard();
}

void MainViewController::setRerirezedDeviceError(std::int64_t location) {
    connection_->setRerirezedDeviceError(location);
}

void MainViewController::plugInOffKeyboard() {
    connection_->plugInOffKeyboard();
}

void MainViewController::appFourceTerminate() {
    connection_->appFourceTerminate();
}

void MainViewController::rerirezDevice(int index, bool deviceChange) {
    connection_->rerirezDevice(index, deviceChange);
}

void MainViewController::rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                                               const KeyboardProfile& keyProfile) {
    connection_->rerirezKeyboardDevice(entry, keyProfile);
}

void MainViewController::disconnectDevice(bool reflectUi) {
    connection_->disconnectDevice(reflectUi);
}

AppError MainViewController::onSaveTheKeyboard() {
    return connection_->onSaveTheKeyboard();
}

void MainViewController::checkFirmwareUpdata() {
    connection_->checkFirmwareUpdata();
}

void MainViewController::showFirmwareCheckDialog() {
    connection_->showFirmwareCheckDialog();
}

// Above 0 while a keyboard is connected, which is how viewWillAppear and setApcMenuEnabled read
// it.
std::int64_t MainViewController::conectDeviceLocation() const {
    return connection_->conectDeviceLocation();
}

const MainViewController::EntryList& MainViewController::deviceList() const {
    return connection_->deviceList();
}

const MainViewController::EntryList& MainViewController::planeDeviceList() const {
    return connection_->planeDeviceList();
}

// The pointer can be empty, so windowClosing and the menu watch's count test it before use.
const std::shared_ptr<DeviceEnumerator>& MainViewController::keyEnum() const {
    return connection_->keyEnum();
}

bool MainViewController::doneShowFirmwareUpdateMassage() const {
    return connection_->doneShowFirmwareUpdateMassage();
}

const std::shared_ptr<ThemedDialog>& MainViewController::dialogFwCheck() const {
    return connection_->dialogFwCheck();
}

// ------------------------------------------- what the connection shows here

void MainViewController::showMinimizedWindow(bool activate) {
    // A window that is not minimised is left alone, even when `activate` is true.
    if (!window_->isMinimized()) {
        return;
    }
    window_->showNormal();
    if (activate) {
        window_->raise();
        window_->activateWindow();
    }
}

void MainViewController::dismissMessageBox() {
    // The local shared pointer keeps the box alive while its button handler runs, even if that
    // handler leads to another box being set.
    if (const auto box = dialogMessageBox(); box && box->window() != nullptr) {
        // A box whose cancel button is hidden can only be answered with OK. With a choice on
        // offer, the dismissal counts as Cancel, so a question is not agreed to on the user's
        // behalf.
        if (box->cancelButton->isHidden()) {
            box->pushOK();
        } else {
            box->pushCancel();
        }
    }
}

void MainViewController::closeTextEntry() {
    if (dialogEditText && dialogEditText->window() != nullptr) {
        dialogEditText->closeWindow();
    }
}

void MainViewController::closePopovers() {
    if (otherMenuView()) {
        otherMenuView()->closeAllPopover();
    }
    setPopoverMask(false);
}

void MainViewController::endProgram() {
    views_.keyboardViewController->hide();
    // The result is not needed, because a forced close cannot be refused. The user has answered
    // the message and the settings are saved before the program is told to end.
    windowClosing(true);
    appDelegate_.terminate();
}

bool MainViewController::hasEnded() const {
    return appDelegate_.hasEnded();
}

void MainViewController::showConnectedPanels(Q3_KeyboardRerirezType rerirezType,
                                             Q3_KeyboardSeries series) {
    // The same order as at launch, without the firmware check and the start of polling. The strip
    // is rebuilt before the saved tab is restored, since restoring works on the new panes and
    // their flags.
    initControlPanel();
    mainPanelController_->updateControlPanels(rerirezType, series);
    restoreSavedTab();
    changePanelSelect();
}

void MainViewController::showKeyboardPicture(KeyboardEntryQ3& keyboard) {
    views_.keyboardErrorView->hide();
    KeyboardView& picture = *views_.keyboardViewController->keyboardView;
    // Comes before the height is read, because the update can give the picture another size.
    views_.keyboardViewController->updateView();
    // The definition was read before the keyboard told its series and
    // colours, so its keys were flipped into the picture's previous height;
    // they move by the difference into this keyboard's body picture.
    const double shift = picture.height() - AppParam::mainFrame.size.height;
    // With the keys flipped for a height of 300 and a picture now 320 high, the shift is 20 and
    // each key rectangle moves up by 20. The new frame is then stored, so another call for the
    // same picture finds a shift of 0. Without that store the keys would move again each time.
    if (shift != 0) {
        moveKeysUp(keyboard, shift);
        AppParam::mainFrame = platform::fromQRectF(QRectF(picture.geometry()));
        picture.update();
    }
}

void MainViewController::showKeyboardError() {
    // Sized at each showing, because the keyboard area may have changed since the last one. The
    // origin is 0, 0 as the view fills that area from its corner.
    views_.keyboardErrorView->setGeometry(QRect(QPoint(0, 0), views_.keyboardAreaView->size()));
    views_.keyboardErrorView->show();
    views_.keyboardErrorView->raise();
}

// ------------------------------------------- device watch during pop-up menus

void MainViewController::menuWiiShowNotification() {
    menuWatch_->menuWiiShowNotification();
}

void MainViewController::polingDeviceCheckTimer() {
    menuWatch_->polingDeviceCheckTimer();
}

void MainViewController::menuDidHideNotification() {
    menuWatch_->menuDidHideNotification();
}

const std::optional<std::size_t>& MainViewController::showMenuDeviceListCount() const {
    return menuWatch_->showMenuDeviceListCount();
}

QTimer* MainViewController::pollingTimer() const {
    return menuWatch_->pollingTimer();
}

// ---------------------------------------------------------- send and undo

void MainViewController::pushSendButton() {
    if (!AppParam::device()->isEnable() || !AppParam::keyboardSettingsChanged) {
        return;
    }
    // Polling rests during the save so that its requests do not fall between those of the save,
    // and the mask covers the window until the transfer is over.
    polling_->stopDevicePolling();
    setDialogMask(true);
    connection_->onSaveTheKeyboard();
    removeMaskView();
    polling_->startDevicePolling();
}

void MainViewController::pushUndoButton() {
    setDialogMask(true);
    const int response = AppUtil::messageBox("MainYouWantToDiscardChanges", "OK", "MsgCancel");
    removeMaskView();
    // Looked up only after the question is answered: polling is still running while the box is
    // open, and the keyboard can be unplugged in that time.
    const auto keyboard = DeviceConnection::connectedKeyboard();
    if (response == 0 || !keyboard) {
        return;
    }
    polling_->stopDevicePolling();
    // The name is taken before the reload, to tell afterwards whether discarding the changes
    // brought back another one.
    const std::string old = views_.labelDeviceName->text().toStdString();
    // The keyboard drops its changes first and its settings are read back second; reading first
    // would return the values about to be discarded. If the request fails, the reload is skipped
    // and the changes flag stays set, and either failure ends in the branch below.
    AppError result = keyboard->CMD_GeneralRequest(kDiscardRequest);
    if (result == AppError::NoError) {
        setKeyboardSettingsChanged(false);
        result = keyboard->loadDeviceParam();
    }
    if (result != AppError::NoError) {
        // The keyboard no longer answers as it should: the lost-keyboard path,
        // as for a failed send, rather than a quietly closed connection.
        if (AppParam::selectDeviceLocation != 0) {
            // Location 0 means that no device is selected, so there is nothing to report. This
            // method does not restart polling after a failure.
            connection_->setRerirezedDeviceError(AppParam::selectDeviceLocation);
        }
        return;
    }
    // The panels take over the reloaded settings before polling resumes and works with them.
    initControlPanel();
    polling_->startDevicePolling();
    // Announced only when the name differs, so an undo that leaves the name alone sends out
    // nothing.
    if (nowDeviceName != old) {
        connection_->announceDeviceName(nowDeviceName);
    }
}

// ---------------------------------------------------------------- more menu

void MainViewController::buttonMoreClick() {
    // The methods from here on pass to MoreMenu, which owns the pop-up menu and the dialogs opened
    // from it.
    moreMenu_->buttonMoreClick();
}

void MainViewController::createButtomMenu() {
    moreMenu_->createButtomMenu();
}

std::shared_ptr<TabMenuView> MainViewController::createAccessoryMenu(ButtonNo buttonNo,
                                                                     TabMenuView* parentMenu) {
    return moreMenu_->createAccessoryMenu(buttonNo, parentMenu);
}

// The sending widget is not used; the chosen function alone decides what happens.
void MainViewController::clickTabMenuItem(QWidget*, FunctionItem function) {
    moreMenu_->clickTabMenuItem(function);
}

void MainViewController::settingsMenu_Click() {
    moreMenu_->settingsMenu_Click();
}

// Null when there is no such menu, so callers test the result before closing popovers through it.
TabMenuView* MainViewController::otherMenuView() const {
    return moreMenu_->otherMenuView();
}

const std::shared_ptr<ThemedDialog>& MainViewController::dialogProfile() const {
    return moreMenu_->dialogProfile();
}

const std::shared_ptr<ThemedDialog>& MainViewController::dialogSettings() const {
    return moreMenu_->dialogSettings();
}

const std::shared_ptr<ThemedDialog>& MainViewController::dialogDeviceReset() const {
    return moreMenu_->dialogDeviceReset();
}

const std::shared_ptr<ThemedDialog>& MainViewController::dialogPrint() const {
    return moreMenu_->dialogPrint();
}

const std::shared_ptr<ThemedDialog>& MainViewController::dialogAccessorySettings() const {
    return moreMenu_->dialogAccessorySettings();
}

}  // namespace kalvero::q3
