/*
 * Keeps at most one device connected and the window in step with it. Plug events and device
 * failures run a list pass, which rebuilds deviceList_ from planeDeviceList_, drops entries
 * without a picture, settles on an index and hands it to rerirezDevice; the hub's request goes
 * there directly. A connect opens the new device, decodes its pictures, closes the old one, sets
 * up the tabs and only then reads the settings. Passes can nest, because a device may fail while a
 * pass is connecting it, so listPassDepth_ and listPassGeneration_ track them.
 */
#include "q2app/MainWindow/DeviceConnection.h"

#include <QTimer>
#include <algorithm>
#include <future>

#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Device/InterAppNotification.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/MouseProfile.h"
#include "platform/core/Clock.h"
#include "platform/core/TimerInterval.h"
#include "platform/ui/FrontWindow.h"
#include "platform/ui/OtherWindows.h"
#include "q2app/Controls/KeyboardListView.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTIconButton.h"
#include "q2app/Device/AppUtil.h"
#include "q2app/Device/KalveroDevice.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Dialog/Q2Dialog.h"
#include "q2app/MainWindow/DeviceLabels.h"
#include "q2app/MainWindow/KeyboardPicker.h"
#include "q2app/MainWindow/MainDialogFactory.h"
#include "q2app/MainWindow/MainWindow.h"
#include "q2app/MainWindow/MainWindowBuilder.h"
#include "q2app/MainWindow/TabRouting.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

namespace {

// When the selected device went away and others remain, the replacement is
// connected after this pause.
constexpr double kAutoDetectWait = 1.5;
// How often work that waits for a running command looks again.
constexpr int kIdleRetryMs = 10;
// The notice is run from the event loop after this wait, so the connect call that found the old
// firmware has returned by then.
constexpr double kFirmwareNoticeDelay = 0.5;

// Missing bytes and bytes that do not decode both give none, so a caller has one thing to test. It
// touches only its own data, because the keyboard connect runs it on two threads at once.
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

}  // namespace

DeviceConnection::DeviceConnection(ConnectionHost& host, TabRouting& tabs, KeyboardPicker& picker,
                                   const MainWindowViews& views)
    : host_(host), tabs_(tabs), picker_(picker), views_(views) {}

// keyEnum() shares the enumerator, which can therefore outlive the connection; without its
// callbacks it starts no more list passes.
DeviceConnection::~DeviceConnection() {
    if (keyEnum_) {
        keyEnum_->plugInDeviceCallback = nullptr;
        keyEnum_->plugOffDeviceCallback = nullptr;
    }
}

// Gives the first match, or -1, which rerirezDevice in turn takes as a request for the no-device
// state.
int DeviceConnection::indexOfLocation(const EntryList& list, std::int32_t location) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->deviceLocation == location) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DeviceConnection::initKeyboardEnum() {
    keyEnum_ = std::make_shared<DeviceEnumerator>();
    keyEnum_->enumDeviceProfile(false);
    updateDevicePathList();
    keyEnum_->startPolling();
    // The device selected last comes first, then the first in the list. If that choice has no
    // profile, the first entry that has one replaces it, since rerirezDevice refuses an entry
    // without a profile.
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
    // Set after the first connection, so a plug event reported before this point starts no list
    // pass. The calls go through AppParam::mainController and hold no pointer to this object.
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

// Passes the previous entries to the sync together with the current paths, then offers only the
// enabled ones. Indices into either list taken before this call are stale after it and must be
// looked up again by location.
void DeviceConnection::updateDevicePathList() {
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

bool DeviceConnection::dropUnshownEntries() {
    // keyboardListChanged raises the generation as it starts, so a changed number after the call
    // below means that deviceList_ was rebuilt and `i` no longer refers to it.
    const int generation = listPassGeneration_;
    std::size_t i = 0;
    while (i < deviceList_.size()) {
        const auto entry = deviceList_[i];
        if (thumbnails_.shows(entry->profile)) {
            ++i;
            continue;
        }
        if (entry->deviceLocation == conectDeviceLocation_) {
            // Cleared before the nested pass: that pass meets the same entry again and, finding it
            // not connected, merely erases it. With the location still set it would come back here
            // without end.
            conectDeviceLocation_ = -1;
            keyEnum_->enumDeviceProfile(true);
            keyboardListChanged(true);
        }
        // While the host holds list changes back, the nested call returns before it raises the
        // generation; the scan then goes on and erases the entry itself.
        if (generation != listPassGeneration_) {
            // A nested pass rebuilt the list; this scan is over.
            return true;
        }
        deviceList_.erase(deviceList_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return false;
}

void DeviceConnection::keyboardListChanged(bool autoDetect) {
    if (host_.isFirmupdating() || host_.isFirmupdateEnding()) {
        return;
    }
    // Past the firmware check the pass counts. A depth above zero makes whenDeviceIdle hold new
    // plug work back and tells rerirezDevice that the choice is not the user's, so a blocked
    // device stays blocked. Every return from here on must lower the depth again.
    ++listPassGeneration_;
    ++listPassDepth_;
    const std::int32_t connected = conectDeviceLocation_;
    // Taken before the list is rebuilt, as it is the place of a device that may be gone
    // afterwards.
    const int previous = indexOfLocation(deviceList_, AppParam::selectDeviceLocation);
    updateDevicePathList();
    // The nested pass has already connected a device and filled the picker, so the outer one only
    // lowers the depth.
    if (dropUnshownEntries()) {
        --listPassDepth_;
        return;
    }
    int index = indexOfLocation(deviceList_, AppParam::selectDeviceLocation);
    if (index < 0 && autoDetect && !deviceList_.empty()) {
        platform::Clock::sleep(kAutoDetectWait);
        // Stays near the old place: with three devices and the last one (index 2) unplugged, two
        // remain and 2 is clamped to 1. A previous index of -1 becomes 0.
        index = std::clamp(previous, 0, static_cast<int>(deviceList_.size()) - 1);
    }
    // An empty blockedLocation_ equals no location. For a blocked device the pass ends in the
    // no-device state and tries no other entry.
    if (index >= 0 && deviceList_[index]->deviceLocation == blockedLocation_) {
        index = -1;
    }
    rerirezDevice(index);
    updateKeyboardListView(false);
    // Open dialogs belong to the device that was connected when the pass began, so they are ended
    // only if the connection has changed.
    if (conectDeviceLocation_ != connected) {
        host_.plugInOffKeyboard();
    }
    --listPassDepth_;
}

void DeviceConnection::updateKeyboardListView(bool openView) {
    // Emptied before the scan, because a pass nested in the scan fills the picker; emptying it
    // afterwards would lose those items.
    picker_.removeAllItems();
    // A nested list pass has filled the picker already.
    if (!dropUnshownEntries()) {
        picker_.showEntries(deviceList_, thumbnails_, conectDeviceLocation_, openView);
    }
    if (deviceList_.empty()) {
        disconnectDevice(true);
    }
}

// Looks again every kIdleRetryMs until no command and no list pass is under way. A device that is
// not a KalveroDevice never counts as busy. The timer hangs on context_, so waiting work is
// dropped when the connection is destroyed.
void DeviceConnection::whenDeviceIdle(std::function<void()> work) {
    // A command waiting for its reply runs the event loop; a list pass started
    // from inside that wait would close or replace the entry whose command is
    // still on the stack. Such work waits until the command (or the pass
    // around it) has ended.
    const auto* device = dynamic_cast<const KalveroDevice*>(AppParam::device().get());
    if ((device && device->isRunRerirezing()) || listPassDepth_ > 0) {
        QTimer::singleShot(kIdleRetryMs, &context_, [this, work = std::move(work)]() mutable {
            whenDeviceIdle(std::move(work));
        });
        return;
    }
    work();
}

void DeviceConnection::PlugInKeyboard() {
    whenDeviceIdle([this] {
        // A plug event may have changed the device's state, so a blocked device gets another try.
        blockedLocation_.reset();
        keyboardListChanged(true);
    });
}

void DeviceConnection::PlugOffKeyboard() {
    whenDeviceIdle([this] {
        blockedLocation_.reset();
        keyboardListChanged(true);
        // Cleared after the list pass, so the plug-off that ends a firmware update still finds the
        // flag set and leaves the list alone; the next plug event rebuilds it.
        host_.setFirmupdateEnding(false);
    });
}

// Forgets the failed device, disconnects and runs a list pass, which may connect the same device
// again. Suppose location 5 fails: the pass retries it with failurePathLocation_ at 5, and a
// second failure comes back here, sets blockedLocation_ to 5 and runs a nested pass that ends
// without a device. A location that is not in the offered list is ignored.
void DeviceConnection::setRerirezedDeviceError(std::int32_t location) {
    if (indexOfLocation(deviceList_, location) < 0) {
        return;
    }
    if (failurePathLocation_ == location) {
        // It failed again as soon as this path connected it: it waits for the
        // next plug event or the user's choice instead of looping here.
        blockedLocation_ = location;
    }
    // Removed so that the next sync does not receive the failed entry among the previous ones.
    const int plane = indexOfLocation(planeDeviceList_, location);
    if (plane >= 0) {
        planeDeviceList_.erase(planeDeviceList_.begin() + plane);
    }
    host_.plugInOffKeyboard();
    // Also resets conectDeviceLocation_ to -1; otherwise rerirezDevice would take the failed
    // device for the connected one and return without opening it.
    disconnectDevice(false);
    // Another device can fail inside this pass and set its own location, so the outer value is put
    // back afterwards.
    const std::optional<std::int32_t> outer = failurePathLocation_;
    failurePathLocation_ = location;
    keyboardListChanged(true);
    failurePathLocation_ = outer;
}

bool DeviceConnection::isOtherWindowUp() const {
    return platform::OtherWindows::areUp(views_.baseWindow);
}

void DeviceConnection::launchNotification(const platform::UserInfo& info) {
    const auto location = InterAppNotification::decimal(info, "DeviceLocation");
    const bool listed =
        location && std::any_of(deviceList_.begin(), deviceList_.end(), [&](const auto& entry) {
            return entry->deviceLocation == *location;
        });
    if (listed) {
        // The hub starts the program for one of its devices: the user turns
        // to it, so it comes forward, also when it stays on its device.
        platform::FrontWindow::bringForward(*views_.baseWindow);
    }
    // With another window up the program still comes forward, but the device is not switched
    // underneath that window.
    if (isOtherWindowUp()) {
        return;
    }
    if (!location || *location == AppParam::selectDeviceLocation) {
        return;
    }
    for (int i = static_cast<int>(deviceList_.size()) - 1; i >= 0; --i) {
        // rerirezDevice can rebuild the list and leave it shorter, so the index is checked against
        // the current size on each turn.
        if (i >= static_cast<int>(deviceList_.size()) ||
            deviceList_[i]->deviceLocation != *location) {
            continue;
        }
        if (AppParam::device()->deviceType() == DeviceType::Mouse) {
            // The shown mouse tab stops reading the mouse before it goes.
            tabs_.stopMouseLedPolling();
        }
        rerirezDevice(i);
    }
}

// Counts over planeDeviceList_, so devices the picker does not offer are included. The connected
// device counts itself, hence more than 1: two entries with its model number give true, one gives
// false. An empty number is refused first, as it would match other empty ones.
bool DeviceConnection::isExistSameDeviceType() const {
    const int index = indexOfLocation(planeDeviceList_, conectDeviceLocation_);
    if (index < 0 || planeDeviceList_[index]->modelNumber.empty()) {
        return false;
    }
    const std::string& model = planeDeviceList_[index]->modelNumber;
    return std::count_if(planeDeviceList_.begin(), planeDeviceList_.end(),
                         [&model](const auto& entry) { return entry->modelNumber == model; }) > 1;
}

// Connects the entry at `index`; an index outside the list means no device, and the one already
// connected is left as it is. Unsaved settings are dealt with first, while the old device is still
// open.
void DeviceConnection::rerirezDevice(int index) {
    if (listPassDepth_ == 0) {
        // The user's choice (the picker, the hub) tries a blocked device again.
        blockedLocation_.reset();
    }
    if (index < 0 || index >= static_cast<int>(deviceList_.size())) {
        disconnectDevice(true);
        return;
    }
    // Taken before the save, and its row is looked up by location afterwards, so a list rebuilt in
    // between does not make the picker select a different device.
    const auto entry = deviceList_[index];
    if (entry->deviceLocation == conectDeviceLocation_) {
        return;
    }
    // A device that has left the list cannot store its settings any more, so the user is not asked
    // about it.
    const bool stillListed = !keyEnum_ || indexOfLocation(deviceList_, conectDeviceLocation_) >= 0;
    if (AppParam::keyboardSettingsChanged && stillListed) {
        const AppError saved = host_.onSaveTheKeyboard();
        // Declining to save discards the changes and the switch goes on. An error from the device
        // stops the switch, whereas NoError simply continues.
        if (saved == AppError::UiCancel) {
            AppParam::keyboardSettingsChanged = false;
            host_.updateKeyboardSettingsChanged();
            picker_.keyboardList().select(indexOfLocation(deviceList_, entry->deviceLocation));
        } else if (saved != AppError::NoError) {
            return;
        }
    }
    if (!entry->profile) {
        KALVERO_LOG_INFO("keybord profile not found.");
        return;
    }
    tabs_.closeTabMenus(false);
    if (const auto* keyProfile = dynamic_cast<const KeyboardProfile*>(entry->profile.get())) {
        rerirezKeyboardDevice(*entry, *keyProfile);
    } else if (const auto* mouseProfile = dynamic_cast<const MouseProfile*>(entry->profile.get())) {
        rerirezMouseDevice(*entry, *mouseProfile);
    }
}

// Opens the keyboard and decodes both pictures before takeConnectedDevice closes the old device,
// so a profile that does not load or a missing picture leaves the old connection in place. An open
// error is different: the failure path disconnects it.
void DeviceConnection::rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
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
    tabs_.setKeyboardPictures(body, keys);
    showDeviceLabels(*keyboard);
    tabs_.enableConnectedTabs(true, keyboard->supportAPC);
    tabs_.restoreTabOnConnect(true);
    // These two tabs need supportAPC. The check follows restoreTabOnConnect so that it also covers
    // the tab chosen there.
    if (!keyboard->supportAPC && (AppParam::functionTabSelect == FunctionTab::ApcSetting ||
                                  AppParam::functionTabSelect == FunctionTab::MButtonSetting)) {
        AppParam::functionTabSelect = FunctionTab::GamingSetting;
    }
    tabs_.selectFunctionTab(AppParam::functionTabSelect);
    tabs_.showTabRow(true);
    tabs_.putPictureUnderHeader();
    if (!loadConnectedParams(*keyboard)) {
        return;
    }
}

// Follows the keyboard's order, with the pictures loaded by the profile, and ends with the
// firmware check, which is made for mice only and only after the settings were read.
void DeviceConnection::rerirezMouseDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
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
    views_.keyboardErrorView->hide();
    takeConnectedDevice(mouse, entry.deviceLocation);
    tabs_.takeMousePictures(MouseBodyImage(std::move(images)));
    showDeviceLabels(*mouse);
    tabs_.enableConnectedTabs(false, true);
    tabs_.restoreTabOnConnect(false);
    tabs_.selectFunctionTab(AppParam::functionTabSelect);
    tabs_.showTabRow(false);
    tabs_.putPictureUnderHeader();
    if (!loadConnectedParams(*mouse)) {
        return;
    }
    checkFirmwareUpdata();
}

// A profile that does not load gives false without marking the device; an open error also runs the
// failure path, so another device may be connected on return. AbortFirmwareUpdate shows a message
// and still counts as open, and the connect goes on.
bool DeviceConnection::openForConnect(IDeviceEntry& device, const std::string& profilePath,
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

void DeviceConnection::takeConnectedDevice(std::shared_ptr<IDeviceEntry> device,
                                           std::int64_t location) {
    // Must come before setDevice: it closes whatever AppParam holds, which would otherwise be the
    // new device. It also clears keyboardSettingsChanged, so the new device starts without unsaved
    // changes.
    disconnectDevice(false);
    // Read here because `device` is empty once it has been moved into AppParam.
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

// Runs after the tabs are up and selects the tab again, since the first selection came before the
// settings were read. On false the failure path has run its list pass, so the caller must not go
// on with its device. At location 0 a failed read is not treated as a failure.
bool DeviceConnection::loadConnectedParams(IDeviceEntry& device) {
    if (device.loadDeviceParam() != kalvero::AppError::NoError &&
        AppParam::selectDeviceLocation != 0) {
        setRerirezedDeviceError(AppParam::selectDeviceLocation);
        return false;
    }
    tabs_.selectFunctionTab(AppParam::functionTabSelect);
    return true;
}

void DeviceConnection::showDeviceLabels(const IDeviceEntry& device) {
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

// Closes the device but keeps selectDeviceLocation and selectDeviceType, by which a later list
// pass finds the device again. Without `reflectUi` the window is left alone, for callers that
// connect or run a list pass next.
void DeviceConnection::disconnectDevice(bool reflectUi) {
    // Asked with the old location, so this has to precede the reset to -1.
    AppParam::device()->close(AppUtil::isRerirezedDevice(conectDeviceLocation_));
    conectDeviceLocation_ = -1;
    // A fresh, unopened entry of the same kind takes its place, because callers use
    // AppParam::device() without testing for null.
    if (AppParam::selectDeviceType == DeviceType::Mouse) {
        AppParam::setDevice(std::make_shared<MouseEntry>());
    } else {
        AppParam::setDevice(std::make_shared<KeyboardEntry>());
    }
    AppParam::keyboardSettingsChanged = false;
    if (!reflectUi || host_.isFirmupdateEnding()) {
        return;
    }
    if (deviceList_.empty()) {
        tabs_.clearShownPicture();
    }
    showNoDevice();
    picker_.displayKeyboardList(false);
    views_.modelNameLabel->clear();
    views_.keyboardNameLabel->clear();
    views_.selectKeybordButton->hide();
    views_.keyboardModelLabel->setText(Theme::localized("ModelNumber"));
    views_.keyboardFirmwareLabel->setText(Theme::localized("FirmwareVersion"));
    views_.sendButton->hide();
    views_.saveProfileButton->setEnabled(false);
    views_.loadProfileButton->setEnabled(false);
    tabs_.closeTabMenus(false);
    // With nothing connected the tabs follow the kind of the last selected device: after a mouse
    // goes away the mouse's tabs remain.
    const bool keyboard = AppParam::selectDeviceType != DeviceType::Mouse;
    if (keyboard) {
        AppParam::functionApcSettingSelect = FunctionItem::None;
        AppParam::functionLedSettingSelect = FunctionItem::None;
    } else {
        AppParam::functionMouseButtonSettingSelect = FunctionItem::None;
    }
    tabs_.showNoDeviceTabs(keyboard);
    host_.updateKeyboardSettingsChanged();
}

// The error view is raised over the body first, then header and footer are raised above it so that
// both stay visible.
void DeviceConnection::showNoDevice() {
    const QRectF body = views_.mainView->bodyRect;
    views_.keyboardErrorView->setGeometry(body.toRect());
    views_.keyboardErrorView->show();
    views_.keyboardErrorView->raise();
    views_.pictureParent->hide();
    views_.mainHeaderView->raise();
    views_.mainFooterView->raise();
}

void DeviceConnection::checkFirmwareUpdata() {
    const auto mouse = std::dynamic_pointer_cast<MouseEntry>(AppParam::device());
    if (!mouse || doneShowFirmwareUpdateMassage_ || conectDeviceLocation_ < 0) {
        return;
    }
    if (mouse->isOldFirmwareNeedUpdate()) {
        // Set when the notice is scheduled, not when it is shown, so connecting again during the
        // wait schedules no second one. It is not reset here, which limits the notice to one per
        // connection object.
        doneShowFirmwareUpdateMassage_ = true;
        QTimer::singleShot(platform::timerInterval(kFirmwareNoticeDelay), &context_,
                           [this] { showFirmwareCheckDialog(); });
    }
}

void DeviceConnection::showFirmwareCheckDialog() {
    const auto dialog =
        std::dynamic_pointer_cast<Q2Dialog>(MainDialogFactory::make(MainDialog::FirmwareCheck));
    if (!dialog) {
        return;
    }
    // Stored before the dialog runs, so dialogFwCheck() already returns it while the dialog is
    // starting.
    dialogFwCheck_ = dialog;
    dialog->runFromMainWindow();
}

}  // namespace kalvero::q2
