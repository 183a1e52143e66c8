#include "q3app/MainViewController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <charconv>

#include "CommonSource/Controls/DialogMessageBox.h"
#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/MaskView.h"
#include "CommonSource/Controls/PopoverMaskView.h"
#include "CommonSource/Controls/TabMenuSettingItemView.h"
#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTHeaderBarView.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTImageButton.h"
#include "CommonSource/Controls/ZTMenuPopover.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Controls/ZTSettingButtonCell.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/DeviceLockFirmupdate.h"
#include "CommonSource/Device/InterAppNotification.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/MacKeymapExecutor.h"
#include "CommonSource/Device/MouseEntry.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/core/QuitSignals.h"
#include "platform/core/WindowPlacementRule.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ui/FrontWindow.h"
#include "platform/ui/MenuTrackingWatch.h"
#include "platform/ui/OtherWindows.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/QtGeometry.h"
#include "platform/ui/UrlOpener.h"
#include "q3app/AppDelegate.h"
#include "q3app/FunctionPanel/PanelRemapController.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "q3app/MainDialogFactory.h"
#include "q3app/MainPanelController.h"
#include "q3app/MainWindow.h"
#include "q3app/MainWindowMetrics.h"

namespace kalvero::q3 {

namespace {

// General request that makes the keyboard drop its unstored changes.
constexpr int kDiscardRequest = 2;
// The pop-up menus are this much wider than the more button.
constexpr int kMenuExtraWidth = 150;
constexpr double kMoreMenuDelay = 0.1;
// Waits of the connection, in seconds of the scaled clock.
constexpr double kMemoryMapRetryWait = 3.0;
constexpr int kMemoryMapAttempts = 10;
constexpr double kAutoDetectWait = 1.5;
constexpr double kFirmwareNoticeDelay = 0.5;
constexpr double kMenuWatchInterval = 0.1;
constexpr double kPollingStopLimit = 10.0;
constexpr double kPollingStopStep = 0.01;

// A timer's interval for a wait of `seconds` on the scaled clock.
std::chrono::milliseconds realMilliseconds(double seconds) {
    return std::max(
        std::chrono::milliseconds(1),
        std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::toReal(seconds)));
}

// "DeviceLocation" when its whole text is a signed 64-bit decimal number.
std::optional<std::int64_t> locationOf(const platform::UserInfo& info) {
    const auto it = info.find("DeviceLocation");
    if (it == info.end() || it->second.empty()) {
        return std::nullopt;
    }
    const std::string& text = it->second;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::shared_ptr<KeyboardEntryQ3> connectedKeyboard() {
    return std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
}

void setImage(ThemedButton* button, const char* name) {
    if (const auto image = AppUtil::getImageLightOrDark(name)) {
        button->setImage(*image);
    }
}

void setToolTip(ZTIconButton* button, bool display, const std::string& key) {
    button->toolTipDisplay = display;
    button->toolTipString = display ? Theme::localized(key) : QString();
}

// Moves every key rectangle of the y-up key geometry by `shift` points.
void moveKeysUp(KeyboardEntryQ3& keyboard, double shift) {
    const auto move = [shift](platform::Rect& r) { r.origin.y += shift; };
    for (KeytopEntryQ3& key : keyboard.keytopList) {
        std::for_each(key.keytop.begin(), key.keytop.end(), move);
        std::for_each(key.frame.begin(), key.frame.end(), move);
        move(key.ledFrame);
    }
}

}  // namespace

MainViewController::MainViewController(AppDelegate& appDelegate)
    : appDelegate_(appDelegate), window_(std::make_unique<MainWindow>()) {
    views_ = MainWindowBuilder::build(*window_);
    mainPanelController_ = std::make_unique<MainPanelController>(
        *views_.strip, views_.panes, *window_, MainWindowMetrics::kMinimumSize);
    AppParam::mainController = this;
    AppParam::applicationType = ApplicationType::Q3;
    menuWatch_ = std::make_unique<platform::MenuTrackingWatch>(
        [this] { menuWiiShowNotification(); }, [this] { menuDidHideNotification(); });
    window_->onCloseRequest = [this] { appDelegate_.terminate(); };
    window_->onResize = [this] { windowDidResize(); };
    mainPanelController_->awakeFromNib();
    panels_ = FunctionPanelFactory::make(views_.panes, views_.keyboardViewController->keyboardView);
    connectRemapPanel();
    polling_ = std::make_unique<DevicePollingLoop>(*this, *this, panels_);
    observeHub(InterAppNotification::kAppLaunch, &MainViewController::launchNotification);
    observeHub(InterAppNotification::kChangeSettingQ3,
               &MainViewController::changeSettingNotification);
    observeHub(InterAppNotification::kFirmupdateCompleted,
               &MainViewController::firmUpCompletedNotification);
}

void MainViewController::connectRemapPanel() {
    // The remap panel and the keyboard picture tell each other of changes:
    // a code dropped on a key rechecks the panel's edit buttons, and a list
    // change redraws the keys' assignments.
    KeyboardViewController& picture = *views_.keyboardViewController;
    picture.panelRemapCheckKeyMapFunction = [this] { panels_.remap->Check_KeyMapFunction(); };
    if (auto* remap = dynamic_cast<PanelRemapController*>(panels_.remap.get())) {
        remap->updateKeyboardView = [&picture] { picture.updateView(); };
    }
}

MainViewController::~MainViewController() {
    polling_.reset();
    for (const auto id : hubObservers_) {
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(id);
    }
    if (keyEnum_) {
        keyEnum_->plugInDeviceCallback = nullptr;
        keyEnum_->plugOffDeviceCallback = nullptr;
        keyEnum_->endPolling();
    }
    IMainViewController* self = this;
    AppParam::mainController.compare_exchange_strong(self, nullptr);
}

// ------------------------------------------------------------------ set-up

void MainViewController::viewDidLoad() {
    auto& placement = AppParam::windowPlacement.normalPosition;
    if (placement.size.width == 0 || placement.size.height == 0) {
        placement = platform::fromQRectF(platform::Placement::frame(*window_));
    }
    // Key rectangles are flipped into the keyboard picture's own height.
    AppParam::mainFrame =
        platform::fromQRectF(QRectF(views_.keyboardViewController->keyboardView->geometry()));
    dressWindow();
    dressHeader();
    dressMenu();
    windowSourceInitialized();
    observeHub(InterAppNotification::kRequestDeviceInfo,
               &MainViewController::getDeviceInfoNotification);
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
        if (const auto image = AppUtil::getImageLightOrDark(name)) {
            scroll->setImage(*image);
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
                     [this] { window_->showMinimized(); });
}

void MainViewController::dressHeader() {
    if (const auto title = AppUtil::getImageLightOrDark("app-name@2x.png")) {
        views_.appMainTitle->setPixmap(QPixmap::fromImage(*title));
    }
    ZTHeaderBarView& header = *views_.mainHeaderView;
    header.layer().cornerRadius = header.cornerRadius;
    header.layer().maskedCorners = Layer::kMinXMinYCorner | Layer::kMaxXMinYCorner;
    header.baseWindow = window_.get();
    header.minButton = views_.minButton;
    header.maxButton = views_.maxButton;
    setHeaderButtonsForConnection();
}

void MainViewController::dressMenu() {
    MainMenuViewController& menu = *views_.mainMenu;
    menu.mainMenuView->layer().cornerRadius = 15;
    menu.mainMenuView->layer().maskedCorners = Layer::kMaxXMinYCorner;
    menu.delegate = this;
    if (auto picture = AppUtil::getUserImage()) {
        menu.userImage->setPixmap(QPixmap::fromImage(*picture));
    } else if (auto placeholder = AppUtil::getImageLightOrDark("user-photo-copy@2x.png")) {
        menu.userImage->setPixmap(QPixmap::fromImage(*placeholder));
    }
    menu.labelUserName->setText(QString::fromStdString(AppParam::userName));
    menu.labelUserName->toolTipDisplay = true;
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

void MainViewController::setApcMenuEnabled() {
    const auto keyboard = connectedKeyboard();
    const bool disabled = keyboard && conectDeviceLocation_ >= 1 && !keyboard->keyboardApcSupport;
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
    if (QGuiApplication::primaryScreen() == nullptr) {
        return;
    }
    auto& stored = AppParam::windowPlacement.normalPosition;
    stored = platform::WindowPlacementRule::clamp(
        stored, platform::fromQRectF(platform::Placement::visibleFrame(window_.get())));
    const QRectF frame = platform::toQRectF(stored);
    window_->resize(frame.size().toSize().expandedTo(window_->minimumSize()));
    platform::Placement::setOrigin(*window_, frame.topLeft());
    window_->update();
}

void MainViewController::viewWillAppear() {
    if (connectedKeyboard() && !doneLaunchWillAppear_ && conectDeviceLocation_ > 0) {
        initControlPanel();
        const auto keyboard = connectedKeyboard();
        mainPanelController_->updateControlPanels(keyboard->keyboardRerirezType,
                                                  keyboard->keyboardSeries);
        restoreSavedTab();
        changePanelSelect();
        checkFirmwareUpdata();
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
    const auto showGroup = [&strip](PanelGroup group) {
        for (auto& panel : strip.panels) {
            panel.enable = false;
        }
        strip.enableGroup(group);
        strip.movePane(strip.firstIndexOf(group), false);
    };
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
    changePanelSelect();
    // The settings entry shows the dashboard, then opens the settings dialog.
    if (selectIndex == 3) {
        settingsMenu_Click();
    }
}

void MainViewController::changePanelSelect() {
    const auto group = mainPanelController_->currentGroup();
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
    if (!mainPanelController_->panels.empty()) {
        mainPanelController_->movePane(mainPanelController_->currentPanelIndex, false);
    }
    if (maskView_) {
        maskView_->setGeometry(views_.mainView->rect());
    }
}

// ------------------------------------------------------------------ masks

void MainViewController::setDialogMask(bool enableMask) {
    if (!enableMask) {
        removeMaskView();
        return;
    }
    if (!maskView_) {
        maskView_ = platform::makeChild<MaskView>(views_.mainView, views_.mainView->rect(),
                                                  roundCorner::all, false);
        maskView_->cornerRadius = 10;
        maskView_->layer().cornerRadius = 10;
        maskView_->backgroundColor = platform::Color{0.2, 0.2, 0.2, 0.5};
        maskView_->layer().backgroundColor = platform::toQColor(maskView_->backgroundColor);
    }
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
        popoverMaskView_->layer().backgroundColor = Qt::transparent;
        popoverMaskView_->delegate = this;
    }
    popoverMaskView_->setParent(views_.baseWindowView);
    popoverMaskView_->setGeometry(views_.mainView->geometry());
    popoverMaskView_->show();
    popoverMaskView_->raise();
}

void MainViewController::mouseDownPopoverMaskView(QWidget*) {
    if (otherMenuView_) {
        otherMenuView_->closeAllPopover();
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
    if (views_.sendButton->isEnabled() == changed) {
        return;
    }
    views_.resetButton->setEnabled(changed);
    views_.sendButton->setEnabled(changed);
    setToolTip(views_.resetButton, changed, "MainDiscardChanges");
    setToolTip(views_.sendButton, changed, "MainSaveChanges");
    QWidget::setTabOrder(views_.closeButton,
                         changed ? static_cast<QWidget*>(views_.sendButton) : views_.moreButton);
}

void MainViewController::setHeaderButtonsForConnection() {
    for (ZTIconButton* button : {views_.resetButton, views_.sendButton}) {
        button->setEnabled(false);
        setToolTip(button, false, "");
    }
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

void MainViewController::toggleFullScreen() {
    if (window_->isFullScreen()) {
        window_->showNormal();
    } else {
        window_->showFullScreen();
    }
    const bool full = window_->isFullScreen();
    views_.minButton->setEnabled(!full);
    setImage(views_.maxButton, full ? "icon-minimize@2x.png" : "icon-minimize-maximize@2x.png");
}

QLabel* MainViewController::labelDeviceName() const {
    return views_.labelDeviceName;
}

QLabel* MainViewController::connectionTypeImage() const {
    return views_.connectionTypeImage;
}

// ------------------------------------------------------------ device list

void MainViewController::initKeyboardEnum() {
    AppUtil::removeDeviceInfoFile();
    keyEnum_ = std::make_shared<DeviceEnumerator>();
    keyEnum_->usagePage = 0xFF00;
    keyEnum_->enumDeviceProfile(false);
    updateDevicePathList();
    keyEnum_->startPolling();

    int index = indexOfLocation(deviceList_, AppParam::selectDeviceLocation);
    if (index < 0) {
        index = deviceList_.empty() ? -1 : 0;
    }
    if (!deviceList_.empty() && !deviceList_[static_cast<std::size_t>(index)]->profile) {
        const auto withProfile = std::find_if(deviceList_.begin(), deviceList_.end(),
                                              [](const auto& entry) { return entry->profile; });
        if (withProfile != deviceList_.end()) {
            index = static_cast<int>(withProfile - deviceList_.begin());
        }
    }
    rerirezDevice(index, false);
    // The callbacks carry no context: they reach the window through the store.
    keyEnum_->plugInDeviceCallback = [] {
        if (IMainViewController* main = AppParam::mainController.load()) {
            main->PlugInKeyboard();
        }
    };
    keyEnum_->plugOffDeviceCallback = [] {
        if (IMainViewController* main = AppParam::mainController.load()) {
            main->PlugOffKeyboard();
        }
    };
}

int MainViewController::indexOfLocation(const EntryList& list, std::int64_t location) const {
    const auto it = std::find_if(list.begin(), list.end(), [location](const auto& entry) {
        return entry->deviceLocation == location;
    });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void MainViewController::updateDevicePathList() {
    if (!keyEnum_) {
        return;
    }
    EntryList present = keyEnum_->GetDevicePathList({EnumDeviceType::KeyboardQ3});
    EntryList kept;
    for (const auto& entry : present) {
        if (entry->isEnable && !DeviceLockFirmupdate(entry->deviceLocation).isLock()) {
            kept.push_back(entry);
        }
    }
    planeDeviceList_ = keyEnum_->syncDeviceList(kept, planeDeviceList_);
    deviceList_.clear();
    for (const auto& entry : planeDeviceList_) {
        if (!isInValidateFirmVersion(*entry)) {
            deviceList_.push_back(entry);
        }
    }
}

bool MainViewController::isInValidateFirmVersion(
    const DeviceEnumerator::DeviceEnumEntry& entry) const {
    if (!entry.isEnable || !entry.profile) {
        return true;
    }
    KeyboardEntryQ3 probe;
    if (probe.loadProfile(entry.profile->profilePath) != AppError::NoError) {
        return true;
    }
    IDeviceEntry::Text model;
    IDeviceEntry::Text firmware;
    IDeviceEntry::Text firmwareCompare;
    if (probe.kkGetKeyBoardInfo(entry.deviceLocation, model, firmware, firmwareCompare) !=
            AppError::NoError ||
        !firmware || firmware->empty()) {
        return true;
    }
    return firmware->rfind("B0", 0) == 0;
}

void MainViewController::keyboardListChanged(bool autoDetect) {
    const std::int64_t connected = conectDeviceLocation_;
    const int remembered = indexOfLocation(deviceList_, AppParam::selectDeviceLocation);
    updateDevicePathList();
    int choice = indexOfLocation(deviceList_, AppParam::selectDeviceLocation);
    if (choice < 0 && autoDetect && !deviceList_.empty()) {
        platform::Clock::sleep(kAutoDetectWait);
        const int last = static_cast<int>(deviceList_.size()) - 1;
        choice = remembered <= 0 ? 0 : std::min(remembered, last);
    }
    rerirezDevice(choice, false);
    checkFirmwareUpdata();
    if (conectDeviceLocation_ != connected) {
        plugInOffKeyboard();
    }
}

void MainViewController::PlugInKeyboard() {
    if (conectDeviceLocation_ > 0) {
        return;
    }
    whenDeviceIdle([this] { keyboardListChanged(true); });
}

void MainViewController::PlugOffKeyboard() {
    if (window_->isMinimized()) {
        window_->showNormal();
        window_->raise();
        window_->activateWindow();
    }
    if (!keyEnum_) {
        return;
    }
    for (const auto& entry : keyEnum_->GetDevicePathList({EnumDeviceType::KeyboardQ3})) {
        if (entry->deviceLocation == conectDeviceLocation_) {
            return;
        }
    }
    // Only a connected keyboard can be lost; without one the window stays as
    // it is and a later quit still asks about unsent changes and saves.
    if (conectDeviceLocation_ <= 0) {
        return;
    }
    if (dialogMessageBox_ && dialogMessageBox_->window() != nullptr) {
        if (dialogMessageBox_->cancelButton->isHidden()) {
            dialogMessageBox_->pushOK();
        } else {
            dialogMessageBox_->pushCancel();
        }
    }
    QTimer::singleShot(0, this, [this] {
        isAppFourceTerminate = true;
        whenDeviceIdle([this] {
            if (AppParam::selectDeviceLocation != 0) {
                setRerirezedDeviceError(AppParam::selectDeviceLocation);
            }
        });
    });
}

void MainViewController::setRerirezedDeviceError(std::int64_t location) {
    if (indexOfLocation(deviceList_, location) < 0) {
        return;
    }
    const int plane = indexOfLocation(planeDeviceList_, location);
    if (plane >= 0) {
        planeDeviceList_.erase(planeDeviceList_.begin() + plane);
    }
    plugInOffKeyboard();
    disconnectDevice(false);
    appFourceTerminate();
}

void MainViewController::plugInOffKeyboard() {
    if (dialogEditText && dialogEditText->window() != nullptr) {
        dialogEditText->closeWindow();
    }
    if (otherMenuView_) {
        otherMenuView_->closeAllPopover();
    }
    setPopoverMask(false);
    platform::NotificationCenter::defaultCenter().post(
        std::string(AppParam::PLUGINOFF_CLOSE_DIALOG));
}

void MainViewController::appFourceTerminate() {
    stopDevicePolling();
    if (keyEnum_) {
        keyEnum_->plugInDeviceCallback = nullptr;
        keyEnum_->plugOffDeviceCallback = nullptr;
        keyEnum_->endPolling();
    }
    views_.keyboardViewController->hide();
    windowClosing(true);
    appDelegate_.terminate();
}

// ---------------------------------------------------------------- closing

bool MainViewController::windowClosing(bool force) {
    if (!force) {
        // A quit on a signal has ended the dialogs and drops unsent changes
        // as "OK" does, without asking.
        const bool asks = !platform::QuitSignals::isQuitting();
        const auto isOpen = [](const auto& dialog) {
            return dialog && dialog->window() != nullptr;
        };
        if (asks &&
            (isOpen(dialogMessageBox_) || isOpen(dialogProfile_) || isOpen(dialogEditText))) {
            return false;
        }
        if (AppParam::device()->isEnable() && AppParam::keyboardSettingsChanged) {
            if (asks && AppUtil::messageBox("ApplicationExitCheck", "OK", "Cancel") != 1) {
                return false;
            }
            if (views_.labelDeviceName->text().toStdString() != AppParam::savedDeviceName) {
                announceDeviceName(AppParam::savedDeviceName);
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
        setDialogMask(true);
        AppUtil::messageBox("MsgLostRerirezionToDevice", "OK", "");
        removeMaskView();
    }
    // A pass under way would make the end command a skipped, nested request.
    stopDevicePolling();
    if (keyEnum_) {
        AppParam::device()->close(true);
    }
    AppUtil::removeDeviceInfoFile();
    AppParam::windowPlacement.normalPosition =
        platform::fromQRectF(platform::Placement::frame(*window_));
    ApplicationQ3Profile().save();
    return true;
}

void MainViewController::announceDeviceName(const std::string& name) {
    const std::int64_t location = AppParam::selectDeviceLocation;
    platform::DistributedNotificationCenter::defaultCenter().post(
        InterAppNotification::kChangeDeviceName,
        {{"DeviceLocation", std::to_string(location)}, {"DeviceName", name}});
    if (location >= 0 && location <= 0xFFFFFFFFLL) {
        AppUtil::createDeviceInfoFile(static_cast<std::uint32_t>(location), name, nowHardNumber);
    }
}

bool MainViewController::writePendingPages(KeyboardEntryQ3& keyboard) {
    // A page whose write failed earlier still differs from the keyboard's copy;
    // storing the settings without it would drop a change shown on screen.
    for (int page = 0; page < Q3MemoryMap::kRomPages; ++page) {
        if (!keyboard.memoryMap().changedRomPage(page).empty() &&
            keyboard._CMD_WriteWithUpdateROM(page) != AppError::NoError) {
            return false;
        }
    }
    return true;
}

// -------------------------------------------------------------- connection

void MainViewController::rerirezDevice(int index, bool deviceChange) {
    const std::size_t countBefore = deviceList_.size();
    AppError outcome = AppError::UiCancel;
    if (index >= 0 && static_cast<std::size_t>(index) < deviceList_.size()) {
        std::shared_ptr<DeviceEnumerator::DeviceEnumEntry> entry =
            deviceList_[static_cast<std::size_t>(index)];
        outcome = AppError::NoError;
        if (entry->deviceLocation == conectDeviceLocation_) {
            return;
        }
        const bool connectedListed = indexOfLocation(deviceList_, conectDeviceLocation_) >= 0;
        if (AppParam::keyboardSettingsChanged && (connectedListed || !keyEnum_)) {
            if (window_->isMinimized()) {
                window_->showNormal();
            }
            const AppError saved = onSaveTheKeyboard();
            if (saved == AppError::UiCancel) {
                setKeyboardSettingsChanged(false);
                if (deviceChange) {
                    outcome = restoreSavedName();
                }
                if (indexOfLocation(deviceList_, entry->deviceLocation) < 0) {
                    const int connectedAt = indexOfLocation(deviceList_, conectDeviceLocation_);
                    if (connectedAt >= 0) {
                        entry = deviceList_[static_cast<std::size_t>(connectedAt)];
                    }
                }
            } else if (saved != AppError::NoError) {
                return;
            }
        }
        if (!entry->profile) {
            disconnectDevice(true);
            KALVERO_LOG_INFO("keybord profile not found.");
            return;
        }
        if (const auto keyboardProfile =
                std::dynamic_pointer_cast<KeyboardProfile>(entry->profile)) {
            rerirezKeyboardDevice(*entry, *keyboardProfile);
        }
    }
    if (outcome != AppError::NoError && deviceList_.size() == countBefore) {
        disconnectDevice(true);
    }
}

AppError MainViewController::restoreSavedName() {
    AppError result = AppError::NoError;
    if (const auto keyboard = connectedKeyboard()) {
        result =
            keyboard->SetMemoryMapAscii(Q3_MemorySurface::ROM, 40, AppParam::savedDeviceName, 32);
        if (result == AppError::NoError) {
            result = keyboard->_CMD_WriteWithUpdateROM(40);
        }
        if (result != AppError::NoError) {
            KALVERO_LOG_INFO("Error: Q3_GetInfo DeviceName");
        }
    }
    announceDeviceName(AppParam::savedDeviceName);
    return result;
}

AppError MainViewController::onSaveTheKeyboard() {
    int response = 0;
    if (AppParam::device()->deviceType() != DeviceType::Keyboard) {
        response = AppUtil::messageBox("CheckMouseSettingsSave", "Yes", "No");
    } else {
        if (otherMenuView_) {
            otherMenuView_->closeAllPopover();
        }
        setPopoverMask(false);
        response = AppUtil::messageBox("MainYouWantToSaveChanges", "OK", "Cancel");
    }
    if (response != 1) {
        return AppError::UiCancel;
    }
    AppParam::device()->hidWait();
    const auto pending = connectedKeyboard();
    const AppError result = pending && !writePendingPages(*pending)
                                ? AppError::DevceWrite
                                : AppParam::device()->CMD_RegistSetting();
    if (result != AppError::NoError) {
        if (AppParam::selectDeviceLocation != 0) {
            setRerirezedDeviceError(AppParam::selectDeviceLocation);
        }
        return result;
    }
    AppParam::device()->hidWait();
    setKeyboardSettingsChanged(false);
    const auto keyboard = connectedKeyboard();
    if (!keyboard) {
        return AppError::NoError;
    }
    std::string name;
    const AppError read = keyboard->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, false);
    if (read != AppError::NoError) {
        Logger::info("Error: Q3_GetInfo DeviceName", __FILE__, __LINE__, "onSaveTheKeyboard()");
    }
    AppParam::savedDeviceName = name;
    nowDeviceName = name;
    return read;
}

void MainViewController::rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                                               const KeyboardProfile& keyProfile) {
    auto keyboard = std::make_shared<KeyboardEntryQ3>();
    if (keyboard->loadProfile(keyProfile.profilePath) != AppError::NoError) {
        return;
    }
    const AppError opened = keyboard->open(entry.deviceLocation);
    if (opened == AppError::AbortFirmwareUpdate) {
        AppUtil::messageBox("RetryFirmwareUpdate", "OK", "");
    } else if (opened != AppError::NoError) {
        KALVERO_LOG_INFO("keyboard open error.");
        setRerirezedDeviceError(entry.deviceLocation);
        return;
    }
    if (keyboard->firmwareSupport_findDeviceOnly) {
        disconnectDevice(true);
        return;
    }
    keyboard->setProductID(entry.productID);
    keyboard->setVendorID(entry.vendorID);
    disconnectDevice(false);

    AppParam::setDevice(keyboard);
    AppParam::selectDeviceLocation = entry.deviceLocation;
    conectDeviceLocation_ = entry.deviceLocation;
    AppParam::selectDeviceType = DeviceType::Keyboard;
    AppParam::functionApcSettingSelect = FunctionItem::None;
    AppParam::functionLedSettingSelect = FunctionItem::None;
    AppParam::keyDrawMode = KeyDrawFrom::None;
    AppParam::appCropMode = CropMode::None;
    AppParam::appKeyAnimation = KeyAnimation::None;
    const Q3_KeyboardSeries series = keyboard->keyboardSeries;
    AppParam::KeyboardTopPanelCustomSupport =
        series == Q3_KeyboardSeries::Q3 || series == Q3_KeyboardSeries::None;
    AppParam::keymapMultiPage = series != Q3_KeyboardSeries::Q3S;
    setApcMenuEnabled();
    setHeaderButtonsForConnection();

    if (!readMemoryMap(keyboard) || appDelegate_.hasEnded()) {
        return;
    }
    std::string name;
    std::string hardNumber;
    if (keyboard->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, false) != AppError::NoError &&
        AppParam::selectDeviceLocation != 0) {
        setRerirezedDeviceError(AppParam::selectDeviceLocation);
        if (appDelegate_.hasEnded()) {
            return;
        }
    }
    AppParam::savedDeviceName = name;
    if (keyboard->Q3_GetInfo(Q3_FirmwareInfo::HardNumber, hardNumber, false) != AppError::NoError &&
        AppParam::selectDeviceLocation != 0) {
        setRerirezedDeviceError(AppParam::selectDeviceLocation);
        if (appDelegate_.hasEnded()) {
            return;
        }
    }
    nowHardNumber = hardNumber;
    AppUtil::createDeviceInfoFile(static_cast<std::uint32_t>(entry.deviceLocation), name,
                                  hardNumber);
    showKeyboardView(*keyboard);
    doneShowFirmwareUpdateMassage_ = false;
    if (!doneLaunchWillAppear_) {
        return;
    }
    initControlPanel();
    mainPanelController_->updateControlPanels(keyboard->keyboardRerirezType, series);
    restoreSavedTab();
    changePanelSelect();
    startDevicePolling();
}

bool MainViewController::readMemoryMap(const std::shared_ptr<KeyboardEntryQ3>& keyboard) {
    for (int attempt = 0; attempt < kMemoryMapAttempts; ++attempt) {
        if (keyboard->loadDeviceParam() == AppError::NoError) {
            return true;
        }
        platform::Clock::sleep(kMemoryMapRetryWait);
    }
    if (AppParam::selectDeviceLocation != 0) {
        setRerirezedDeviceError(AppParam::selectDeviceLocation);
    }
    // When the program goes on, the rest of the connection still runs.
    return true;
}

void MainViewController::disconnectDevice(bool reflectUi) {
    stopDevicePolling();
    AppUtil::removeDeviceInfoFile();
    const std::shared_ptr<IDeviceEntry> closed = AppParam::device();
    closed->close(AppUtil::isRerirezedDevice(conectDeviceLocation_));
    conectDeviceLocation_ = 0;
    if (const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(closed)) {
        if (auto record = keyboard->mDevice()) {
            record->disconnected = 1;
            keyboard->setMDevice(record);
        }
    }
    if (AppParam::selectDeviceType == DeviceType::Mouse) {
        AppParam::setDevice(std::make_shared<MouseEntry>());
    } else {
        AppParam::setDevice(nullptr);
    }
    AppParam::keyboardSettingsChanged = false;
    if (!reflectUi) {
        return;
    }
    showKeyboardErrorView();
    for (ZTIconButton* button : {views_.resetButton, views_.sendButton}) {
        button->setEnabled(false);
        setToolTip(button, false, "");
    }
    if (AppParam::device()->deviceType() == DeviceType::Keyboard) {
        AppParam::functionApcSettingSelect = FunctionItem::None;
        AppParam::functionLedSettingSelect = FunctionItem::None;
        AppParam::functionTabSelect = FunctionTab::OtherSetting;
    }
    updateKeyboardSettingsChanged();
}

void MainViewController::showKeyboardView(KeyboardEntryQ3& keyboard) {
    views_.keyboardErrorView->hide();
    KeyboardView& picture = *views_.keyboardViewController->keyboardView;
    views_.keyboardViewController->updateView();
    // The definition was read before the keyboard told its series and
    // colours, so its keys were flipped into the picture's previous height;
    // they move by the difference into this keyboard's body picture.
    const double shift = picture.height() - AppParam::mainFrame.size.height;
    if (shift != 0) {
        moveKeysUp(keyboard, shift);
        AppParam::mainFrame = platform::fromQRectF(QRectF(picture.geometry()));
        picture.update();
    }
}

void MainViewController::showKeyboardErrorView() {
    views_.keyboardErrorView->setGeometry(QRect(QPoint(0, 0), views_.keyboardAreaView->size()));
    views_.keyboardErrorView->show();
    views_.keyboardErrorView->raise();
}

void MainViewController::checkFirmwareUpdata() {
    const auto keyboard = connectedKeyboard();
    if (!keyboard || doneShowFirmwareUpdateMassage_ || conectDeviceLocation_ < 1 ||
        keyboard->keyboardRerirezType != Q3_KeyboardRerirezType::Hybrid) {
        return;
    }
    stopDevicePolling();
    std::vector<std::uint8_t> support;
    keyboard->Q3_GetSupportedFunctionInfo(support);
    if (support.empty() || (support.front() & 0x01) == 0) {
        QTimer::singleShot(realMilliseconds(kFirmwareNoticeDelay), this,
                           [this] { showFirmwareCheckDialog(); });
        doneShowFirmwareUpdateMassage_ = true;
    }
    startDevicePolling();
}

void MainViewController::showFirmwareCheckDialog() {
    dialogFwCheck_ = MainDialogFactory::make(MainDialog::FirmwareCheck);
    setDialogMask(true);
    dialogFwCheck_->runModal();
    removeMaskView();
    dialogFwCheck_->closeWindow();
}

// ------------------------------------------- device watch during pop-up menus

void MainViewController::menuWiiShowNotification() {
    if (!keyEnum_) {
        return;
    }
    showMenuDeviceListCount_ = keyEnum_->GetDevicePathList({EnumDeviceType::KeyboardQ3}).size();
    pollingTimer_ = std::make_unique<QTimer>();
    QObject::connect(pollingTimer_.get(), &QTimer::timeout, this,
                     [this] { polingDeviceCheckTimer(); });
    pollingTimer_->start(realMilliseconds(kMenuWatchInterval));
}

void MainViewController::polingDeviceCheckTimer() {
    if (!showMenuDeviceListCount_ || !keyEnum_) {
        return;
    }
    const std::size_t count = keyEnum_->GetDevicePathList({EnumDeviceType::KeyboardQ3}).size();
    if (count == *showMenuDeviceListCount_) {
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    menuDidHideNotification();
}

void MainViewController::menuDidHideNotification() {
    showMenuDeviceListCount_.reset();
    if (pollingTimer_) {
        pollingTimer_->stop();
        pollingTimer_.release()->deleteLater();
    }
}

// ---------------------------------------------------------- send and undo

void MainViewController::pushSendButton() {
    if (!AppParam::device()->isEnable() || !AppParam::keyboardSettingsChanged) {
        return;
    }
    stopDevicePolling();
    setDialogMask(true);
    onSaveTheKeyboard();
    removeMaskView();
    startDevicePolling();
}

void MainViewController::pushUndoButton() {
    setDialogMask(true);
    const int response = AppUtil::messageBox("MainYouWantToDiscardChanges", "OK", "MsgCancel");
    removeMaskView();
    const auto keyboard = connectedKeyboard();
    if (response == 0 || !keyboard) {
        return;
    }
    stopDevicePolling();
    const std::string old = views_.labelDeviceName->text().toStdString();
    AppError result = keyboard->CMD_GeneralRequest(kDiscardRequest);
    if (result == AppError::NoError) {
        setKeyboardSettingsChanged(false);
        result = keyboard->loadDeviceParam();
    }
    if (result != AppError::NoError) {
        // The keyboard no longer answers as it should: the lost-keyboard path,
        // as for a failed send, rather than a quietly closed connection.
        if (AppParam::selectDeviceLocation != 0) {
            setRerirezedDeviceError(AppParam::selectDeviceLocation);
        }
        return;
    }
    initControlPanel();
    startDevicePolling();
    if (nowDeviceName != old) {
        announceDeviceName(nowDeviceName);
    }
}

// ------------------------------------------------------ the hub's notifications

void MainViewController::observeHub(
    const char* name, void (MainViewController::*handler)(const platform::UserInfo&)) {
    const auto id = platform::DistributedNotificationCenter::defaultCenter().addObserver(
        name,
        [this, handler](const std::string&, const platform::UserInfo& info) {
            whenDeviceIdle([this, handler, info] {
                runHubHandler([this, handler, info] { (this->*handler)(info); });
            });
        },
        InterAppNotification::limits(name));
    if (id != platform::DistributedNotificationCenter::kNoObserver) {
        hubObservers_.push_back(id);
    }
}

void MainViewController::whenDeviceIdle(std::function<void()> work) {
    // A transaction waiting for its replies pumps the main loop; device work
    // started from inside that wait would fail at once and look like a lost
    // keyboard. Such work waits until the transaction has ended. Whose the
    // running transaction is is asked, not guessed from the polling loop: a
    // pass may be under way, waiting for the main thread's transaction.
    const std::shared_ptr<IDeviceEntry> device = AppParam::device();
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(device);
    if (keyboard && keyboard->isRunRerirezingHere()) {
        QTimer::singleShot(
            realMilliseconds(kPollingStopStep), this,
            [this, work = std::move(work)]() mutable { whenDeviceIdle(std::move(work)); });
        return;
    }
    work();
}

void MainViewController::runHubHandler(std::function<void()> handler) {
    // A notification arriving while a handler waits (its device work pumps
    // the main loop) runs after that handler, never inside it.
    pendingHubHandlers_.push_back(std::move(handler));
    if (hubHandlerRunning_) {
        return;
    }
    hubHandlerRunning_ = true;
    while (!pendingHubHandlers_.empty()) {
        const std::function<void()> next = std::move(pendingHubHandlers_.front());
        pendingHubHandlers_.pop_front();
        next();
    }
    hubHandlerRunning_ = false;
}

bool MainViewController::isOtherWindowUp() const {
    return platform::OtherWindows::areUp(window_.get());
}

void MainViewController::launchNotification(const platform::UserInfo& info) {
    const auto location = locationOf(info);
    if (location && indexOfLocation(deviceList_, *location) >= 0) {
        // The hub starts the program for one of its keyboards: the user turns
        // to it, so it comes forward before it asks anything.
        platform::FrontWindow::bringForward(*window_);
    }
    if (isOtherWindowUp()) {
        return;
    }
    if (location && *location != AppParam::selectDeviceLocation) {
        stopDevicePolling();
        updateDevicePathList();
        for (std::size_t i = 0; i < deviceList_.size(); ++i) {
            if (deviceList_[i]->deviceLocation == *location) {
                rerirezDevice(static_cast<int>(i), true);
            }
        }
        startDevicePolling();
    }
    platform::DistributedNotificationCenter::defaultCenter().post(
        InterAppNotification::kResponseDeviceInfo);
}

void MainViewController::getDeviceInfoNotification(const platform::UserInfo&) {
    if (AppParam::selectDeviceLocation == 0) {
        return;
    }
    if (nowDeviceName.empty()) {
        nowDeviceName = views_.labelDeviceName->text().toStdString();
    }
    const auto keyboard = connectedKeyboard();
    if (!keyboard || keyboard->profilePath.empty()) {
        return;
    }
    std::string firmVersion;
    if (nowDeviceName.empty() || nowHardNumber.empty()) {
        firmVersion = rereadDeviceInfo(*keyboard);
    }
    const auto text = [](std::uint32_t value) { return std::to_string(value); };
    platform::DistributedNotificationCenter::defaultCenter().post(
        InterAppNotification::kResponseDeviceInfo,
        {{"DeviceLocation", std::to_string(AppParam::selectDeviceLocation)},
         {"productID", text(keyboard->productID())},
         {"vendorID", text(keyboard->vendorID())},
         {"hardNumber", nowHardNumber},
         {"firmVersion", firmVersion},
         {"DeviceName", nowDeviceName},
         {"ModelNumber", keyboard->modelNumber().value_or("")},
         {"findDeviceOnly", keyboard->firmwareSupport_findDeviceOnly ? "true" : "false"}});
}

std::string MainViewController::rereadDeviceInfo(KeyboardEntryQ3& keyboard) {
    const double end = platform::Clock::now() + kPollingStopLimit;
    while (keyboard.isRunRerirezing()) {
        if (platform::Clock::now() >= end) {
            return {};
        }
        platform::pump(kPollingStopStep);
    }
    // The re-reads run with polling stopped, so none of them is skipped.
    stopDevicePolling();
    keyboard.hidWait();
    std::string name;
    if (keyboard.Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, true) == AppError::NoError &&
        !name.empty()) {
        nowDeviceName = name;
    }
    std::string hardNumber;
    keyboard.Q3_GetInfo(Q3_FirmwareInfo::HardNumber, hardNumber, false);
    nowHardNumber = hardNumber;
    // Model number and firmware through a separate open of the keyboard, so
    // the connected session stays open.
    IDeviceEntry::Text model = std::string();
    IDeviceEntry::Text firmware = std::string();
    IDeviceEntry::Text compare = std::string();
    KeyboardEntryQ3 probe;
    const bool read = probe.kkGetKeyBoardInfo(AppParam::selectDeviceLocation, model, firmware,
                                              compare) == AppError::NoError;
    keyboard.setModelNumber(read ? model : std::string());
    keyboard.setFirmwareVersion(read ? firmware : std::string());
    keyboard.setFirmwareVersionCompare(read ? compare : std::string());
    startDevicePolling();
    return read ? firmware.value_or("") : std::string();
}

void MainViewController::changeSettingNotification(const platform::UserInfo& info) {
    if (const auto name = info.find("UserName"); name != info.end()) {
        AppParam::userName = name->second;
        views_.mainMenu->labelUserName->setText(QString::fromStdString(name->second));
    }
    if (auto picture = AppUtil::getUserImage()) {
        views_.mainMenu->userImage->setPixmap(QPixmap::fromImage(*picture));
    } else if (auto placeholder = AppUtil::getImageLightOrDark("user-photo-copy@2x.png")) {
        views_.mainMenu->userImage->setPixmap(QPixmap::fromImage(*placeholder));
    }
}

void MainViewController::firmUpCompletedNotification(const platform::UserInfo&) {
    if (deviceList_.empty()) {
        keyboardListChanged(true);
    }
}

// ---------------------------------------------------------------- more menu

std::unique_ptr<TabMenuView> MainViewController::makeMenu(ButtonNo buttonNo,
                                                          TabMenuView* parentMenu) {
    return std::make_unique<TabMenuView>(
        views_.mainView, views_.popoverView->geometry(), QPointF(0, 0),
        views_.moreButton->width() + kMenuExtraWidth, false, buttonNo, parentMenu);
}

void MainViewController::appendRow(TabMenuView& menu, FunctionItem function, const char* titleKey,
                                   const char* icon) {
    TabMenuEntry entry;
    entry.function = function;
    entry.titile = Theme::localized(titleKey);
    if (icon != nullptr) {
        if (auto image = AppUtil::getImageLightOrDark(icon)) {
            entry.leftIcon = *image;
        }
    }
    entry.parentListView = menu.mParentMenu;
    menu.items.push_back(std::move(entry));
    menu.updateMenu();
}

void MainViewController::setRowEnabled(TabMenuView& menu, FunctionItem function, bool enabled) {
    const auto rows = menu.rows();
    for (std::size_t i = 0; i < rows.size() && i < menu.items.size(); ++i) {
        if (menu.items[i].function == function) {
            rows[i]->isEnable = enabled;
            rows[i]->update();
        }
    }
}

std::shared_ptr<TabMenuView> MainViewController::createAccessoryMenu(ButtonNo buttonNo,
                                                                     TabMenuView* parentMenu) {
    std::shared_ptr<TabMenuView> menu = makeMenu(buttonNo, parentMenu);
    appendRow(*menu, FunctionItem::MainAccessorySubKeySpacer, "MainKeySpacer");
    const auto keyboard = connectedKeyboard();
    if (keyboard && keyboard->keyboardSeries == Q3_KeyboardSeries::Q4) {
        appendRow(*menu, FunctionItem::MainAccessorySubMacKeymap, "MainMacKeymap");
    }
    appendRow(*menu, FunctionItem::MainAccessorySubPrint, "MainPrintPanelSheet");
    menu->delegate = this;
    menu->createPopover();
    if (!AppParam::KeyboardTopPanelCustomSupport) {
        setRowEnabled(*menu, FunctionItem::MainAccessorySubPrint, false);
    }
    return menu;
}

void MainViewController::createButtomMenu() {
    otherMenuView_ = makeMenu(ButtonNo::None, nullptr);
    TabMenuView& menu = *otherMenuView_;
    const std::shared_ptr<TabMenuView> accessory = createAccessoryMenu(ButtonNo::None, &menu);
    appendRow(menu, FunctionItem::MainProfileManager, "MainProfileManager");
    appendRow(menu, FunctionItem::MainAccessorySettings, "MainAccessorySettings");
    menu.items.back().hasSubMenu = true;
    menu.items.back().subMenuListView = accessory;
    menu.updateMenu();
    appendRow(menu, FunctionItem::MainResetSettings, "MainResetSettings");
    appendRow(menu, FunctionItem::MainOpenSupprotPage, "MainOpenSupprotPage",
              "icon_question-01.png");
    menu.delegate = this;
    menu.createPopover();
    if (!AppParam::device()->isEnable()) {
        setRowEnabled(menu, FunctionItem::MainProfileManager, false);
        setRowEnabled(menu, FunctionItem::MainAccessorySettings, false);
        setRowEnabled(menu, FunctionItem::MainResetSettings, false);
        setRowEnabled(menu, FunctionItem::MainOpenSupprotPage, true);
    }
}

QPointF MainViewController::moreMenuAnchor() const {
    const QRect header = views_.mainHeaderView->geometry();
    const QRect more = views_.moreButton->geometry();
    // Window coordinates with y upwards, as the pop-over takes them.
    const double height = window_->height();
    QPointF anchor(header.x() + more.x() + more.width() / 2.0,
                   height - (header.y() + more.y() + more.height()));
    // Keep the menu inside the visible frame of the window's screen.
    const QRectF visible = platform::Placement::visibleFrame(window_.get());
    const QPointF screen = platform::Placement::frame(*window_).topLeft() + anchor;
    const double overflow = screen.x() + more.width() + kMenuExtraWidth - visible.right();
    if (overflow > 0) {
        anchor.rx() -= overflow + 10;
    }
    return anchor;
}

void MainViewController::buttonMoreClick() {
    createButtomMenu();
    const QPointF anchor = moreMenuAnchor();
    otherMenuView_->closeAllPopover();
    setPopoverMask(true);
    otherMenuView_->popoverMaskView = popoverMaskView_;
    QTimer::singleShot(realMilliseconds(kMoreMenuDelay), this, [this, anchor] {
        if (otherMenuView_ && popoverMaskView_) {
            otherMenuView_->popover->displayPopoverInWindow(window_.get(), anchor, 1,
                                                            popoverMaskView_);
        }
    });
}

void MainViewController::clickTabMenuItem(QWidget*, FunctionItem function) {
    mouseDownPopoverMaskView(nullptr);
    switch (function) {
        case FunctionItem::MainProfileManager:
            runMainDialog(dialogProfile_, MainDialog::ProfileManager);
            break;
        case FunctionItem::MainResetSettings:
            if (runMainDialog(dialogDeviceReset_, MainDialog::DeviceReset) == 1) {
                setKeyboardSettingsChanged(true);
            }
            break;
        case FunctionItem::MainOpenSupprotPage:
            platform::UrlOpener::openWebAddress(Theme::localized("MainOpenSupprotPageUrl"));
            break;
        case FunctionItem::MainAccessorySubKeySpacer:
            runMainDialog(dialogAccessorySettings_, MainDialog::AccessorySettings);
            break;
        case FunctionItem::MainAccessorySubMacKeymap:
            applyMacKeymap();
            break;
        case FunctionItem::MainAccessorySubPrint:
            AppParam::sendBuffTimeoutLoopFourceWait = true;
            runMainDialog(dialogPrint_, MainDialog::Print);
            AppParam::sendBuffTimeoutLoopFourceWait = false;
            break;
        default:
            break;
    }
}

void MainViewController::applyMacKeymap() {
    const int response = AppUtil::messageBox("MacKeymapExec", "OK", "MsgCancel");
    removeMaskView();
    const auto keyboard = connectedKeyboard();
    if (response == 0 || !keyboard) {
        return;
    }
    stopDevicePolling();
    MacKeymapExecutor().execute(*keyboard);
    startDevicePolling();
    setKeyboardSettingsChanged(true);
    views_.keyboardViewController->updateView();
}

int MainViewController::runMainDialog(std::shared_ptr<ThemedDialog>& field, MainDialog kind) {
    field = MainDialogFactory::make(
        kind, MainDialogOpener{[this] { initControlPanel(); }, nowDeviceName, nowHardNumber});
    if (!field || field->window() == nullptr) {
        return 0;
    }
    return field->runFromMainWindow(true);
}

void MainViewController::settingsMenu_Click() {
    MainDialogOpener opener;
    opener.keyboardViewController = views_.keyboardViewController;
    opener.mainView = views_.mainView;
    dialogSettings_ = MainDialogFactory::make(MainDialog::Settings, opener);
    if (!dialogSettings_ || dialogSettings_->window() == nullptr) {
        return;
    }
    const QRectF main = platform::Placement::frame(*window_);
    dialogSettings_->initPosition =
        platform::Placement::centredBelowTop(main, QSizeF(dialogSettings_->window()->size()), 80);
    setDialogMask(true);
    dialogSettings_->runModal();
    // Whatever the dialog ended with, the pictures show as they now are.
    views_.keyboardViewController->updateView();
    views_.mainView->update();
    dialogSettings_->closeWindow();
    removeMaskView();
}

}  // namespace kalvero::q3
