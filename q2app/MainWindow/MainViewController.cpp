#include "q2app/MainWindow/MainViewController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <future>
#include <system_error>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/TabMenuSettingView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Device/InterAppNotification.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/VersionInfo/DialogVersionInfo.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/MouseProfile.h"
#include "platform/core/Clock.h"
#include "platform/core/Folders.h"
#include "platform/core/QuitSignals.h"
#include "platform/core/WindowPlacementRule.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/ZipArchive.h"
#include "platform/ui/FrontWindow.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/MenuTrackingWatch.h"
#include "platform/ui/OtherWindows.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtGeometry.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UrlOpener.h"
#include "q2app/Controls/DialogMessageBox.h"
#include "q2app/Controls/KeyboardListItem.h"
#include "q2app/Controls/KeyboardListItemView.h"
#include "q2app/Controls/KeyboardListView.h"
#include "q2app/Controls/MainTabView.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTIconButton.h"
#include "q2app/Device/AppUtil.h"
#include "q2app/Device/KalveroDevice.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Device/UiParts/AppUtilUi.h"
#include "q2app/Dialog/DialogFirmwareUpdate.h"
#include "q2app/Dialog/Q2Dialog.h"
#include "q2app/FunctionTab/FunctionApcSettingController.h"
#include "q2app/FunctionTab/FunctionGamingSettingController.h"
#include "q2app/FunctionTab/FunctionMButtonSettingController.h"
#include "q2app/FunctionTab/FunctionMLedSettingController.h"
#include "q2app/FunctionTab/FunctionMOtherSettingController.h"
#include "q2app/FunctionTab/FunctionMSensorSettingController.h"
#include "q2app/FunctionTab/FunctionOtherSettingController.h"
#include "q2app/FunctionTab/MouseBodyImage.h"
#include "q2app/FunctionTab/TabDropDownMenu.h"
#include "q2app/KeyboardView/KeyboardCropView.h"
#include "q2app/KeyboardView/KeyboardView.h"
#include "q2app/MainWindow/AppDelegate.h"
#include "q2app/MainWindow/DeviceLabels.h"
#include "q2app/MainWindow/DeviceThumbnail.h"
#include "q2app/MainWindow/MainDialogFactory.h"
#include "q2app/MainWindow/MainWindow.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/ApplicationProfile.h"
#include "q2app/XML/DefaultProfile.h"

namespace kalvero::q2 {

namespace fs = std::filesystem;

namespace {

// When the selected device went away and others remain, the replacement is
// connected after this pause.
constexpr double kAutoDetectWait = 1.5;
// How often work that waits for a running command looks again.
constexpr int kIdleRetryMs = 10;
constexpr double kMenuWatchInterval = 0.1;

const QColor kWhite(255, 255, 255);

int milliseconds(double seconds) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::toReal(seconds))
            .count());
}

// The location a launch request names: a decimal integer, nothing else.
std::optional<std::int64_t> locationOf(const platform::UserInfo& info) {
    const auto it = info.find("DeviceLocation");
    if (it == info.end() || it->second.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* first = it->second.data();
    const char* last = first + it->second.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

std::optional<QImage> decodeBytes(const std::optional<std::string>& bytes) {
    if (!bytes) {
        return std::nullopt;
    }
    QImage picture;
    if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                              static_cast<int>(bytes->size()))) {
        return std::nullopt;
    }
    // In the form the screen takes, so that no tab's view converts it again.
    if (picture.hasAlphaChannel()) {
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return picture;
}

bool isKeyboardDevice() {
    return AppParam::device()->deviceType() == DeviceType::Keyboard;
}

// The mouse's tabs in their row's order.
constexpr FunctionTab kMouseTabs[] = {FunctionTab::MButtonSetting, FunctionTab::MLedSetting,
                                      FunctionTab::MSensorSetting, FunctionTab::MOtherSetting};

// The position of a tab in the connected device's tab row.
int tabPosition(FunctionTab tab) {
    switch (tab) {
        case FunctionTab::ApcSetting:
        case FunctionTab::LedSetting:
        case FunctionTab::MButtonSetting:
            return 1;
        case FunctionTab::GamingSetting:
        case FunctionTab::MLedSetting:
            return 2;
        case FunctionTab::OtherSetting:
        case FunctionTab::MSensorSetting:
            return 3;
        case FunctionTab::MOtherSetting:
            return 4;
        default:
            return 0;
    }
}

// A menu of the window in the dark panel of the tab menus: white titles on
// rows 38 points high, the row under the pointer lit.
void dressMenu(QMenu& menu) {
    menu.setFont(platform::UiFont::system(14));
    menu.setStyleSheet(QStringLiteral(
        "QMenu { background: rgb(53, 47, 45); color: white; border: 1px solid rgb(76, 73, 72);"
        " padding: 0; }"
        "QMenu::item { padding: 10px 24px; }"
        "QMenu::item:selected { background: rgb(114, 110, 109); }"
        "QMenu::item:disabled { color: rgba(255, 255, 255, 128); }"));
}

// The button as wide as its title (and `extra` points more), its right edge
// where it was.
void sizeToFitKeepingRightEdge(QAbstractButton& button, int extra) {
    constexpr int kPadding = 24;
    const int width = button.fontMetrics().horizontalAdvance(button.text()) + kPadding + extra;
    const int right = button.x() + button.width();
    button.setGeometry(right - width, button.y(), width, button.height());
}

void setTabState(MainTabView& tab, TabStatus status, TabGradient gradient) {
    tab.tabGradient = gradient;
    tab.setTabStatus(status);
    tab.update();
}

void enableTab(MainTabView& tab, bool enabled) {
    tab.tabEnabled = enabled;
    tab.enable = enabled;
    tab.update();
}

}  // namespace

// The seven setting tabs; their pictures live in the window's picture area.
struct MainViewController::Tabs {
    explicit Tabs(QWidget* pictures)
        : apcSettingContoller(pictures),
          gamingSettingController(pictures),
          otherSettingController(pictures),
          mouseButtonSettingController(pictures),
          mouseSensorSettingController(pictures),
          mouseLedSettingController(pictures),
          mouseOtherSettingController(pictures) {}

    FunctionApcSettingController apcSettingContoller;
    FunctionGamingSettingController gamingSettingController;
    FunctionOtherSettingController otherSettingController;
    FunctionMButtonSettingController mouseButtonSettingController;
    FunctionMSensorSettingController mouseSensorSettingController;
    FunctionMLedSettingController mouseLedSettingController;
    FunctionMOtherSettingController mouseOtherSettingController;
};

MainViewController::MainViewController(AppDelegate& appDelegate)
    : appDelegate_(appDelegate), window_(std::make_unique<MainWindow>()) {
    views_ = MainWindowBuilder::build(*window_);
    tabs_ = std::make_unique<Tabs>(views_.pictureParent);
    tabs_->mouseButtonSettingController.customKeyCapture = [this](std::vector<std::int64_t> keys) {
        return MainDialogFactory::captureCustomKey(dialogCustomKeySetting, std::move(keys));
    };
    keyboardList_ = std::make_unique<KeyboardListView>(views_.keyboardListHolder);
    AppParam::mainController = this;
    window_->onCloseRequest = [this] { appDelegate_.terminate(); };
    window_->onBlocked = [this](bool blocked) { maskOverPicker(blocked); };
    menuWatch_ = std::make_unique<platform::MenuTrackingWatch>(
        [this] {
            if (!keyEnum_) {
                return;
            }
            showMenuDeviceListCount_ = keyEnum_->GetDevicePathList().size();
            pollingTimer_ = std::make_unique<QTimer>();
            QObject::connect(pollingTimer_.get(), &QTimer::timeout, this, [this] {
                if (!showMenuDeviceListCount_ || !keyEnum_ ||
                    keyEnum_->GetDevicePathList().size() == *showMenuDeviceListCount_) {
                    return;
                }
                if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    menu->close();
                }
                showMenuDeviceListCount_.reset();
                pollingTimer_.reset();
            });
            pollingTimer_->start(milliseconds(kMenuWatchInterval));
        },
        [this] {
            showMenuDeviceListCount_.reset();
            pollingTimer_.reset();
        });
    const auto id = platform::DistributedNotificationCenter::defaultCenter().addObserver(
        InterAppNotification::kAppLaunch,
        [this](const std::string&, const platform::UserInfo& info) {
            whenDeviceIdle([this, info] { launchNotification(info); });
        },
        InterAppNotification::limits(InterAppNotification::kAppLaunch));
    if (id != platform::DistributedNotificationCenter::kNoObserver) {
        hubObservers_.push_back(id);
    }
}

MainViewController::~MainViewController() {
    for (const auto id : hubObservers_) {
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(id);
    }
    if (keyEnum_) {
        keyEnum_->plugInDeviceCallback = nullptr;
        keyEnum_->plugOffDeviceCallback = nullptr;
    }
    if (AppParam::mainController == this) {
        AppParam::mainController = nullptr;
    }
}

// ------------------------------------------------------------------ set-up

bool MainViewController::viewDidLoad() {
    AppParam::windowPlacement.normalPosition =
        platform::fromQRectF(platform::Placement::frame(*window_));
    const AppError loaded = DefaultProfile::load();
    ApplicationProfile::load();
    dressWindow();
    initializeTabSetting();
    initDialogItem();
    return loaded == AppError::NoError;
}

void MainViewController::dressWindow() {
    const QRect footer = views_.mainFooterView->geometry();
    const QRect header = views_.mainHeaderView->geometry();
    views_.mainView->bodyRect =
        QRectF(header.x(), header.bottom() + 1, header.width(), footer.top() - header.bottom() - 1);
    // The frame the keyboards' rectangles are turned bottom-up in: the tab
    // pictures' frame under the header, as high as the definitions' pictures
    // (the main view itself is taller, with the header and footer).
    AppParam::mainFrame = platform::fromQRectF(QRectF(views_.pictureParent->geometry()));
    // The body's own colour: the main view draws no picture behind the panel.
    views_.keyboardErrorView->backgroundColor = AppParam::BackgroundColor;
    views_.keyboardErrorView->deviceNotFountLabel->setText(Theme::localized("DeviceNotFount"));
    if (const auto close = platform::ImageLibrary::themed("icon-close@2x.png", true)) {
        views_.closeButton->setImage(*close);
    }
    if (const auto more = platform::ImageLibrary::themed("icon-more@2x.png", true)) {
        views_.menuButton->setImage(*more);
    }
    QObject::connect(views_.closeButton, &QAbstractButton::clicked, this,
                     [this] { appDelegate_.terminate(); });
    QObject::connect(views_.menuButton, &QAbstractButton::clicked, this, [this] {
        QMenu menu(window_.get());
        menu.addAction(Theme::localized("AboutMenu"), [this] { pushAboutMenu(); });
        const auto open = [](const char* key) {
            platform::UrlOpener::openWebAddress(Theme::localized(key));
        };
        menu.addAction(Theme::localized("UsersManualMenu"),
                       [open] { open("WebLink_DeviceManual"); });
        menu.addAction(Theme::localized("QandAMenu"), [open] { open("WebLink_DeviceFaq"); });
        menu.addAction(Theme::localized("UpdateInfoMenu"),
                       [open] { open("WebLink_DeviceSupport"); });
        dressMenu(menu);
        // Under the button, its right edge at the button's, inside the window.
        const QWidget& button = *views_.menuButton;
        menu.exec(
            button.mapToGlobal(QPoint(button.width() - menu.sizeHint().width(), button.height())));
    });
    QObject::connect(views_.sendButton, &QAbstractButton::clicked, this,
                     [this] { pushSendButton(); });
    QObject::connect(views_.saveProfileButton, &QAbstractButton::clicked, this,
                     [this] { buttonSaveClick(); });
    QObject::connect(views_.loadProfileButton, &QAbstractButton::clicked, this,
                     [this] { buttonLoadClick(); });
    QObject::connect(views_.selectKeybordButton, &QAbstractButton::clicked, this,
                     [this] { pushKeylist(); });
    QObject::connect(views_.keyboardListReturnButton, &QAbstractButton::clicked, this,
                     [this] { pushKeylistReturn(); });
}

void MainViewController::initializeTabSetting() {
    struct Row {
        MainTabView* view;
        FunctionTab function;
        const char* caption;
        const char* icon;
        bool menu;
    };
    const Row rows[] = {
        {views_.apcTabView, FunctionTab::ApcSetting, "APC", "APC TAB", true},
        {views_.keylockTabView, FunctionTab::GamingSetting, "KeyLock", "Key Lock TAB", false},
        {views_.settingTabView, FunctionTab::OtherSetting, "OtherSetting", "Setting", true},
        {views_.mouseButtonTabView, FunctionTab::MButtonSetting, "ButtonTabCaption", "Button TAB",
         true},
        {views_.mouseLedTabView, FunctionTab::MLedSetting, "LEDTabCaption", "LED TAB", false},
        {views_.mouseSensorTabView, FunctionTab::MSensorSetting, "SensorTabCaption", "Sensor TAB",
         false},
        {views_.mouseOtherTabView, FunctionTab::MOtherSetting, "OtherSetting", "Setting", true},
    };
    const QImage triangle =
        platform::ImageLibrary::themed("TriangleDown.png", true).value_or(QImage());
    for (const Row& row : rows) {
        MainTabView& tab = *row.view;
        tab.setFunction(row.function);
        tab.title = Theme::localized(row.caption);
        tab.delegate = this;
        const std::string icon = std::string("TAB_Icon_") + row.icon;
        tab.activeIcon =
            platform::ImageLibrary::themed(icon + " active.png", true).value_or(QImage());
        tab.notActiveIcon =
            platform::ImageLibrary::themed(icon + " not active.png", true).value_or(QImage());
        if (row.menu) {
            tab.setTriangleIcon(triangle);
        }
        const bool first = row.view == views_.apcTabView;
        setTabState(tab, first ? TabStatus::active : TabStatus::notActive,
                    first ? TabGradient::none : TabGradient::left);
    }
}

void MainViewController::initDialogItem() {
    views_.mainFooterView->delegate = this;
    views_.mainFooterView->isMoveWindow = false;
    AppUtilUi::setAlignmentButton(*views_.selectKeybordButton, Qt::AlignRight | Qt::AlignVCenter,
                                  kWhite);
    sizeToFitKeepingRightEdge(*views_.selectKeybordButton, 0);
    AppUtilUi::setAlignmentButton(*views_.keyboardListReturnButton,
                                  Qt::AlignRight | Qt::AlignVCenter, kWhite);
    sizeToFitKeepingRightEdge(*views_.keyboardListReturnButton, 10);
    keyboardList_->_viewingItems = 2;
    keyboardList_->leftButton->setEnabled(false);
    keyboardList_->rightButton->setEnabled(false);
    keyboardList_->delegate = this;
}

void MainViewController::viewWillAppear() {
    currentKeyboardView_ = tabs_->apcSettingContoller.keyboardView();
    selectFunctionTab(AppParam::functionTabSelect);
    windowSourceInitialized();
    window_->show();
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
    const platform::Rect placed = platform::WindowPlacementRule::clamp(
        stored, platform::fromQRectF(platform::Placement::visibleFrame(window_.get())));
    if (placed.origin != stored.origin) {
        stored.origin = placed.origin;
    }
    platform::Placement::setOrigin(*window_, platform::toQPointF(stored.origin));
}

// ------------------------------------------------------------------ views for the tabs

QWidget* MainViewController::baseWindow() const {
    return window_.get();
}

QWidget* MainViewController::closeButton() const {
    return views_.closeButton;
}

QWidget* MainViewController::mainView() const {
    return views_.mainView;
}

QWidget* MainViewController::mainHeaderView() const {
    return views_.mainHeaderView;
}

QWidget* MainViewController::tabBarView() const {
    return views_.tabBarView;
}

QWidget* MainViewController::tabView(FunctionTab tab) const {
    switch (tab) {
        case FunctionTab::ApcSetting:
            return views_.apcTabView;
        case FunctionTab::GamingSetting:
            return views_.keylockTabView;
        case FunctionTab::OtherSetting:
            return views_.settingTabView;
        case FunctionTab::MButtonSetting:
            return views_.mouseButtonTabView;
        case FunctionTab::MLedSetting:
            return views_.mouseLedTabView;
        case FunctionTab::MSensorSetting:
            return views_.mouseSensorTabView;
        case FunctionTab::MOtherSetting:
            return views_.mouseOtherTabView;
        default:
            return nullptr;
    }
}

void MainViewController::setApcTabMenuSelectTitle(const std::string& title) {
    views_.apcTabMenuSelectItem->titleString = QString::fromStdString(title);
    views_.apcTabMenuSelectItem->update();
}

KeyboardView* MainViewController::currentKeyboardView() const {
    return currentKeyboardView_.data();
}

QWidget* MainViewController::maskView() const {
    return maskView_.data();
}

bool MainViewController::hasMaskView() const {
    return !maskView_.isNull();
}

FunctionTabController& MainViewController::tabController(FunctionTab tab) const {
    const bool keyboard = isKeyboardDevice();
    switch (tabPosition(tab)) {
        case 1:
            return keyboard ? static_cast<FunctionTabController&>(tabs_->apcSettingContoller)
                            : tabs_->mouseButtonSettingController;
        case 2:
            return keyboard ? static_cast<FunctionTabController&>(tabs_->gamingSettingController)
                            : tabs_->mouseLedSettingController;
        case 3:
            if (!keyboard) {
                return tabs_->mouseSensorSettingController;
            }
            break;
        default:
            break;
    }
    return keyboard ? static_cast<FunctionTabController&>(tabs_->otherSettingController)
                    : tabs_->mouseOtherSettingController;
}

// ------------------------------------------------------------------ tabs

void MainViewController::setTabRow(const std::vector<MainTabView*>& row, int chosen) {
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
        const int position = i + 1;
        if (position == chosen) {
            setTabState(*row[i], TabStatus::active, TabGradient::none);
        } else {
            setTabState(*row[i], TabStatus::notActive,
                        position < chosen ? TabGradient::right : TabGradient::left);
        }
    }
}

void MainViewController::selectFunctionTab(FunctionTab tab) {
    AppParam::functionTabSelect = tab;
    KeyboardView* next = nullptr;
    const DeviceType type = AppParam::device()->deviceType();
    if (type == DeviceType::Keyboard || type == DeviceType::Mouse) {
        const bool keyboard = type == DeviceType::Keyboard;
        views_.apcTabMenuSelectView->hide();
        int position = tabPosition(tab);
        if (keyboard) {
            position = position == 1 || position == 2 ? position : 3;
            const auto row = views_.keyboardTabs();
            setTabRow({row.begin(), row.end()}, position);
        } else {
            position = position >= 1 && position <= 3 ? position : 4;
            const auto row = views_.mouseTabs();
            setTabRow({row.begin(), row.end()}, position);
            putFirstMousePicture(kMouseTabs[position - 1]);
        }
        FunctionTabController& controller = tabController(tab);
        if (currentTab_ != &controller) {
            if (currentTab_ != nullptr) {
                currentTab_->viewWillDisappear();
            }
            currentTab_ = &controller;
            controller.viewWillAppear();
        }
        controller.initSetting();
        if (keyboard && position == 1) {
            views_.apcTabMenuSelectView->show();
            views_.apcTabMenuSelectView->raise();
        }
        next = controller.keyboardView();
    }
    if (!currentKeyboardView_.isNull() && currentKeyboardView_ != next) {
        currentKeyboardView_->hide();
    }
    currentKeyboardView_ = next;
    if (!views_.keyboardErrorView->isHidden() || currentKeyboardView_.isNull()) {
        return;
    }
    currentKeyboardView_->clearPick();
    putPictureUnderHeader();
    fixKeyViewOrder();
}

void MainViewController::putPictureUnderHeader() {
    if (currentKeyboardView_.isNull()) {
        return;
    }
    currentKeyboardView_->setGeometry(views_.pictureParent->rect());
    currentKeyboardView_->show();
    views_.pictureParent->show();
    views_.mainHeaderView->raise();
    views_.mainFooterView->raise();
}

void MainViewController::clickTab(QWidget* id) {
    FunctionTab tab = FunctionTab::None;
    if (id == views_.apcTabView || id == views_.keylockTabView) {
        tab = id == views_.apcTabView ? FunctionTab::ApcSetting : FunctionTab::GamingSetting;
        selectOtherSetting_ = false;
    } else if (id == views_.settingTabView) {
        tab = FunctionTab::OtherSetting;
        selectOtherSetting_ = true;
    } else if (id == views_.mouseButtonTabView || id == views_.mouseLedTabView ||
               id == views_.mouseSensorTabView) {
        tab = id == views_.mouseButtonTabView ? FunctionTab::MButtonSetting
              : id == views_.mouseLedTabView  ? FunctionTab::MLedSetting
                                              : FunctionTab::MSensorSetting;
        selectMOtherSetting_ = false;
    } else if (id == views_.mouseOtherTabView) {
        tab = FunctionTab::MOtherSetting;
        selectMOtherSetting_ = true;
    }
    selectFunctionTab(tab);
}

void MainViewController::clickTabMenuIcon(QWidget* id) {
    const bool isDevice = !deviceList_.empty();
    if (id == views_.apcTabView) {
        tabs_->apcSettingContoller.showMenuView();
    } else if (id == views_.settingTabView) {
        tabs_->otherSettingController.showMenuView(isDevice);
    } else if (id == views_.mouseButtonTabView) {
        tabs_->mouseButtonSettingController.showMenuView(isDevice);
    } else if (id == views_.mouseOtherTabView) {
        tabs_->mouseOtherSettingController.showMenuView(isDevice);
    }
}

void MainViewController::closeMousePopovers() {
    tabs_->mouseButtonSettingController.allPopoverMenuClose();
    if (TabMenuView* menu = tabs_->mouseSensorSettingController.reportDiscriptorMenuView) {
        menu->closeAllPopover();
    }
}

void MainViewController::closeTabMenus(bool currentOnly) {
    const FunctionTab tab = AppParam::functionTabSelect;
    if (!currentOnly || tab == FunctionTab::ApcSetting) {
        tabs_->apcSettingContoller.closeMenuViews();
    }
    if (!currentOnly || tab == FunctionTab::OtherSetting) {
        tabs_->otherSettingController.closeMenuViews();
    }
    if (!currentOnly || tab == FunctionTab::MOtherSetting) {
        // The mouse's drop-down menu closes with its rows plain again.
        TabMenuView* menu = tabs_->mouseOtherSettingController.menuView;
        if (menu != nullptr && !menu->isHidden()) {
            TabDropDownMenu::clearRows(menu);
            menu->hide();
        }
    }
    if (!currentOnly) {
        closeMousePopovers();
    }
}

void MainViewController::fixKeyViewOrder() {
    QWidget* next = views_.sendButton->isHidden() ? static_cast<QWidget*>(views_.saveProfileButton)
                                                  : views_.sendButton;
    QWidget::setTabOrder(views_.closeButton, next);
}

void MainViewController::putFirstMousePicture(FunctionTab tab) {
    if (firstMousePictures_.count(tab) == 0) {
        return;
    }
    const auto& files = mouseImages_.imagefiles();
    switch (tab) {
        case FunctionTab::MButtonSetting:
            setBodyPicture(tab, mouseImages_.picture(files.buttonTab));
            break;
        case FunctionTab::MLedSetting:
            metMLedTabBodyImage(LedColor::Off, Indicator::Disable, Logo::Disable);
            break;
        case FunctionTab::MSensorSetting:
            setBodyPicture(tab, mouseImages_.imageSensorTab(LoD::LoD_2mm));
            break;
        default:
            setBodyPicture(tab, mouseImages_.picture(files.settingTab));
            break;
    }
}

void MainViewController::setBodyPicture(FunctionTab tab, const std::optional<QImage>& picture) {
    firstMousePictures_.erase(tab);
    FunctionTabController* controller = &tabs_->mouseOtherSettingController;
    if (tab == FunctionTab::MButtonSetting) {
        controller = &tabs_->mouseButtonSettingController;
    } else if (tab == FunctionTab::MLedSetting) {
        controller = &tabs_->mouseLedSettingController;
    } else if (tab == FunctionTab::MSensorSetting) {
        controller = &tabs_->mouseSensorSettingController;
    }
    KeyboardView* view = controller->keyboardView();
    if (view == nullptr) {
        return;
    }
    // The tabs' re-reads put the same picture every second: only a new one
    // is worth drawing the whole picture again.
    const bool same = picture && view->bodyImage
                          ? picture->cacheKey() == view->bodyImage->cacheKey()
                          : !picture && !view->bodyImage;
    if (!same) {
        view->setBodyImage(picture);
        view->update();
    }
}

void MainViewController::metMLedTabBodyImage(LedColor inColor, Indicator inIndicator, Logo inLogo) {
    const LedPicture state{inColor, inIndicator, inLogo};
    if (shownLedPicture_ == state) {
        return;
    }
    const auto picture = mouseImages_.composesLedPicture()
                             ? mouseImages_.imageLedAlpha(inColor, inIndicator, inLogo)
                             : mouseImages_.imageLedIntegrated(inColor, inIndicator, inLogo);
    setBodyPicture(FunctionTab::MLedSetting, picture);
    shownLedPicture_ = state;
}

void MainViewController::setMSensorTabBodyImage(LoD inLoD) {
    const int index = indexOfLocation(deviceList_, AppParam::selectDeviceLocation);
    if (!keyEnum_ || index < 0 ||
        !dynamic_cast<const MouseProfile*>(deviceList_[index]->profile.get())) {
        return;
    }
    setBodyPicture(FunctionTab::MSensorSetting, mouseImages_.imageSensorTab(inLoD));
}

// ------------------------------------------------------------------ the mask

void MainViewController::setDialogMask(bool enableMask) {
    if (!enableMask) {
        removeMaskView();
        return;
    }
    if (maskView_.isNull()) {
        // One grey over everything below the title row, tabs and footer
        // alike, so the window reads evenly dimmed under a dialog.
        const int tabTop = views_.mainHeaderView->y() + views_.tabBarView->y();
        auto* mask = platform::makeChild<BackgroundView>(
            views_.baseWindowView,
            QRect(0, tabTop, MainWindow::kWidth, MainWindow::kHeight - tabTop));
        mask->backgroundColor = platform::Color::fromBytes(56, 56, 56, 160.0 / 255.0);
        mask->isMouseEvenThrough = false;
        mask->isMoveWindow = false;
        maskView_ = mask;
    }
    maskView_->show();
    maskView_->raise();
}

void MainViewController::maskOverPicker(bool dialogUp) {
    if (maskView_.isNull() || !isPickerShown()) {
        return;
    }
    if (dialogUp) {
        maskView_->raise();
    } else {
        views_.keyboardSelectView->raise();
    }
}

void MainViewController::removeMaskView() {
    if (!maskView_.isNull()) {
        maskView_->hide();
        maskView_->deleteLater();
    }
    maskView_ = nullptr;
}

void MainViewController::setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) {
    dialogMessageBox_ = std::move(box);
}

std::optional<platform::Rect> MainViewController::baseWindowFrame() const {
    return platform::fromQRectF(platform::Placement::frame(*window_));
}

// ------------------------------------------------------------------ device list

int MainViewController::indexOfLocation(const EntryList& list, std::int32_t location) const {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->deviceLocation == location) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MainViewController::initKeyboardEnum() {
    keyEnum_ = std::make_shared<DeviceEnumerator>();
    keyEnum_->enumDeviceProfile(false);
    updateDevicePathList();
    keyEnum_->startPolling();
    int index = indexOfLocation(deviceList_, AppParam::selectDeviceLocation);
    if (index < 0) {
        index = deviceList_.empty() ? -1 : 0;
    }
    if (index >= 0 && !deviceList_[index]->profile) {
        for (std::size_t i = 0; i < deviceList_.size(); ++i) {
            if (deviceList_[i]->profile) {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    rerirezDevice(index);
    keyEnum_->plugInDeviceCallback = [] {
        if (AppParam::mainController) {
            AppParam::mainController->PlugInKeyboard();
        }
    };
    keyEnum_->plugOffDeviceCallback = [] {
        if (AppParam::mainController) {
            AppParam::mainController->PlugOffKeyboard();
        }
    };
}

void MainViewController::updateDevicePathList() {
    if (!keyEnum_) {
        return;
    }
    EntryList paths = keyEnum_->GetDevicePathList();
    planeDeviceList_ = keyEnum_->syncDeviceList(paths, planeDeviceList_);
    deviceList_.clear();
    for (const auto& entry : planeDeviceList_) {
        if (entry->isEnable) {
            deviceList_.push_back(entry);
        }
    }
}

bool MainViewController::dropUnshownEntries() {
    const int generation = listPassGeneration_;
    std::size_t i = 0;
    while (i < deviceList_.size()) {
        const auto entry = deviceList_[i];
        if (thumbnails_.shows(entry->profile)) {
            ++i;
            continue;
        }
        if (entry->deviceLocation == conectDeviceLocation_) {
            conectDeviceLocation_ = -1;
            keyEnum_->enumDeviceProfile(true);
            keyboardListChanged(true);
        }
        if (generation != listPassGeneration_) {
            // A nested pass rebuilt the list; this scan is over.
            return true;
        }
        deviceList_.erase(deviceList_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return false;
}

void MainViewController::keyboardListChanged(bool autoDetect) {
    if (isFirmupdating_ || isFirmupdateEnding_) {
        return;
    }
    ++listPassGeneration_;
    ++listPassDepth_;
    const std::int32_t connected = conectDeviceLocation_;
    const int previous = indexOfLocation(deviceList_, AppParam::selectDeviceLocation);
    updateDevicePathList();
    if (dropUnshownEntries()) {
        --listPassDepth_;
        return;
    }
    int index = indexOfLocation(deviceList_, AppParam::selectDeviceLocation);
    if (index < 0 && autoDetect && !deviceList_.empty()) {
        platform::Clock::sleep(kAutoDetectWait);
        index = std::clamp(previous, 0, static_cast<int>(deviceList_.size()) - 1);
    }
    if (index >= 0 && deviceList_[index]->deviceLocation == blockedLocation_) {
        index = -1;
    }
    rerirezDevice(index);
    updateKeyboardListView(false);
    if (conectDeviceLocation_ != connected) {
        plugInOffKeyboard();
    }
    --listPassDepth_;
}

void MainViewController::whenDeviceIdle(std::function<void()> work) {
    // A command waiting for its reply runs the event loop; a list pass started
    // from inside that wait would close or replace the entry whose command is
    // still on the stack. Such work waits until the command (or the pass
    // around it) has ended.
    const auto* device = dynamic_cast<const KalveroDevice*>(AppParam::device().get());
    if ((device && device->isRunRerirezing()) || listPassDepth_ > 0) {
        QTimer::singleShot(kIdleRetryMs, this, [this, work = std::move(work)]() mutable {
            whenDeviceIdle(std::move(work));
        });
        return;
    }
    work();
}

void MainViewController::PlugInKeyboard() {
    whenDeviceIdle([this] {
        blockedLocation_.reset();
        keyboardListChanged(true);
    });
}

void MainViewController::PlugOffKeyboard() {
    whenDeviceIdle([this] {
        blockedLocation_.reset();
        keyboardListChanged(true);
        isFirmupdateEnding_ = false;
    });
}

void MainViewController::setRerirezedDeviceError(std::int32_t location) {
    if (indexOfLocation(deviceList_, location) < 0) {
        return;
    }
    if (failurePathLocation_ == location) {
        // It failed again as soon as this path connected it: it waits for the
        // next plug event or the user's choice instead of looping here.
        blockedLocation_ = location;
    }
    const int plane = indexOfLocation(planeDeviceList_, location);
    if (plane >= 0) {
        planeDeviceList_.erase(planeDeviceList_.begin() + plane);
    }
    plugInOffKeyboard();
    disconnectDevice(false);
    const std::optional<std::int32_t> outer = failurePathLocation_;
    failurePathLocation_ = location;
    keyboardListChanged(true);
    failurePathLocation_ = outer;
}

void MainViewController::plugInOffKeyboard() {
    if (dialogMessageBox_ && dialogMessageBox_->window() != nullptr) {
        if (dialogMessageBox_->cancelButton->isHidden()) {
            dialogMessageBox_->pushOK();
        } else {
            dialogMessageBox_->pushCancel();
        }
    }
    for (auto* field :
         {&dialogProfileSave, &dialogMProfileSave, &dialogProfileLoad, &dialogMProfileLoad,
          &dialogFwCheck_, &dialogIndicatorLedSettings, &dialogFirmwareFileSelect,
          &dialogProfileFolderSelect, &dialogAppendKeyboard, &dialogCustomKeySetting}) {
        if (*field && (*field)->window() != nullptr) {
            MainDialogFactory::closeAllWindow(**field);
        }
    }
}

bool MainViewController::isOtherWindowUp() const {
    return platform::OtherWindows::areUp(window_.get());
}

void MainViewController::launchNotification(const platform::UserInfo& info) {
    const auto location = locationOf(info);
    const bool listed =
        location && std::any_of(deviceList_.begin(), deviceList_.end(), [&](const auto& entry) {
            return entry->deviceLocation == *location;
        });
    if (listed) {
        // The hub starts the program for one of its devices: the user turns
        // to it, so it comes forward, also when it stays on its device.
        platform::FrontWindow::bringForward(*window_);
    }
    if (isOtherWindowUp()) {
        return;
    }
    if (!location || *location == AppParam::selectDeviceLocation) {
        return;
    }
    for (int i = static_cast<int>(deviceList_.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(deviceList_.size()) ||
            deviceList_[i]->deviceLocation != *location) {
            continue;
        }
        if (AppParam::device()->deviceType() == DeviceType::Mouse) {
            // The shown mouse tab stops reading the mouse before it goes.
            if (auto& timer = tabs_->mouseLedSettingController.pollingTimer) {
                timer->stop();
            }
        }
        rerirezDevice(i);
    }
}

bool MainViewController::isExistSameDeviceType() const {
    const int index = indexOfLocation(planeDeviceList_, conectDeviceLocation_);
    if (index < 0 || planeDeviceList_[index]->modelNumber.empty()) {
        return false;
    }
    const std::string& model = planeDeviceList_[index]->modelNumber;
    return std::count_if(planeDeviceList_.begin(), planeDeviceList_.end(),
                         [&model](const auto& entry) { return entry->modelNumber == model; }) > 1;
}

// ------------------------------------------------------------------ picker

bool MainViewController::isPickerShown() const {
    return views_.keyboardSelectView->y() < window_->height();
}

void MainViewController::updateKeyboardListView(bool openView) {
    keyboardList_->removeAllItem();
    // A picker below the window's edge gets its items when it opens: every
    // pass over the device list would otherwise decode and scale each
    // device's picture for nobody to see.
    if (!dropUnshownEntries() && (openView || isPickerShown())) {
        for (std::size_t i = 0; i < deviceList_.size(); ++i) {
            auto item = std::make_unique<KeyboardListItem>();
            item->labelText->setText(QStringLiteral("Entry_%1").arg(i));
            item->labelName->setText(QString::fromStdString(deviceList_[i]->profile->name));
            if (auto picture = thumbnails_.of(deviceList_[i]->profile)) {
                item->defaultImage = *picture;
            }
            item->setSelected(deviceList_[i]->deviceLocation == conectDeviceLocation_);
            keyboardList_->addItem(std::move(item));
        }
        keyboardList_->DisplayItemAtIndexCheck(openView);
    }
    if (deviceList_.empty()) {
        disconnectDevice(true);
    }
}

void MainViewController::pushKeylist() {
    closeMousePopovers();
    updateKeyboardListView(true);
    displayKeyboardList(true);
}

void MainViewController::pushKeylistReturn() {
    displayKeyboardList(false);
}

void MainViewController::displayKeyboardList(bool listDisplay) {
    QWidget& panel = *views_.keyboardSelectView;
    const int shown = window_->height() - panel.height();
    if (listDisplay) {
        setDialogMask(true);
        maskView_->delegate = this;
        panel.raise();
        panel.move(0, shown);
        return;
    }
    if (panel.y() != shown) {
        return;
    }
    panel.move(0, window_->height());
    if (!maskView_.isNull()) {
        maskView_->delegate = nullptr;
    }
    if (!(dialogAppendKeyboard && dialogAppendKeyboard->window() != nullptr)) {
        removeMaskView();
    }
    fixKeyViewOrder();
}

void MainViewController::backgroundViewMouseDown(QWidget*) {
    if (isPickerShown()) {
        displayKeyboardList(false);
    }
    closeMousePopovers();
}

// ------------------------------------------------------------------ connection

void MainViewController::rerirezDevice(int index) {
    if (listPassDepth_ == 0) {
        // The user's choice (the picker, the hub) tries a blocked device again.
        blockedLocation_.reset();
    }
    if (index < 0 || index >= static_cast<int>(deviceList_.size())) {
        disconnectDevice(true);
        return;
    }
    const auto entry = deviceList_[index];
    if (entry->deviceLocation == conectDeviceLocation_) {
        return;
    }
    const bool stillListed = !keyEnum_ || indexOfLocation(deviceList_, conectDeviceLocation_) >= 0;
    if (AppParam::keyboardSettingsChanged && stillListed) {
        const AppError saved = onSaveTheKeyboard();
        if (saved == AppError::UiCancel) {
            AppParam::keyboardSettingsChanged = false;
            updateKeyboardSettingsChanged();
            keyboardList_->select(indexOfLocation(deviceList_, entry->deviceLocation));
        } else if (saved != AppError::NoError) {
            return;
        }
    }
    if (!entry->profile) {
        KALVERO_LOG_INFO("keybord profile not found.");
        return;
    }
    closeTabMenus(false);
    if (const auto* keyProfile = dynamic_cast<const KeyboardProfile*>(entry->profile.get())) {
        rerirezKeyboardDevice(*entry, *keyProfile);
    } else if (const auto* mouseProfile = dynamic_cast<const MouseProfile*>(entry->profile.get())) {
        rerirezMouseDevice(*entry, *mouseProfile);
    }
}

void MainViewController::rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                                               const KeyboardProfile& keyProfile) {
    auto keyboard = std::make_shared<KeyboardEntry>();
    if (!openForConnect(*keyboard, keyProfile.profilePath, entry.deviceLocation,
                        "keyboard open error.")) {
        return;
    }
    const KeyboardProfile::KeyboardImage images = keyProfile.getKeyboardImage();
    // Two large pictures: the key caps are decoded beside the body.
    auto decodingKeys =
        std::async(std::launch::async, [&images] { return decodeBytes(images.keyButton); });
    const auto body = decodeBytes(images.keyBody);
    const auto keys = decodingKeys.get();
    if (!body || !keys) {
        KALVERO_LOG_INFO("keybord image not found.");
        keyboard->close(true);
        return;
    }
    views_.keyboardErrorView->hide();
    takeConnectedDevice(keyboard, entry.deviceLocation);
    for (FunctionTabController* tab :
         {static_cast<FunctionTabController*>(&tabs_->apcSettingContoller),
          static_cast<FunctionTabController*>(&tabs_->gamingSettingController),
          static_cast<FunctionTabController*>(&tabs_->otherSettingController)}) {
        if (KeyboardView* view = tab->keyboardView()) {
            view->setBodyImage(body);
            view->setButtonImage(keys);
        }
    }
    showDeviceLabels(*keyboard);
    enableTab(*views_.apcTabView, keyboard->supportAPC);
    enableTab(*views_.keylockTabView, true);
    enableTab(*views_.settingTabView, true);
    for (auto* tab : views_.keyboardTabs()) {
        setTabState(*tab, TabStatus::notActive, tab->tabGradient);
    }
    setApcTabMenuSelectTitle("");
    restoreTabOnConnect(true);
    if (!keyboard->supportAPC && (AppParam::functionTabSelect == FunctionTab::ApcSetting ||
                                  AppParam::functionTabSelect == FunctionTab::MButtonSetting)) {
        AppParam::functionTabSelect = FunctionTab::GamingSetting;
    }
    selectFunctionTab(AppParam::functionTabSelect);
    showTabRow(true);
    putPictureUnderHeader();
    if (!loadConnectedParams(*keyboard)) {
        return;
    }
}

void MainViewController::rerirezMouseDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                                            const MouseProfile& mouseProfile) {
    auto mouse = std::make_shared<MouseEntry>();
    if (!openForConnect(*mouse, mouseProfile.profilePath, entry.deviceLocation,
                        "mouse open error.")) {
        return;
    }
    MouseImage images;
    if (mouseProfile.LoadMouseTabImages(images) != kalvero::AppError::NoError) {
        KALVERO_LOG_INFO("mouse image not found.");
        mouse->close(true);
        return;
    }
    mouseImages_ = MouseBodyImage(std::move(images));
    views_.keyboardErrorView->hide();
    takeConnectedDevice(mouse, entry.deviceLocation);
    // Each tab gets its first picture of this mouse when it is first shown,
    // so a connection decodes only the pictures someone looks at.
    for (const FunctionTab tab : kMouseTabs) {
        setBodyPicture(tab, std::nullopt);
    }
    shownLedPicture_.reset();
    firstMousePictures_ = {std::begin(kMouseTabs), std::end(kMouseTabs)};
    showDeviceLabels(*mouse);
    for (auto* tab : views_.mouseTabs()) {
        enableTab(*tab, true);
        setTabState(*tab, TabStatus::notActive, tab->tabGradient);
    }
    restoreTabOnConnect(false);
    selectFunctionTab(AppParam::functionTabSelect);
    selectOtherSetting_ = false;
    showTabRow(false);
    putPictureUnderHeader();
    if (!loadConnectedParams(*mouse)) {
        return;
    }
    checkFirmwareUpdata();
}

bool MainViewController::openForConnect(IDeviceEntry& device, const std::string& profilePath,
                                        std::int64_t location, const char* openError) {
    if (device.loadProfile(profilePath) != kalvero::AppError::NoError) {
        return false;
    }
    const kalvero::AppError opened = device.open(location);
    if (opened == kalvero::AppError::AbortFirmwareUpdate) {
        kalvero::AppUtil::messageBox("RetryFirmwareUpdate", "OK", "");
    } else if (opened != kalvero::AppError::NoError) {
        KALVERO_LOG_INFO(openError);
        setRerirezedDeviceError(location);
        return false;
    }
    return true;
}

void MainViewController::takeConnectedDevice(std::shared_ptr<IDeviceEntry> device,
                                             std::int64_t location) {
    disconnectDevice(false);
    const DeviceType type = device->deviceType();
    AppParam::setDevice(std::move(device));
    AppParam::selectDeviceLocation = location;
    AppParam::selectDeviceType = type;
    conectDeviceLocation_ = location;
    AppParam::functionApcSettingSelect = FunctionItem::None;
    AppParam::functionLedSettingSelect = FunctionItem::None;
    AppParam::keyDrawMode = KeyDrawFrom::None;
    AppParam::appCropMode = CropMode::None;
    AppParam::appKeyAnimation = KeyAnimation::None;
}

bool MainViewController::loadConnectedParams(IDeviceEntry& device) {
    if (device.loadDeviceParam() != kalvero::AppError::NoError &&
        AppParam::selectDeviceLocation != 0) {
        setRerirezedDeviceError(AppParam::selectDeviceLocation);
        return false;
    }
    selectFunctionTab(AppParam::functionTabSelect);
    return true;
}

void MainViewController::showDeviceLabels(const IDeviceEntry& device) {
    const bool mouse = device.deviceType() == DeviceType::Mouse;
    const DeviceLabels labels(device.modelName(), device.modelNumber(), device.firmwareVersion(),
                              mouse);
    if (labels.modelName) {
        views_.modelNameLabel->setText(*labels.modelName);
    }
    views_.selectKeybordButton->show();
    views_.keyboardNameLabel->setText(QString::fromStdString(device.modelName()));
    if (labels.modelNumber) {
        views_.keyboardModelLabel->setText(*labels.modelNumber);
    }
    if (labels.firmware) {
        views_.keyboardFirmwareLabel->setText(*labels.firmware);
    }
    views_.sendButton->hide();
    views_.saveProfileButton->setEnabled(true);
    views_.loadProfileButton->setEnabled(true);
}

void MainViewController::showTabRow(bool keyboard) {
    for (auto* tab : views_.keyboardTabs()) {
        tab->setVisible(keyboard);
    }
    for (auto* tab : views_.mouseTabs()) {
        tab->setVisible(!keyboard);
    }
}

void MainViewController::convertDeviceTabSelect() {
    if (isKeyboardDevice()) {
        if (selectMOtherSetting_ && AppParam::functionTabSelect > FunctionTab::MSensorSetting) {
            AppParam::functionTabSelect = FunctionTab::OtherSetting;
            beforeTab_ = FunctionTab::None;
        }
        selectMOtherSetting_ = false;
    } else {
        selectOtherSetting_ = false;
    }
}

void MainViewController::restoreTabOnConnect(bool keyboard) {
    convertDeviceTabSelect();
    bool& flag = keyboard ? selectOtherSetting_ : selectMOtherSetting_;
    if (flag) {
        AppParam::functionTabSelect =
            keyboard ? FunctionTab::OtherSetting : FunctionTab::MOtherSetting;
        beforeTab_ = FunctionTab::None;
        flag = false;
    } else if (beforeTab_ != FunctionTab::None) {
        AppParam::functionTabSelect = beforeTab_;
        beforeTab_ = FunctionTab::None;
    }
}

void MainViewController::disconnectDevice(bool reflectUi) {
    AppParam::device()->close(AppUtil::isRerirezedDevice(conectDeviceLocation_));
    conectDeviceLocation_ = -1;
    if (AppParam::selectDeviceType == DeviceType::Mouse) {
        AppParam::setDevice(std::make_shared<MouseEntry>());
    } else {
        AppParam::setDevice(std::make_shared<KeyboardEntry>());
    }
    AppParam::keyboardSettingsChanged = false;
    if (!reflectUi || isFirmupdateEnding_) {
        return;
    }
    if (deviceList_.empty() && !currentKeyboardView_.isNull()) {
        currentKeyboardView_->setBodyImage(std::nullopt);
        currentKeyboardView_->setButtonImage(std::nullopt);
        currentKeyboardView_->hide();
    }
    showNoDevice();
    displayKeyboardList(false);
    views_.modelNameLabel->clear();
    views_.keyboardNameLabel->clear();
    views_.selectKeybordButton->hide();
    views_.keyboardModelLabel->setText(Theme::localized("ModelNumber"));
    views_.keyboardFirmwareLabel->setText(Theme::localized("FirmwareVersion"));
    views_.sendButton->hide();
    views_.saveProfileButton->setEnabled(false);
    views_.loadProfileButton->setEnabled(false);
    closeTabMenus(false);
    const FunctionTab current = AppParam::functionTabSelect;
    if (AppParam::selectDeviceType != DeviceType::Mouse) {
        AppParam::functionApcSettingSelect = FunctionItem::None;
        AppParam::functionLedSettingSelect = FunctionItem::None;
        enableTab(*views_.apcTabView, false);
        enableTab(*views_.keylockTabView, false);
        enableTab(*views_.settingTabView, true);
        showTabRow(true);
        setApcTabMenuSelectTitle("");
        if (current != FunctionTab::OtherSetting) {
            beforeTab_ = current;
            selectFunctionTab(FunctionTab::OtherSetting);
        }
        tabs_->otherSettingController.enableMenuItem(false);
    } else {
        AppParam::functionMouseButtonSettingSelect = FunctionItem::None;
        closeMousePopovers();
        for (auto* tab : views_.mouseTabs()) {
            enableTab(*tab, tab == views_.mouseOtherTabView);
        }
        showTabRow(false);
        if (current != FunctionTab::MOtherSetting) {
            beforeTab_ = current;
            selectFunctionTab(FunctionTab::MOtherSetting);
        }
    }
    updateKeyboardSettingsChanged();
}

void MainViewController::showNoDevice() {
    const QRectF body = views_.mainView->bodyRect;
    views_.keyboardErrorView->setGeometry(body.toRect());
    views_.keyboardErrorView->show();
    views_.keyboardErrorView->raise();
    views_.pictureParent->hide();
    views_.mainHeaderView->raise();
    views_.mainFooterView->raise();
}

// ------------------------------------------------------------------ sending, dialogs, quitting

void MainViewController::updateKeyboardSettingsChanged() {
    const bool changed = AppParam::keyboardSettingsChanged;
    if (views_.sendButton->isHidden() != changed) {
        return;
    }
    if (changed) {
        const char* icon =
            isKeyboardDevice() ? "savekeyboard_KeyBoard_ICON.png" : "savemouse_Mouse_ICON.png";
        if (const auto picture = platform::ImageLibrary::themed(icon, true)) {
            views_.sendButton->setImage(*picture);
        }
    }
    views_.sendButton->setVisible(changed);
    fixKeyViewOrder();
}

AppError MainViewController::onSaveTheKeyboard() {
    const char* question =
        isKeyboardDevice() ? "CheckKeyboardSettingsSave" : "CheckMouseSettingsSave";
    if (kalvero::AppUtil::messageBox(question, "Yes", "No") != 1) {
        return AppError::UiCancel;
    }
    const auto device = AppParam::device();
    device->hidWait();
    const AppError stored = fromShared(device->CMD_RegistSetting());
    if (stored != AppError::NoError) {
        if (AppParam::selectDeviceLocation != 0) {
            setRerirezedDeviceError(AppParam::selectDeviceLocation);
        }
        return stored;
    }
    device->hidWait();
    AppParam::keyboardSettingsChanged = false;
    updateKeyboardSettingsChanged();
    return AppError::NoError;
}

void MainViewController::pushSendButton() {
    closeMousePopovers();
    if (!AppParam::device()->isEnable() || !AppParam::keyboardSettingsChanged) {
        return;
    }
    setDialogMask(true);
    onSaveTheKeyboard();
    setDialogMask(false);
}

int MainViewController::runProfileDialog(std::shared_ptr<ThemedDialog>& field, MainDialog kind) {
    closeMousePopovers();
    const auto dialog = std::dynamic_pointer_cast<Q2Dialog>(MainDialogFactory::make(kind));
    if (!dialog) {
        return 0;
    }
    field = dialog;
    // The local keeps the dialog alive while it runs, even when the next
    // opening replaces the field.
    return dialog->runFromMainWindow();
}

void MainViewController::buttonSaveClick() {
    if (isKeyboardDevice()) {
        runProfileDialog(dialogProfileSave, MainDialog::ProfileSave);
    } else {
        runProfileDialog(dialogMProfileSave, MainDialog::MProfileSave);
    }
}

void MainViewController::buttonLoadClick() {
    const int answer = isKeyboardDevice()
                           ? runProfileDialog(dialogProfileLoad, MainDialog::ProfileLoad)
                           : runProfileDialog(dialogMProfileLoad, MainDialog::MProfileLoad);
    if (answer == 1) {
        selectFunctionTab(AppParam::functionTabSelect);
    }
}

void MainViewController::appendKeyboardProfileList() {
    const fs::path folder = fs::path(platform::Folders::olderComputerFolder());
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder, ec)) {
            KALVERO_LOG_INFO("Error: create profile copy directory");
            kalvero::AppUtil::messageBox("FailedToAccessFolder", "OK", "");
            return;
        }
    }
    // The chosen file is read as the check read it, and replaces a copy of
    // the same name only once the new copy is complete.
    const fs::path source(AppParam::firmwareFilePath);
    std::string bytes;
    std::string error;
    if (platform::OutsideFile::read(source.string(), platform::ZipArchive::kMaxArchiveSize,
                                    bytes) != platform::OutsideFile::Status::Ok ||
        !platform::AtomicFile::write((folder / source.filename()).string(), bytes, error)) {
        kalvero::AppUtil::messageBox("FailedToAccessFile", "OK", "");
        KALVERO_LOG_INFO("Error: create profile copy directory");
        return;
    }
    if (keyEnum_) {
        keyEnum_->enumDeviceProfile(true);
    }
    keyboardListChanged(true);
}

void MainViewController::execFirmwareUpdate() {
    removeMaskView();
    isFirmupdating_ = true;
    AppError result = AppError::NoError;
    {
        // The progress panel covers the window for the run; a failure is
        // shown while it is still up.
        DialogFirmwareUpdate panel(*mainView());
        result = panel.startUpdate();
    }
    isFirmupdating_ = false;
    if (result != AppError::NoError) {
        setRerirezedDeviceError(conectDeviceLocation_);
        return;
    }
    const std::int32_t location = AppParam::selectDeviceLocation;
    isFirmupdateEnding_ = true;
    disconnectDevice(false);
    const double wait = AppParam::device()->deviceType() == DeviceType::Mouse ? 1.0 : 0.5;
    QTimer::singleShot(milliseconds(wait), this, [this, location] {
        if (!isFirmupdateEnding_ && !AppUtil::isRerirezedDevice(location)) {
            setRerirezedDeviceError(location);
        }
    });
}

void MainViewController::checkFirmwareUpdata() {
    const auto mouse = std::dynamic_pointer_cast<MouseEntry>(AppParam::device());
    if (!mouse || doneShowFirmwareUpdateMassage_ || conectDeviceLocation_ < 0) {
        return;
    }
    if (mouse->isOldFirmwareNeedUpdate()) {
        doneShowFirmwareUpdateMassage_ = true;
        QTimer::singleShot(milliseconds(0.5), this, [this] { showFirmwareCheckDialog(); });
    }
}

void MainViewController::showFirmwareCheckDialog() {
    const auto dialog =
        std::dynamic_pointer_cast<Q2Dialog>(MainDialogFactory::make(MainDialog::FirmwareCheck));
    if (!dialog) {
        return;
    }
    dialogFwCheck_ = dialog;
    dialog->runFromMainWindow();
}

void MainViewController::pushAboutMenu() {
    closeTabMenus(true);
    if (AppParam::functionTabSelect == FunctionTab::MButtonSetting) {
        closeMousePopovers();
    }
    DialogVersionInfo::show(dialogVersionInfo_);
}

bool MainViewController::isAnyDialogUp() const {
    if (dialogMessageBox_ && dialogMessageBox_->window() != nullptr) {
        return true;
    }
    for (const auto* field : {&dialogProfileSave, &dialogProfileLoad, &dialogIndicatorLedSettings,
                              &dialogFirmwareFileSelect, &dialogProfileFolderSelect,
                              &dialogAppendKeyboard, &dialogCustomKeySetting}) {
        if (*field && (*field)->window() != nullptr) {
            return true;
        }
    }
    return false;
}

bool MainViewController::windowClosing() {
    closeMousePopovers();
    // A quit on a signal has ended the dialogs and waited for the transfer,
    // and drops unsent changes as "Yes" does, without asking.
    const bool asks = !platform::QuitSignals::isQuitting();
    if (asks && (isFirmupdating_ || isAnyDialogUp())) {
        return false;
    }
    if (asks && AppParam::device()->isEnable() && AppParam::keyboardSettingsChanged &&
        kalvero::AppUtil::messageBox("ApplicationExitCheck", "Yes", "No") != 1) {
        return false;
    }
    if (keyEnum_) {
        AppParam::device()->close(true);
    }
    AppParam::windowPlacement.normalPosition =
        platform::fromQRectF(platform::Placement::frame(*window_));
    if (beforeTab_ != FunctionTab::None) {
        AppParam::functionTabSelect = beforeTab_;
    }
    ApplicationProfile::save();
    return true;
}

}  // namespace kalvero::q2
