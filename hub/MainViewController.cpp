/*
 * Builds the hub's main window and connects it to the device list. viewDidLoad fills the views
 * made by the constructor, creates the enumerator, makes the first cards and starts the count
 * timer. From then on a changed set of devices goes through keyboardListChanged, which rebuilds
 * the cards and redraws them a little later. showMenuDeviceListCount, refreshFolded_,
 * firmwareUpdating_ and HubActivity::Busy keep such refreshes out of an open menu, a device wait
 * or a firmware update. Settings are edited in local copies that go back to AppParam when the
 * window closes.
 */
#include "hub/MainViewController.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "CommonSource/Controls/DialogMessageBox.h"
#include "CommonSource/Controls/Layer.h"
#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/MaskView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/WindowOutline.h"
#include "CommonSource/Controls/WindowResizeBand.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTHeaderBarView.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Controls/ZTView.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Device/DeviceLockFirmupdate.h"
#include "CommonSource/Device/IDeviceEntry.h"
#include "CommonSource/Device/InterAppNotification.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/MouseEntry.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/RerirezProfile.h"
#include "hub/DeviceInfoListViewController.h"
#include "hub/DialogFirmwareFileSelect.h"
#include "hub/DialogSettings.h"
#include "hub/FirmUpdate.h"
#include "hub/HubActivity.h"
#include "hub/InterAppRequest.h"
#include "platform/core/Clock.h"
#include "platform/core/Folders.h"
#include "platform/core/QuitSignals.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Minimise.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtGeometry.h"

namespace kalvero::hub {

namespace {

constexpr int kHeaderHeight = 56;
constexpr int kMenuWidth = 220;
constexpr int kGap = 20;
constexpr double kWindowCorner = 15.0;

// QTimer takes whole real milliseconds, and an interval of 0 would fire on every turn of the loop,
// so the result is at least 1: a span that toReal makes 0.0005 s is cut to 0 ms and raised to 1.
int scaledMilliseconds(double seconds) {
    return std::max(1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            platform::Clock::toReal(seconds))
                                            .count()));
}

std::optional<QImage> themed(const char* name) {
    return platform::ImageLibrary::themed(name, Theme::isDark());
}

void setButtonImage(ZTIconButton& button, const char* name) {
    if (const auto image = themed(name)) {
        button.setImage(*image);
    }
}

}  // namespace

// The window must be built first, since the default frame is computed from it, and the stored
// profile is loaded after that default so that a kept frame can replace it.
MainViewController::MainViewController() {
    AppParam::mainController = this;
    AppParam::applicationType = ApplicationType::RERIREZ;
    buildLayout();
    // Without a frame kept from an earlier run the window opens at its
    // layout's size in the middle of the screen.
    AppParam::windowPlacement.normalPosition =
        platform::fromQRectF(platform::Placement::centredOnScreen(*baseWindow_));
    RerirezProfile().load();
    // Installed on the application, because pop-up windows belong to other classes and their show
    // and hide events must be seen here too.
    qApp->installEventFilter(this);
}

MainViewController::~MainViewController() {
    qApp->removeEventFilter(this);
    platform::DistributedNotificationCenter::defaultCenter().removeObserver(renameObserver_);
    if (AppParam::mainController.load() == this) {
        AppParam::mainController = nullptr;
    }
}

void MainViewController::buildLayout() {
    baseWindow_ = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::Window);
    baseWindow_->setAttribute(Qt::WA_TranslucentBackground);
    baseWindow_->setWindowTitle("KALVERO Voziduv");
    // The layout's size is the smallest that shows the menu and a card whole.
    baseWindow_->setMinimumSize(kWindowSize);
    baseWindow_->resize(kWindowSize);
    baseWindow_->installEventFilter(this);
    mainView = platform::makeChild<MainView>(baseWindow_.get());
    WindowOutline::drawnBy(*mainView);
    mainHeaderView = platform::makeChild<ZTHeaderBarView>(baseWindow_.get());
    auto* title = platform::makeChild<QLabel>(mainHeaderView);
    // viewDidLoad casts this pointer to QLabel without a check, so the widget made here must stay
    // one.
    mainTitleImageView = title;
    minButton = platform::makeChild<ZTIconButton>(mainHeaderView);
    maxButton = platform::makeChild<ZTIconButton>(mainHeaderView);
    closeButton = platform::makeChild<ZTIconButton>(mainHeaderView);
    mainMenuViewController = platform::makeChild<MainMenuViewController>(mainView);
    device_view = platform::makeChild<ZTView>(mainView);
    connect(closeButton, &QAbstractButton::clicked, this, [this] { pushCloseButton(); });
    connect(minButton, &QAbstractButton::clicked, this, [this] { pushDockButton(); });
    connect(maxButton, &QAbstractButton::clicked, this, [this] { pushFullScreenButton(); });
    // The settings entry opens the dialog instead of moving the menu's mark,
    // which stays on the device list.
    ZTSettingButton* settingsEntry = mainMenuViewController->menu[3];
    // With no slot named, this removes every connection from this signal to the menu controller,
    // its own selection handling included.
    QObject::disconnect(settingsEntry, &QAbstractButton::clicked, mainMenuViewController, nullptr);
    settingsEntry->setCheckable(false);
    connect(settingsEntry, &QAbstractButton::clicked, this, [this] { settingsMenu_Click(); });
    // Over every view, so that the edges resize the window.
    platform::makeChild<WindowResizeBand>(baseWindow_.get());
    layoutToWindow();
}

// Everything is placed by hand from the window's size. For 1000 x 700 the menu gets 220 x 644 at
// (0, 56) and the device view 740 x 604 at (240, 76), which leaves 20 free on each side of it. The
// header buttons count from the right edge, 40 apart.
void MainViewController::layoutToWindow() {
    const QSize size = baseWindow_->size();
    mainView->setGeometry(0, 0, size.width(), size.height());
    mainHeaderView->setGeometry(0, 0, size.width(), kHeaderHeight);
    mainTitleImageView->setGeometry(24, 12, 240, 32);
    closeButton->setGeometry(size.width() - 44, 12, 32, 32);
    maxButton->setGeometry(size.width() - 84, 12, 32, 32);
    minButton->setGeometry(size.width() - 124, 12, 32, 32);
    mainMenuViewController->move(0, kHeaderHeight);
    mainMenuViewController->resize(kMenuWidth, size.height() - kHeaderHeight);
    device_view->setGeometry(kMenuWidth + kGap, kHeaderHeight + kGap,
                             size.width() - kMenuWidth - 2 * kGap,
                             size.height() - kHeaderHeight - 2 * kGap);
    if (deviceInfoList) {
        deviceInfoList->setFrame(device_view->rect());
    }
    if (maskView_) {
        maskView_->setGeometry(mainView->rect());
    }
}

// The order matters: initDialogItem creates deviceInfoList and windowSourceInitialized creates the
// enumerator, and both must exist before keyboardListChanged makes the first cards and autoStart
// uses the list.
void MainViewController::viewDidLoad() {
    const platform::Rect& placement = AppParam::windowPlacement.normalPosition;
    if (placement.size.width == 0 || placement.size.height == 0) {
        AppParam::windowPlacement.normalPosition =
            platform::fromQRectF(platform::Placement::centredOnScreen(*baseWindow_));
    }
    if (const auto title = themed("app-name@2x.png")) {
        static_cast<QLabel*>(mainTitleImageView)->setPixmap(QPixmap::fromImage(*title));
    }
    setButtonImage(*minButton, "icon-minimize-to-taskbar@2x.png");
    setButtonImage(*maxButton, "icon-minimize-maximize@2x.png");
    setButtonImage(*closeButton, "icon-close@2x.png");
    mainView->layer().backgroundColor =
        Theme::color(AppParam::MainBackgroundColorLight, AppParam::MainBackgroundColorDark);
    _AppLanguage = AppParam::appLanguage;
    _Theme = AppParam::appTheme;
    _AutoStart = AppParam::autoStart;
    initDialogItem();

    mainHeaderView->layer().cornerRadius = kWindowCorner;
    mainHeaderView->layer().maskedCorners = Layer::kMinXMaxYCorner | Layer::kMaxXMaxYCorner;
    mainHeaderView->head(*baseWindow_, minButton, maxButton);

    mainMenuViewController->mainMenuView->layer().cornerRadius = kWindowCorner;
    mainMenuViewController->mainMenuView->layer().maskedCorners = Layer::kMaxXMinYCorner;
    mainMenuViewController->menu[0]->setText(Theme::localized("RerirezSideBarMenuDevice"));
    if (const auto arrow = themed("arrow@2x.png")) {
        mainMenuViewController->menuArrow[0]->setPixmap(QPixmap::fromImage(*arrow));
    }
    mainMenuViewController->menu[3]->setText(" " + Theme::localized("RerirezSideBarSetting"));
    mainMenuViewController->menu[1]->hide();
    mainMenuViewController->menuArrow[1]->hide();
    mainMenuViewController->menu[2]->hide();
    mainMenuViewController->menuArrow[2]->hide();
    mainMenuViewController->menuSelect(0);
    if (const auto stroke = themed("stroke-3@2x.png")) {
        mainMenuViewController->menu[3]->setImage(*stroke);
    }
    for (auto* entry : mainMenuViewController->menu) {
        entry->setFocusPolicy(Qt::NoFocus);
    }

    windowSourceInitialized();
    renameObserver_ = platform::DistributedNotificationCenter::defaultCenter().addObserver(
        InterAppNotification::kChangeDeviceName,
        [this](const std::string&, const platform::UserInfo& info) {
            // A rename may read the keyboard; none talks to it during an update.
            if (firmwareUpdating_) {
                heldRenames_.push_back(info);
            } else {
                updateDeviceListNotification(info);
            }
        },
        InterAppNotification::limits(InterAppNotification::kChangeDeviceName));
    keyboardListChanged();
    if (AppParam::autoStart) {
        deviceInfoList->autoStart(devices.deviceList);
    }
    // The baseline for the count timer: left empty, its first tick would take the devices already
    // present for a change and refresh again. requestDeviceInfo also asks nothing while this list
    // is empty.
    devices.currentDevicePathList = devices.presentDevices();
    pollingSearchDeviceTimer_ = std::make_unique<QTimer>();
    connect(pollingSearchDeviceTimer_.get(), &QTimer::timeout, this,
            [this] { polingSearchDeviceTimer(); });
    pollingSearchDeviceTimer_->start(scaledMilliseconds(kCountSeconds));
}

void MainViewController::viewWillAppear() {
    baseWindow_->show();
    baseWindow_->raise();
    baseWindow_->activateWindow();
}

void MainViewController::initDialogItem() {
    mainHeaderView->layer().backgroundColor =
        Theme::color(AppParam::BackgroundColorLight, AppParam::BackgroundColorDark);
    mainHeaderView->isMouseEvenThrough = true;
    ApplyUserIcon();
    mainMenuViewController->labelUserName->setText(QString::fromStdString(AppParam::userName));
    deviceInfoList = std::make_unique<DeviceInfoListViewController>(device_view);
    deviceInfoList->baseView->layer().cornerRadius = kWindowCorner;
    deviceInfoList->baseView->layer().maskedCorners =
        Layer::kMinXMaxYCorner | Layer::kMaxXMaxYCorner;
    deviceInfoList->delegate = this;
    device_view->layer().cornerRadius = kWindowCorner;
    deviceInfoList->setFrame(device_view->rect());
}

// Moves the frame back by what sticks out on the far side, but not past the near edge, and keeps
// its size. In a visible width of 0 to 1440, x 1000 with width 600 sticks out by 160 and moves to
// 840; with width 1600 at x 0 the result is max(0, -160) = 0, so the origin stays visible.
QRectF MainViewController::clampedPlacement(const QRectF& frame, const QRectF& visible) {
    const auto axis = [](double origin, double size, double vOrigin, double vSize) {
        const double overflow = std::max(0.0, (origin + size) - (vOrigin + vSize));
        return std::max(vOrigin, origin - overflow);
    };
    return QRectF(axis(frame.x(), frame.width(), visible.x(), visible.width()),
                  axis(frame.y(), frame.height(), visible.y(), visible.height()), frame.width(),
                  frame.height());
}

void MainViewController::windowSourceInitialized() {
    devices.initKeyboardEnum();
    const QRectF saved = platform::toQRectF(AppParam::windowPlacement.normalPosition);
    if (QGuiApplication::primaryScreen() == nullptr) {
        return;
    }
    const QRectF placed = clampedPlacement(saved, platform::Placement::visibleFrame());
    AppParam::windowPlacement.normalPosition = platform::fromQRectF(placed);
    baseWindow_->resize(placed.size().toSize());
    platform::Placement::setOrigin(*baseWindow_, placed.topLeft());
    // A hidden window gets its resize event only when it is shown, so the children are laid out
    // here at once.
    layoutToWindow();
}

// The result tells why the user's own picture was not used; the stock picture is shown in that
// case. Without a shared folder the method returns before it touches the view.
AppError MainViewController::ApplyUserIcon() {
    const std::optional<std::string> folder = platform::Folders::sharedFolder();
    if (!folder) {
        return AppError::Error;
    }
    const std::string path = *folder + "/UserImage.png";
    std::error_code ec;
    AppError result = AppError::NoError;
    std::optional<QImage> image;
    if (!std::filesystem::exists(path, ec)) {
        result = AppError::FileNotExist;
    } else if (!(image = platform::ImageLibrary::load(path))) {
        result = AppError::FileRead;
    }
    if (!image) {
        image = themed("user-photo-copy@2x.png");
    }
    LayerImageView& view = *mainMenuViewController->userImage;
    view.setPixmap(image ? QPixmap::fromImage(*image) : QPixmap());
    view.setScaledContents(true);
    view.layer.cornerRadius = kWindowCorner;
    view.layer.maskedCorners = Layer::kMaxXMaxYCorner;
    view.update();
    return result;
}

void MainViewController::setDialogMask(bool enableMask) {
    if (!enableMask) {
        removeMaskView();
        return;
    }
    if (!maskView_) {
        maskView_ = platform::makeChild<MaskView>(baseWindow_.get(), mainView->rect(),
                                                  roundCorner::all, false);
        maskView_->layer().cornerRadius = 10.0;
    }
    maskView_->raise();
    maskView_->show();
}

bool MainViewController::hasMaskView() const {
    return !maskView_.isNull();
}

void MainViewController::removeMaskView() {
    if (maskView_) {
        maskView_->hide();
        // Deletion waits for the event loop, so this can be called from within one of the mask's
        // own events; clearing the pointer makes hasMaskView false at once.
        maskView_->deleteLater();
        maskView_.clear();
    }
}

void MainViewController::setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) {
    dialogMessageBox_ = std::move(box);
}

std::shared_ptr<DialogMessageBox> MainViewController::dialogMessageBox() const {
    return dialogMessageBox_;
}

std::optional<platform::Rect> MainViewController::baseWindowFrame() const {
    if (!baseWindow_->isVisible()) {
        return std::nullopt;
    }
    return platform::fromQRectF(platform::Placement::frame(*baseWindow_));
}

void MainViewController::toggleFullScreen() {
    if (baseWindow_->isFullScreen()) {
        baseWindow_->showNormal();
    } else {
        baseWindow_->showFullScreen();
    }
}

// The dialog starts from the working values, and only result 1 takes its values back into them.
// AppParam's language, theme and start setting are written in windowClosing, not here.
void MainViewController::settingsMenu_Click() {
    dialogSettings = std::make_unique<DialogSettings>();
    dialogSettings->_AppLanguage = _AppLanguage;
    dialogSettings->_Theme = _Theme;
    dialogSettings->_AutoStart = _AutoStart;
    dialogSettings->userIconChanged = [this] { ApplyUserIcon(); };
    dialogSettings->InitDialogItem();
    const int result = dialogSettings->runFromMainWindow(true);
    if (result == 1) {
        _AppLanguage = dialogSettings->_AppLanguage;
        _Theme = dialogSettings->_Theme;
        _AutoStart = dialogSettings->_AutoStart;
    }
    // Runs after a cancel as well, so the picture shown matches the file in either case.
    ApplyUserIcon();
    if (result == 1) {
        mainMenuViewController->labelUserName->setText(QString::fromStdString(AppParam::userName));
        RerirezProfile().SaveCommonProfile(_Theme, _AppLanguage);
    }
}

void MainViewController::pushCloseButton() {
    if (windowClosing()) {
        QCoreApplication::quit();
    }
}

void MainViewController::pushFullScreenButton() {
    toggleFullScreen();
}

void MainViewController::pushDockButton() {
    platform::Minimise::toTaskBar(*baseWindow_);
}

void MainViewController::pushUsersManualMenu() {
    const QUrl url(Theme::localized("WebLink_DeviceManual"), QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty()) {
        QDesktopServices::openUrl(url);
    }
}

// The location is needed for close() before it is zeroed. A fresh entry of the selected kind then
// takes the device's place, so code that uses AppParam::device() without a check, such as
// windowClosing, still has an object.
void MainViewController::disconnectDevice() {
    AppParam::device()->close(AppUtil::isRerirezedDevice(conectDeviceLocation));
    conectDeviceLocation = 0;
    if (AppParam::selectDeviceType == DeviceType::Mouse) {
        AppParam::setDevice(std::make_shared<MouseEntry>());
    } else {
        AppParam::setDevice(std::make_shared<KeyboardEntryQ3>());
    }
}

// Has side effects: when it allows the close it also closes the device and saves the profiles. It
// refuses while the settings dialog is open or an update runs, and nothing is changed then.
bool MainViewController::windowClosing() {
    // A quit on a signal has ended the dialogs and waited for the update.
    if (!platform::QuitSignals::isQuitting() &&
        ((dialogSettings && dialogSettings->window() != nullptr) || firmwareUpdating_)) {
        return false;
    }
    if (devices.keyEnum) {
        AppParam::device()->close(true);
    }
    AppParam::windowPlacement.normalPosition =
        platform::fromQRectF(platform::Placement::frameToKeep(
            *baseWindow_, platform::toQRectF(AppParam::windowPlacement.normalPosition)));
    AppParam::appLanguage = _AppLanguage;
    AppParam::appTheme = _Theme;
    AppParam::autoStart = _AutoStart;
    RerirezProfile().SaveCommonProfile(_Theme, _AppLanguage);
    RerirezProfile().save();
    return true;
}

// Rebuilds at once but redraws later: the rebuild may wait on keyboards, and the follow-up timer
// then draws the cards as they are at that moment and asks KALVERO Q3 Software for its answer.
// While an update folds refreshes the call does nothing; pushFirmUpdate makes up for it with one
// call at the end.
void MainViewController::keyboardListChanged() {
    if (refreshFolded_) {
        return;
    }
    devices.updateDevicePathList();
    if (!devices.planeDeviceList.empty() && deviceInfoList) {
        deviceInfoList->DeviceListNon->hide();
    }
    const bool changed = devices.updateDeviceList(devices.deviceList);
    QPointer<MainViewController> self(this);
    QTimer::singleShot(scaledMilliseconds(kRefreshFollowUpSeconds), this, [self, changed] {
        if (!self) {
            return;
        }
        if (changed && self->deviceInfoList) {
            self->deviceInfoList->updateDeviceList(self->devices.rerirezDeviceList);
        }
        self->requestDeviceInfo();
    });
}

// One answer names one device, so a call completes at most one card. It blocks for up to
// kRequestSeconds while the main loop turns, with a Busy held so that the timers stay out.
void MainViewController::requestDeviceInfo() {
    if (!AppUtil::checkQ3AlreadyRunning() || devices.currentDevicePathList.empty()) {
        return;
    }
    const auto answer = InterAppRequest::sendRequestSynchronously(
        InterAppNotification::kRequestDeviceInfo, {}, kRequestSeconds);
    if (answer && devices.reciveDeviceInfoNotification(*answer) && deviceInfoList) {
        deviceInfoList->updateDeviceList(devices.rerirezDeviceList);
    }
}

// Runs in one of two modes. While the firmware file dialog exists, only a removal is looked for;
// otherwise a tick is skipped during a wait or an open menu, and the difference is found at a
// later tick because currentDevicePathList is left unchanged.
void MainViewController::polingSearchDeviceTimer() {
    if (devices.keyEnum && dialogFirmSelect) {
        watchFirmwareFileDialog();
        return;
    }
    if (!devices.keyEnum || HubActivity::isBusy() || showMenuDeviceListCount) {
        return;
    }
    const HubDeviceList::EntryList present = devices.presentDevices();
    if (HubDeviceList::signatureOf(present) ==
        HubDeviceList::signatureOf(devices.currentDevicePathList)) {
        return;
    }
    const std::size_t oldCount = devices.currentDevicePathList.size();
    devices.currentDevicePathList = present;
    keyboardListChanged();
    // Only a lower count closes open dialogs: 2 to 1 does, while one device swapped for another
    // between ticks refreshes the cards alone.
    if (present.size() < oldCount) {
        plugInOffKeyboard();
    }
}

void MainViewController::watchFirmwareFileDialog() {
    // The update holds the list still; a device gone while the user chooses a
    // file only closes the dialog (and a message box over it). The list
    // catches up on the next tick after the update.
    if (dialogFirmSelect->window() == nullptr || !dialogFirmSelect->window()->isVisible()) {
        return;
    }
    const HubDeviceList::Signature present = HubDeviceList::signatureOf(devices.presentDevices());
    const HubDeviceList::Signature known =
        HubDeviceList::signatureOf(devices.currentDevicePathList);
    // Compares members rather than counts: with A and B known and A and C present, B is missing
    // and the dialog closes, though both lists hold two. A newly added device alone changes
    // nothing. binary_search relies on the sorting done by signatureOf.
    const bool removed = std::any_of(known.begin(), known.end(), [&](const auto& device) {
        return !std::binary_search(present.begin(), present.end(), device);
    });
    if (removed) {
        plugInOffKeyboard();
    }
}

// The count is an optional and marks the menu as open even when it is 0; while it is set the count
// timer skips its refresh.
void MainViewController::menuWiiShowNotification() {
    const HubDeviceList::EntryList present = devices.presentDevices();
    showMenuDeviceListCount = present.size();
    menuDevices_ = HubDeviceList::signatureOf(present);
    pollingTimer_ = std::make_unique<QTimer>();
    connect(pollingTimer_.get(), &QTimer::timeout, this, [this] { polingDeviceTimer(); });
    pollingTimer_->start(scaledMilliseconds(kMenuWatchSeconds));
}

void MainViewController::polingDeviceTimer() {
    if (!showMenuDeviceListCount || HubActivity::isBusy()) {
        return;
    }
    // The watch compares which devices are present, not only how many.
    if (HubDeviceList::signatureOf(devices.presentDevices()) == menuDevices_) {
        return;
    }
    // Reset before the pop-up closes, because its hide event runs menuDidHideNotification, which
    // drops the timer too; hence the null check below. The count timer is free again and finds the
    // change at a later tick.
    showMenuDeviceListCount.reset();
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    if (pollingTimer_) {
        pollingTimer_->stop();
        pollingTimer_.reset();
    }
}

void MainViewController::menuDidHideNotification() {
    showMenuDeviceListCount.reset();
    if (pollingTimer_) {
        pollingTimer_->stop();
        pollingTimer_.reset();
    }
}

// Serves both as the window's own filter and as the application's. A refused close is the one
// event swallowed here, which keeps the window open; the others are passed on.
bool MainViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == baseWindow_.get()) {
        if (event->type() == QEvent::Resize) {
            layoutToWindow();
            if (deviceInfoList) {
                deviceInfoList->moveCenterNonMessages();
            }
        } else if (event->type() == QEvent::Close && !windowClosing()) {
            event->ignore();
            return true;
        }
        return false;
    }
    // Pop-up menus (the settings dialog's pop-ups among them) begin and end tracking.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->isWindow() && widget->windowType() == Qt::Popup) {
        if (event->type() == QEvent::Show) {
            menuWiiShowNotification();
        } else if (event->type() == QEvent::Hide) {
            menuDidHideNotification();
        }
    }
    return false;
}

void MainViewController::plugInOffKeyboard() {
    if (const auto box = dialogMessageBox_; box && box->window() != nullptr) {
        // A box that offers a cancel is cancelled, so an unplug does not confirm a question; one
        // with only OK is acknowledged.
        if (box->cancelButton == nullptr || box->cancelButton->isHidden()) {
            box->pushOK();
        } else {
            box->pushCancel();
        }
    }
    if (dialogSettings && dialogSettings->window() != nullptr) {
        dialogSettings->closeAllWindow();
    }
    if (dialogFirmSelect && dialogFirmSelect->window() != nullptr) {
        dialogFirmSelect->closeAllWindow();
    }
}

// A location that is not listed changes nothing, so open dialogs and the current device stay as
// they are. Otherwise the dialogs are closed before the device under them.
void MainViewController::setRerirezedDeviceError(std::int64_t location) {
    if (!devices.removeDevice(location)) {
        return;
    }
    plugInOffKeyboard();
    disconnectDevice();
    keyboardListChanged();
}

void MainViewController::updateDeviceListNotification(const platform::UserInfo& userInfo) {
    if (devices.updateDeviceListNotification(userInfo) && deviceInfoList) {
        deviceInfoList->updateDeviceList(devices.rerirezDeviceList);
    }
}

// Runs an update with everything else held off, then brings the list up to date once. The Busy
// stops timers and clicks, firmwareUpdating_ holds renames back and refuses to close the window,
// and refreshFolded_ drops the refreshes asked for meanwhile.
void MainViewController::pushFirmUpdate(QObject* /*id*/, std::int64_t deviceLocation) {
    if (firmwareUpdating_ || AppUtil::checkAndShowErrorIfQ3AlreadyRunning()) {
        return;
    }
    // The count timer, the menu watch and card clicks wait for the update;
    // only an unplug while the file dialog is up is acted on at once. A
    // signal's quit waits for the transfer alone (FirmUpdate).
    HubActivity::Busy busy;
    firmwareUpdating_ = true;
    refreshFolded_ = true;
    const std::optional<AppError> result = runLockedUpdate(deviceLocation);
    // No lock or a cancel leaves the list as it is; an update that failed counts as ended, since
    // the keyboard may no longer be what its card shows.
    const bool ended = result && *result != AppError::UiCancel;
    if (ended) {
        takeBackUpdatedDevice(deviceLocation);
    }
    // Both flags must be clear before the calls below: with refreshFolded_ set,
    // keyboardListChanged would return at once.
    refreshFolded_ = false;
    firmwareUpdating_ = false;
    // exchange empties the member first, and a rename that arrives during the replay is handled
    // directly by the observer, as the flag is already down.
    for (const platform::UserInfo& info : std::exchange(heldRenames_, {})) {
        updateDeviceListNotification(info);
    }
    if (!ended) {
        return;
    }
    // The one refresh that the update's ending steps asked for.
    devices.currentDevicePathList = devices.presentDevices();
    keyboardListChanged();
    // This redraw neither waits for the follow-up timer nor asks whether anything changed, because
    // a new firmware version alone is not reported as a change.
    if (deviceInfoList) {
        deviceInfoList->updateDeviceList(devices.rerirezDeviceList);
    }
    platform::DistributedNotificationCenter::defaultCenter().post(
        InterAppNotification::kFirmupdateCompleted);
}

// Called with refreshFolded_ set, so the keyboardListChanged calls made from here return at once
// and the final refresh does the work. A keyboard that did not come back is handed to
// setRerirezedDeviceError.
void MainViewController::takeBackUpdatedDevice(std::int64_t deviceLocation) {
    if (!AppUtil::isRerirezedDevice(deviceLocation)) {
        setRerirezedDeviceError(deviceLocation);
        return;
    }
    for (const auto& card : devices.rerirezDeviceList) {
        if (card->deviceLocation == deviceLocation) {
            // Cleared flags make the next rebuild read the name and number of a newer-series
            // keyboard again instead of keeping the cached ones.
            card->isDeviceNameCheck = false;
            card->isHardNumberCheck = false;
            break;
        }
    }
    keyboardListChanged();
}

// No value means that the update did not start, which is different from an error of the update
// itself. The lock takes an absolute end time, now plus kLockSeconds, not a span.
std::optional<AppError> MainViewController::runLockedUpdate(std::int64_t deviceLocation) {
    // Only the firmware lock keeps KALVERO Q3 Software off the keyboard: without
    // the marker itself (lock() lets a command go ahead when it cannot make
    // it) nothing is sent.
    DeviceLockFirmupdate lock(deviceLocation);
    if (!lock.lock(platform::Clock::now() + kLockSeconds) || !lock.holdsMarker()) {
        AppUtil::messageBox("FailedToUpdateFirmware", "OK", "");
        return std::nullopt;
    }
    FirmUpdate update(*this, deviceLocation, devices.rerirezDeviceList);
    const AppError result = update.runUpdate();
    // Released before pushFirmUpdate posts its completion notice, so the lock is gone by the time
    // others hear of it.
    lock.unlock();
    return result;
}

}  // namespace kalvero::hub
