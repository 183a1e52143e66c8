/*
 * Builds the main window, joins its parts and passes most calls on to the part that does the work:
 * tab routing, the picker, the device connection or the menu watch. The mask, the dialog fields,
 * sending, the firmware update and the closing checks are handled here. The parts share the views
 * built first and the settings in AppParam. viewDidLoad has to run before viewWillAppear, which
 * selects the tab and places the window from settings that the loading step prepares.
 */
#include "q2app/MainWindow/MainViewController.h"

#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <filesystem>
#include <system_error>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/MenuDeviceWatch.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Device/InterAppNotification.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/VersionInfo/DialogVersionInfo.h"
#include "CommonSource/XML/MouseProfile.h"
#include "platform/core/Folders.h"
#include "platform/core/QuitSignals.h"
#include "platform/core/TimerInterval.h"
#include "platform/core/WindowPlacementRule.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/ZipArchive.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtGeometry.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UrlOpener.h"
#include "q2app/Controls/DialogMessageBox.h"
#include "q2app/Controls/MainTabView.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTIconButton.h"
#include "q2app/Device/AppUtil.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Device/UiParts/AppUtilUi.h"
#include "q2app/Dialog/DialogFirmwareUpdate.h"
#include "q2app/Dialog/Q2Dialog.h"
#include "q2app/FunctionTab/FunctionMSensorSettingController.h"
#include "q2app/MainWindow/AppDelegate.h"
#include "q2app/MainWindow/DeviceConnection.h"
#include "q2app/MainWindow/KeyboardPicker.h"
#include "q2app/MainWindow/MainDialogFactory.h"
#include "q2app/MainWindow/MainWindow.h"
#include "q2app/MainWindow/TabRouting.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/ApplicationProfile.h"
#include "q2app/XML/DefaultProfile.h"

namespace kalvero::q2 {

namespace fs = std::filesystem;

namespace {

const QColor kWhite(255, 255, 255);

// Callers treat every type other than Keyboard as a mouse, so a further device type would get the
// mouse texts and dialogs until they are changed.
bool isKeyboardDevice() {
    return AppParam::device()->deviceType() == DeviceType::Keyboard;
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
    // A title 100 wide with extra 10 gives 100 + 24 + 10 = 134. A button at x 300 and 80 wide ends
    // at 380, so it moves to x 246 and still ends at 380. The right edge has to be read before
    // setGeometry changes it.
    constexpr int kPadding = 24;
    const int width = button.fontMetrics().horizontalAdvance(button.text()) + kPadding + extra;
    const int right = button.x() + button.width();
    button.setGeometry(right - width, button.y(), width, button.height());
}

}  // namespace

MainViewController::MainViewController(AppDelegate& appDelegate)
    : appDelegate_(appDelegate), window_(std::make_unique<MainWindow>()) {
    // The references set the order: the tabs and the picker keep the views, and the connection
    // takes the tabs, the picker and the views, so each must exist before the next is made.
    views_ = MainWindowBuilder::build(*window_);
    tabRouting_ = std::make_unique<TabRouting>(*this, views_);
    picker_ = std::make_unique<KeyboardPicker>(*this, *tabRouting_, views_);
    AppParam::mainController = this;
    connection_ = std::make_unique<DeviceConnection>(*this, *tabRouting_, *picker_, views_);
    // The launch message may arrive while the device is busy, so its handling is handed to
    // whenDeviceIdle. The info is captured by value because the reference is only good for the
    // duration of this callback.
    const auto id = platform::DistributedNotificationCenter::defaultCenter().addObserver(
        InterAppNotification::kAppLaunch,
        [this](const std::string&, const platform::UserInfo& info) {
            connection_->whenDeviceIdle([this, info] { launchNotification(info); });
        },
        InterAppNotification::limits(InterAppNotification::kAppLaunch));
    // A refused registration is not kept, so the destructor removes only observers that exist.
    if (id != platform::DistributedNotificationCenter::kNoObserver) {
        hubObservers_.push_back(id);
    }
    window_->onCloseRequest = [this] { appDelegate_.terminate(); };
    window_->onBlocked = [this](bool blocked) { maskOverPicker(blocked); };
    // Every device counts: the picker offers keyboards and mice alike.
    menuWatch_ = std::make_unique<MenuDeviceWatch>([this]() -> std::optional<std::size_t> {
        const auto& keyEnum = connection_->keyEnum();
        if (!keyEnum) {
            // None means that there is no enumerator yet, which the watch can tell apart from an
            // enumerator that lists zero devices.
            return std::nullopt;
        }
        return keyEnum->GetDevicePathList().size();
    });
}

// The observers go first because their callback captures this controller and uses the connection.
// The connection is then destroyed ahead of the picker and the tabs it refers to, instead of in
// member order. The shared pointer is cleared only while it still names this object, so a
// controller that has since taken its place stays registered.
MainViewController::~MainViewController() {
    for (const auto id : hubObservers_) {
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(id);
    }
    connection_.reset();
    if (AppParam::mainController == this) {
        AppParam::mainController = nullptr;
    }
}

// ------------------------------------------------------------------ set-up

bool MainViewController::viewDidLoad() {
    // Without a frame kept from an earlier run the window opens at its
    // layout's size in the middle of the screen.
    AppParam::windowPlacement.normalPosition =
        platform::fromQRectF(platform::Placement::centredOnScreen(*window_));
    // The placement set above comes before both loads, so a stored one can replace it. The return
    // value reports this load alone, and the window is set up even when it fails.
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
    // QRect::bottom() is the last row inside the rectangle, hence the ones. With a header at y 0
    // and 60 high, bottom is 59 and the body starts at 60; a footer at 500 leaves 500 - 59 - 1 =
    // 440 rows.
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
        // The menu lives on the stack, which works because exec below returns only after it has
        // closed.
        QMenu menu(window_.get());
        menu.addAction(Theme::localized("AboutMenu"), [this] { pushAboutMenu(); });
        // This captures nothing and is copied into each action. The key is translated at the
        // click, so the address comes from the localized texts of that moment.
        const auto open = [](const char* key) {
            platform::UrlOpener::openWebAddress(Theme::localized(key));
        };
        menu.addAction(Theme::localized("UsersManualMenu"),
                       [open] { open("WebLink_DeviceManual"); });
        menu.addAction(Theme::localized("QandAMenu"), [open] { open("WebLink_DeviceFaq"); });
        menu.addAction(Theme::localized("UpdateInfoMenu"),
                       [open] { open("WebLink_DeviceSupport"); });
        // The font and padding change the size hint, so the menu must be dressed before its width
        // is read for placing. With a button 40 wide and a menu 200 wide the offset is -160, which
        // brings both right edges together.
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

void MainViewController::initDialogItem() {
    views_.mainFooterView->delegate = this;
    views_.mainFooterView->isMoveWindow = false;
    AppUtilUi::setAlignmentButton(*views_.selectKeybordButton, Qt::AlignRight | Qt::AlignVCenter,
                                  kWhite);
    sizeToFitKeepingRightEdge(*views_.selectKeybordButton, 0);
    AppUtilUi::setAlignmentButton(*views_.keyboardListReturnButton,
                                  Qt::AlignRight | Qt::AlignVCenter, kWhite);
    // The extra 10 points are added to the left, since the right edge stays fixed.
    sizeToFitKeepingRightEdge(*views_.keyboardListReturnButton, 10);
    picker_->initKeyboardList();
}

void MainViewController::viewWillAppear() {
    // The tab is chosen and the devices are enumerated before the window shows, and the window is
    // placed before that too, so it first appears at its final position.
    tabRouting_->selectFirstTab(AppParam::functionTabSelect);
    windowSourceInitialized();
    window_->show();
}

void MainViewController::windowSourceInitialized() {
    initKeyboardEnum();
    placeWindow();
}

void MainViewController::placeWindow() {
    // Without a screen there is nothing to clamp against, and the stored position stays as it was
    // for a later run.
    if (QGuiApplication::primaryScreen() == nullptr) {
        return;
    }
    auto& stored = AppParam::windowPlacement.normalPosition;
    const platform::Rect placed = platform::WindowPlacementRule::clamp(
        stored, platform::fromQRectF(platform::Placement::visibleFrame(window_.get())));
    // Only the origin is taken over. The stored size is left alone even if the clamped rectangle
    // has another one.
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

QWidget* MainViewController::maskView() const {
    return maskView_.data();
}

bool MainViewController::hasMaskView() const {
    return !maskView_.isNull();
}

// ------------------------------------------------------------------ tabs

QWidget* MainViewController::tabView(FunctionTab tab) const {
    return tabRouting_->tabView(tab);
}

FunctionTabController& MainViewController::tabController(FunctionTab tab) const {
    return tabRouting_->tabController(tab);
}

void MainViewController::selectFunctionTab(FunctionTab tab) {
    tabRouting_->selectFunctionTab(tab);
}

void MainViewController::initializeTabSetting() {
    tabRouting_->initializeTabSetting();
}

void MainViewController::clickTab(QWidget* id) {
    tabRouting_->clickTab(id);
}

void MainViewController::clickTabMenuIcon(QWidget* id) {
    tabRouting_->clickTabMenuIcon(id);
}

void MainViewController::convertDeviceTabSelect() {
    tabRouting_->convertDeviceTabSelect();
}

bool MainViewController::selectOtherSetting() const {
    return tabRouting_->selectOtherSetting();
}

bool MainViewController::selectMOtherSetting() const {
    return tabRouting_->selectMOtherSetting();
}

void MainViewController::closeTabMenus(bool currentOnly) {
    tabRouting_->closeTabMenus(currentOnly);
}

void MainViewController::setApcTabMenuSelectTitle(const std::string& title) {
    tabRouting_->setApcTabMenuSelectTitle(title);
}

KeyboardView* MainViewController::currentKeyboardView() const {
    return tabRouting_->currentKeyboardView();
}

void MainViewController::setMSensorTabBodyImage(LoD inLoD) {
    // Only while the selected device is listed with a mouse definition.
    const EntryList& list = connection_->deviceList();
    const int selected = DeviceConnection::indexOfLocation(list, AppParam::selectDeviceLocation);
    // The tests run from left to right: a negative index, for a location that is not listed, stops
    // the condition before list[selected] is read. The cast then rejects a keyboard, and also an
    // entry without a profile.
    if (connection_->keyEnum() && selected >= 0 &&
        dynamic_cast<const MouseProfile*>(list[selected]->profile.get())) {
        tabRouting_->setMSensorTabBodyImage(inLoD);
    }
}

void MainViewController::metMLedTabBodyImage(LedColor inColor, Indicator inIndicator, Logo inLogo) {
    tabRouting_->metMLedTabBodyImage(inColor, inIndicator, inLogo);
}

FunctionTab MainViewController::beforeTab() const {
    return tabRouting_->beforeTab();
}

const MouseBodyImage& MainViewController::mouseImages() const {
    return tabRouting_->mouseImages();
}

// ------------------------------------------------------------------ the mask

void MainViewController::setDialogMask(bool enableMask) {
    // The mask is not counted: one call with false removes it however many calls with true came
    // before.
    if (!enableMask) {
        removeMaskView();
        return;
    }
    if (maskView_.isNull()) {
        // One grey over everything below the title row, tabs and footer
        // alike, so the window reads evenly dimmed under a dialog.
        const int tabTop = views_.mainHeaderView->y() + views_.tabBarView->y();
        // The tab bar's y counts from the header, so the two are added. With the header at 10 and
        // the bar 30 down inside it, the mask starts at 40 and is 40 less than the window's
        // height, which makes it end at the window's lower edge.
        auto* mask = platform::makeChild<BackgroundView>(
            views_.baseWindowView,
            QRect(0, tabTop, MainWindow::kWidth, MainWindow::kHeight - tabTop));
        mask->backgroundColor = platform::Color::fromBytes(56, 56, 56, 160.0 / 255.0);
        mask->isMouseEvenThrough = false;
        mask->isMoveWindow = false;
        maskView_ = mask;
    }
    // An existing mask is reused and brought to the front again, with the delegate it had.
    // Whatever is to lie over it, such as the picker panel, has to be raised after this call.
    maskView_->show();
    maskView_->raise();
}

void MainViewController::maskOverPicker(bool dialogUp) {
    // With no mask or a closed picker there are no two layers to put in order.
    if (maskView_.isNull() || !picker_->isPickerShown()) {
        return;
    }
    // While a dialog blocks the window the grey covers the picker as well; once the dialog is
    // gone, the panel returns above the grey so that it can be clicked again.
    if (dialogUp) {
        maskView_->raise();
    } else {
        views_.keyboardSelectView->raise();
    }
}

void MainViewController::removeMaskView() {
    if (!maskView_.isNull()) {
        // A click on the mask can lead here through backgroundViewMouseDown, so the view may still
        // be handling that event and must not be deleted at once. Hiding takes it off the screen
        // without waiting for the event loop.
        maskView_->hide();
        maskView_->deleteLater();
    }
    // Cleared now and not when the deletion happens, so hasMaskView is false straight away and the
    // next setDialogMask(true) builds a new view instead of showing the dying one.
    maskView_ = nullptr;
}

void MainViewController::setDialogMessageBox(std::shared_ptr<DialogMessageBox> box) {
    dialogMessageBox_ = std::move(box);
}

std::optional<platform::Rect> MainViewController::baseWindowFrame() const {
    return platform::fromQRectF(platform::Placement::frame(*window_));
}

// ------------------------------------------------------------------ picker

void MainViewController::updateKeyboardListView(bool openView) {
    connection_->updateKeyboardListView(openView);
}

void MainViewController::pushKeylist() {
    // The pop-overs go first so that none stays open over the rising panel.
    tabRouting_->closeMousePopovers();
    // The panel is still below the edge here, so only the true argument makes showEntries fill it.
    // Doing this before the move lets the panel come up with its items in place.
    connection_->updateKeyboardListView(true);
    picker_->displayKeyboardList(true);
}

void MainViewController::pushKeylistReturn() {
    picker_->displayKeyboardList(false);
}

void MainViewController::displayKeyboardList(bool listDisplay) {
    picker_->displayKeyboardList(listDisplay);
}

void MainViewController::backgroundViewMouseDown(QWidget*) {
    picker_->backgroundViewMouseDown();
}

KeyboardListView& MainViewController::keyboardList() const {
    return picker_->keyboardList();
}

void MainViewController::setMaskDelegate(BackgroundViewDelegate* delegate) {
    // Without a mask the delegate is dropped, not remembered. It must be set after
    // setDialogMask(true), and again for each new mask.
    if (!maskView_.isNull()) {
        maskView_->delegate = delegate;
    }
}

// ------------------------------------------------------------------ the connection

void MainViewController::initKeyboardEnum() {
    connection_->initKeyboardEnum();
}

void MainViewController::updateDevicePathList() {
    connection_->updateDevicePathList();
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

void MainViewController::setRerirezedDeviceError(std::int32_t location) {
    connection_->setRerirezedDeviceError(location);
}

void MainViewController::plugInOffKeyboard() {
    // The box is answered for the user by its least committing button: Cancel where one is
    // offered, OK where that is the only choice.
    if (dialogMessageBox_ && dialogMessageBox_->window() != nullptr) {
        if (dialogMessageBox_->cancelButton->isHidden()) {
            dialogMessageBox_->pushOK();
        } else {
            dialogMessageBox_->pushCancel();
        }
    }
    // The list holds the addresses of the fields and not copies, so each is read at its turn and
    // sees what closing an earlier dialog has changed.
    const std::initializer_list<const std::shared_ptr<ThemedDialog>*> dialogs = {
        &dialogProfileSave,        &dialogMProfileSave,           &dialogProfileLoad,
        &dialogMProfileLoad,       &connection_->dialogFwCheck(), &dialogIndicatorLedSettings,
        &dialogFirmwareFileSelect, &dialogProfileFolderSelect,    &dialogAppendKeyboard,
        &dialogCustomKeySetting};
    for (const auto* field : dialogs) {
        // A field may still hold a dialog whose run is over, so the window and not the pointer
        // tells whether there is something to close.
        if (*field && (*field)->window() != nullptr) {
            MainDialogFactory::closeAllWindow(**field);
        }
    }
}

void MainViewController::launchNotification(const platform::UserInfo& info) {
    connection_->launchNotification(info);
}

bool MainViewController::isExistSameDeviceType() const {
    return connection_->isExistSameDeviceType();
}

void MainViewController::rerirezDevice(int index) {
    connection_->rerirezDevice(index);
}

void MainViewController::rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                                               const KeyboardProfile& keyProfile) {
    connection_->rerirezKeyboardDevice(entry, keyProfile);
}

void MainViewController::rerirezMouseDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                                            const MouseProfile& mouseProfile) {
    connection_->rerirezMouseDevice(entry, mouseProfile);
}

void MainViewController::disconnectDevice(bool reflectUi) {
    connection_->disconnectDevice(reflectUi);
}

void MainViewController::checkFirmwareUpdata() {
    connection_->checkFirmwareUpdata();
}

void MainViewController::showFirmwareCheckDialog() {
    connection_->showFirmwareCheckDialog();
}

const std::shared_ptr<ThemedDialog>& MainViewController::dialogFwCheck() const {
    return connection_->dialogFwCheck();
}

bool MainViewController::doneShowFirmwareUpdateMassage() const {
    return connection_->doneShowFirmwareUpdateMassage();
}

const std::optional<std::size_t>& MainViewController::showMenuDeviceListCount() const {
    return menuWatch_->showMenuDeviceListCount();
}

QTimer* MainViewController::pollingTimer() const {
    return menuWatch_->pollingTimer();
}

const MainViewController::EntryList& MainViewController::deviceList() const {
    return connection_->deviceList();
}

const MainViewController::EntryList& MainViewController::planeDeviceList() const {
    return connection_->planeDeviceList();
}

const std::shared_ptr<DeviceEnumerator>& MainViewController::keyEnum() const {
    return connection_->keyEnum();
}

std::int32_t MainViewController::conectDeviceLocation() const {
    return connection_->conectDeviceLocation();
}

std::size_t MainViewController::deviceListCount() const {
    return connection_->deviceList().size();
}

// ------------------------------------------------------------------ sending, dialogs, quitting

void MainViewController::updateKeyboardSettingsChanged() {
    const bool changed = AppParam::keyboardSettingsChanged;
    // Hidden and changed being different means the button is already right. With unsent changes
    // and a visible button this compares false with true and returns; with a hidden button both
    // are true and the button gets its icon and appears.
    if (views_.sendButton->isHidden() != changed) {
        return;
    }
    if (changed) {
        // The icon is picked each time the button appears, because the selected device may have
        // changed between a keyboard and a mouse. If the picture cannot be found, the button keeps
        // the one it had.
        const char* icon =
            isKeyboardDevice() ? "savekeyboard_KeyBoard_ICON.png" : "savemouse_Mouse_ICON.png";
        if (const auto picture = platform::ImageLibrary::themed(icon, true)) {
            views_.sendButton->setImage(*picture);
        }
    }
    views_.sendButton->setVisible(changed);
    // The set of visible buttons has changed, so the keyboard focus order is brought in line with
    // it.
    views_.fixKeyViewOrder();
}

AppError MainViewController::onSaveTheKeyboard() {
    const char* question =
        isKeyboardDevice() ? "CheckKeyboardSettingsSave" : "CheckMouseSettingsSave";
    // The first button answers 1; every other answer counts as a refusal and nothing is sent to
    // the device.
    if (kalvero::AppUtil::messageBox(question, "Yes", "No") != 1) {
        return AppError::UiCancel;
    }
    const auto device = AppParam::device();
    // Earlier transfers must be finished before the command that stores the settings, and the
    // second wait lets that command finish before the changes count as saved.
    device->hidWait();
    const AppError stored = fromShared(device->CMD_RegistSetting());
    // On failure the changed flag stays set, so the send button remains and the user can try
    // again. Location 0 is not marked with an error.
    if (stored != AppError::NoError) {
        if (AppParam::selectDeviceLocation != 0) {
            setRerirezedDeviceError(AppParam::selectDeviceLocation);
        }
        return stored;
    }
    device->hidWait();
    // The flag must be cleared first, since the update reads it to decide whether to hide the
    // button.
    AppParam::keyboardSettingsChanged = false;
    updateKeyboardSettingsChanged();
    return AppError::NoError;
}

void MainViewController::pushSendButton() {
    tabRouting_->closeMousePopovers();
    // Asking again here covers a click that arrives after the device has gone or the changes were
    // already sent.
    if (!AppParam::device()->isEnable() || !AppParam::keyboardSettingsChanged) {
        return;
    }
    setDialogMask(true);
    onSaveTheKeyboard();
    // Taken off after a refusal or a failure too, so the window never stays dimmed.
    setDialogMask(false);
}

int MainViewController::runProfileDialog(std::shared_ptr<ThemedDialog>& field, MainDialog kind) {
    tabRouting_->closeMousePopovers();
    // A null result from the factory and a dialog that is not a Q2Dialog both end up null here.
    // The 0 returned for them is not the 1 that buttonLoadClick waits for, so the caller does
    // nothing more.
    const auto dialog = std::dynamic_pointer_cast<Q2Dialog>(MainDialogFactory::make(kind));
    if (!dialog) {
        return 0;
    }
    // Stored before the run, because plugInOffKeyboard looks through these fields to end the
    // dialog when the device is unplugged.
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
    // Only 1 selects the current tab again after a load; a cancelled dialog or none at all leaves
    // the tab untouched.
    if (answer == 1) {
        selectFunctionTab(AppParam::functionTabSelect);
    }
}

void MainViewController::appendKeyboardProfileList() {
    const fs::path folder = fs::path(platform::Folders::olderComputerFolder());
    // The error code overloads keep file system failures from throwing. The folder is looked up
    // again after its creation, so the copy goes on only if a directory is really there.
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
    // The write stands behind the || and is tried only after a read that succeeded, so an
    // unreadable or oversized source leaves an existing copy as it was.
    std::string bytes;
    std::string error;
    if (platform::OutsideFile::read(source.string(), platform::ZipArchive::kMaxArchiveSize,
                                    bytes) != platform::OutsideFile::Status::Ok ||
        !platform::AtomicFile::write((folder / source.filename()).string(), bytes, error)) {
        kalvero::AppUtil::messageBox("FailedToAccessFile", "OK", "");
        KALVERO_LOG_INFO("Error: create profile copy directory");
        return;
    }
    // The definitions are read again before the device list is, so that a connected device can be
    // matched with the one just copied.
    if (keyEnum()) {
        keyEnum()->enumDeviceProfile(true);
    }
    keyboardListChanged(true);
}

void MainViewController::execFirmwareUpdate() {
    removeMaskView();
    // Set for the whole run: while it holds, windowClosing refuses an ordinary quit that would cut
    // the transfer short.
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
        setRerirezedDeviceError(conectDeviceLocation());
        return;
    }
    // Copied before the disconnect and captured by value, so the delayed check asks about the
    // updated device even if the selection is different by then.
    const std::int32_t location = AppParam::selectDeviceLocation;
    // Raised before the disconnect, so that code reached from there can already see that an update
    // is ending.
    isFirmupdateEnding_ = true;
    disconnectDevice(false);
    const double wait = AppParam::device()->deviceType() == DeviceType::Mouse ? 1.0 : 0.5;
    // The controller is the timer's context, so the check is dropped if the controller is
    // destroyed during the wait.
    QTimer::singleShot(platform::timerInterval(wait), this, [this, location] {
        if (!isFirmupdateEnding_ && !AppUtil::isRerirezedDevice(location)) {
            setRerirezedDeviceError(location);
        }
    });
}

void MainViewController::pushAboutMenu() {
    tabRouting_->closeTabMenus(true);
    if (AppParam::functionTabSelect == FunctionTab::MButtonSetting) {
        tabRouting_->closeMousePopovers();
    }
    DialogVersionInfo::show(dialogVersionInfo_, window_.get());
}

// Fields keep their dialog after its run, so a set pointer alone does not count; the dialog must
// also have a window.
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

// Returns true when the window may close. The checks that can refuse come first and change no
// settings, so after a false the program goes on as before; the device is closed and the settings
// are saved only once nothing can refuse any more.
bool MainViewController::windowClosing() {
    tabRouting_->closeMousePopovers();
    // A quit on a signal has ended the dialogs and waited for the transfer,
    // and drops unsent changes as "Yes" does, without asking.
    const bool asks = !platform::QuitSignals::isQuitting();
    if (asks && (isFirmupdating_ || isAnyDialogUp())) {
        return false;
    }
    // The question is asked only when an enabled device has unsent changes, and any answer but 1
    // keeps the program running.
    if (asks && AppParam::device()->isEnable() && AppParam::keyboardSettingsChanged &&
        kalvero::AppUtil::messageBox("ApplicationExitCheck", "Yes", "No") != 1) {
        return false;
    }
    // Without an enumerator no device was ever looked for, so there is none to close.
    if (keyEnum()) {
        AppParam::device()->close(true);
    }
    AppParam::windowPlacement.normalPosition =
        platform::fromQRectF(platform::Placement::frameToKeep(
            *window_, platform::toQRectF(AppParam::windowPlacement.normalPosition)));
    // With no earlier tab recorded, the stored choice is kept instead of being overwritten with
    // None.
    if (beforeTab() != FunctionTab::None) {
        AppParam::functionTabSelect = beforeTab();
    }
    // The save comes last because it has to store the placement and the tab set just above.
    ApplicationProfile::save();
    return true;
}

}  // namespace kalvero::q2
