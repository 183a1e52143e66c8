/*
 * Finds usable keyboards, opens one and publishes it as the program's current device, and ends the
 * program when that keyboard is lost. A bus scan fills planeDeviceList_, a firmware probe narrows
 * it to deviceList_, and an index into that list passes through rerirezDevice to
 * rerirezKeyboardDevice, which opens the entry and reads its memory map. Plug callbacks return
 * through the main controller and wait for an idle device before they rescan or tear down. A
 * conectDeviceLocation_ above 0 counts as connected; AppParam::selectDeviceLocation survives
 * disconnectDevice, so a rescan can look for the same keyboard again.
 */
#include "q3app/DeviceConnection.h"

#include <QTimer>
#include <algorithm>

#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/DeviceLockFirmupdate.h"
#include "CommonSource/Device/InterAppNotification.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/MouseEntry.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/TimerInterval.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "q3app/MainDialogFactory.h"
#include "q3app/WhenDeviceIdle.h"

namespace kalvero::q3 {

namespace {

// Waits of the connection, in seconds of the scaled clock.
constexpr double kMemoryMapRetryWait = 3.0;
// With a wait after each failed attempt, the memory map read gives up after 10 x 3.0 = 30 seconds
// of waiting, plus the time of the reads themselves.
constexpr int kMemoryMapAttempts = 10;
constexpr double kAutoDetectWait = 1.5;
constexpr double kFirmwareNoticeDelay = 0.5;

}  // namespace

DeviceConnection::DeviceConnection(ConnectionHost& host) : host_(host) {}

DeviceConnection::~DeviceConnection() {
    endEnumeration();
}

std::shared_ptr<KeyboardEntryQ3> DeviceConnection::connectedKeyboard() {
    // The cast gives null for a device of another kind, such as the mouse entry, so callers test
    // the result before using it.
    return std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
}

// The callbacks are cleared before polling ends, so a plug event noticed while polling winds down
// finds nothing to call. keyEnum_ itself stays set, and the destructor may run this again after
// appFourceTerminate.
void DeviceConnection::endEnumeration() {
    if (keyEnum_) {
        keyEnum_->plugInDeviceCallback = nullptr;
        keyEnum_->plugOffDeviceCallback = nullptr;
        keyEnum_->endPolling();
    }
}

void DeviceConnection::initKeyboardEnum() {
    AppUtil::removeDeviceInfoFile();
    keyEnum_ = std::make_shared<DeviceEnumerator>();
    keyEnum_->usagePage = 0xFF00;
    keyEnum_->enumDeviceProfile(false);
    // The lists must be filled before an index is looked up in them below.
    updateDevicePathList();
    keyEnum_->startPolling();

    int index = DeviceEnumerator::getDeviceListIndex(deviceList_, AppParam::selectDeviceLocation);
    if (index < 0) {
        // With the remembered keyboard absent, the first listed one is taken. An empty list gives
        // -1, which rerirezDevice treats as nothing to connect.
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

// Rebuilds both lists from one scan. planeDeviceList_ is the synced result and goes into the next
// sync as the previous state; deviceList_ is the part of it that passes the firmware probe, in the
// same order. Positions in the two lists can therefore differ, and an index from one must not be
// used in the other.
void DeviceConnection::updateDevicePathList() {
    if (!keyEnum_) {
        return;
    }
    EntryList present = keyEnum_->GetDevicePathList({EnumDeviceType::KeyboardQ3});
    EntryList kept;
    for (const auto& entry : present) {
        // Disabled entries and those locked for a firmware update are left out of what goes into
        // the sync.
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

// True means the entry is to be left out. It loads the profile into a temporary entry and asks the
// keyboard for its version; a missing profile, a failed load or query and an empty version count
// as unusable too.
bool DeviceConnection::isInValidateFirmVersion(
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
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test:
    // "B012" gives 0 and is left out, while "1B02" gives npos and is listed.
    return firmware->rfind("B0", 0) == 0;
}

// Rescans and connects again after a change on the bus. The selected keyboard is preferred; with
// autoDetect another may take its place. Without either, choice stays -1 and rerirezDevice
// disconnects.
void DeviceConnection::keyboardListChanged(bool autoDetect) {
    const std::int64_t connected = conectDeviceLocation_;
    // Taken before the rescan, because afterwards the selected keyboard may have no position left
    // to remember.
    const int remembered =
        DeviceEnumerator::getDeviceListIndex(deviceList_, AppParam::selectDeviceLocation);
    updateDevicePathList();
    int choice = DeviceEnumerator::getDeviceListIndex(deviceList_, AppParam::selectDeviceLocation);
    if (choice < 0 && autoDetect && !deviceList_.empty()) {
        platform::Clock::sleep(kAutoDetectWait);
        const int last = static_cast<int>(deviceList_.size()) - 1;
        // Stays near the old position within the new list: remembered 2 with two entries left
        // gives min(2, 1) = 1, and a remembered -1 or 0 gives 0.
        choice = remembered <= 0 ? 0 : std::min(remembered, last);
    }
    rerirezDevice(choice, false);
    checkFirmwareUpdata();
    // Dialogs and popovers belong to the keyboard they were opened for, so they are closed when
    // the connected location has changed, a change to 0 included.
    if (conectDeviceLocation_ != connected) {
        plugInOffKeyboard();
    }
}

void DeviceConnection::PlugInKeyboard() {
    // Both the initial -1 and the 0 left by a disconnect let the event through. A plug-in during a
    // live connection changes nothing.
    if (conectDeviceLocation_ > 0) {
        return;
    }
    whenDeviceIdle(context_, [this] { keyboardListChanged(true); });
}

void DeviceConnection::PlugOffKeyboard() {
    host_.showMinimizedWindow(true);
    if (!keyEnum_) {
        return;
    }
    // The event does not say which keyboard went, so the bus is scanned again. If the connected
    // one is still there, another was unplugged and the connection stays.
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
    host_.dismissMessageBox();
    // Deferred to the event loop, so the code that was waiting on the dismissed message box can
    // return first. The teardown then waits once more until the device is idle.
    QTimer::singleShot(0, &context_, [this] {
        host_.markForcedTermination();
        whenDeviceIdle(context_, [this] {
            if (AppParam::selectDeviceLocation != 0) {
                setRerirezedDeviceError(AppParam::selectDeviceLocation);
            }
        });
    });
}

// The end of the road for a keyboard that stopped answering: it is dropped from the plane list,
// its dialogs are closed, the device is disconnected and the program is asked to end. A location
// that is not in deviceList_ is ignored. Callers that go on afterwards test host_.hasEnded().
void DeviceConnection::setRerirezedDeviceError(std::int64_t location) {
    if (DeviceEnumerator::getDeviceListIndex(deviceList_, location) < 0) {
        return;
    }
    // Looked up again because the lists differ: with A and B in the plane list and B alone in
    // deviceList_, B is at 1 here and at 0 there.
    const int plane = DeviceEnumerator::getDeviceListIndex(planeDeviceList_, location);
    if (plane >= 0) {
        planeDeviceList_.erase(planeDeviceList_.begin() + plane);
    }
    plugInOffKeyboard();
    disconnectDevice(false);
    appFourceTerminate();
}

void DeviceConnection::plugInOffKeyboard() {
    host_.closeTextEntry();
    host_.closePopovers();
    platform::NotificationCenter::defaultCenter().post(
        std::string(AppParam::PLUGINOFF_CLOSE_DIALOG));
}

void DeviceConnection::appFourceTerminate() {
    // Both pollers are stopped before the program is asked to end, so neither starts new device
    // work during the shutdown.
    host_.stopDevicePolling();
    endEnumeration();
    host_.endProgram();
}

void DeviceConnection::announceDeviceName(const std::string& name) {
    const std::int64_t location = AppParam::selectDeviceLocation;
    platform::DistributedNotificationCenter::defaultCenter().post(
        InterAppNotification::kChangeDeviceName,
        {{"DeviceLocation", std::to_string(location)}, {"DeviceName", name}});
    // The file takes a 32-bit location. Outside this range the cast would change the value: -1
    // would become 0xFFFFFFFF and 0x100000000 would become 0.
    if (location >= 0 && location <= 0xFFFFFFFFLL) {
        AppUtil::createDeviceInfoFile(static_cast<std::uint32_t>(location), name,
                                      host_.shownHardNumber());
    }
}

bool DeviceConnection::writePendingPages(KeyboardEntryQ3& keyboard) {
    // A page whose write failed earlier still differs from the keyboard's copy;
    // storing the settings without it would drop a change shown on screen.
    for (int page = 0; page < Q3MemoryMap::kRomPages; ++page) {
        if (!keyboard.memoryMap().changedRomPage(page).empty() &&
            keyboard._CMD_WriteWithUpdateROM(page) != AppError::NoError) {
            // Stops at the first failure. Pages written before it stay written, and later ones are
            // not tried.
            return false;
        }
    }
    return true;
}

// Switches to the entry at index, settling unsaved changes first. An index outside the list keeps
// the outcome at UiCancel, which leads to the disconnect at the end. deviceChange makes a declined
// save put the old name back into the keyboard being left.
void DeviceConnection::rerirezDevice(int index, bool deviceChange) {
    const std::size_t countBefore = deviceList_.size();
    AppError outcome = AppError::UiCancel;
    if (index >= 0 && static_cast<std::size_t>(index) < deviceList_.size()) {
        // A shared copy, so the entry stays valid if deviceList_ is rebuilt while the save
        // question is open.
        std::shared_ptr<DeviceEnumerator::DeviceEnumEntry> entry =
            deviceList_[static_cast<std::size_t>(index)];
        outcome = AppError::NoError;
        // Already connected: returning here keeps a rescan from reopening the keyboard and losing
        // its unsaved changes.
        if (entry->deviceLocation == conectDeviceLocation_) {
            return;
        }
        const bool connectedListed =
            DeviceEnumerator::getDeviceListIndex(deviceList_, conectDeviceLocation_) >= 0;
        // Saving needs a keyboard that can still answer, so the question is skipped when the
        // connected one has left the list.
        if (AppParam::keyboardSettingsChanged && (connectedListed || !keyEnum_)) {
            host_.showMinimizedWindow(false);
            const AppError saved = onSaveTheKeyboard();
            // Declining the save does not stop the switch. The changes are given up and the new
            // keyboard is connected.
            if (saved == AppError::UiCancel) {
                host_.setKeyboardSettingsChanged(false);
                if (deviceChange) {
                    outcome = restoreSavedName();
                }
                // The target may have been unplugged while the question was open; the connected
                // keyboard then takes its place if it is still listed.
                if (DeviceEnumerator::getDeviceListIndex(deviceList_, entry->deviceLocation) < 0) {
                    const int connectedAt =
                        DeviceEnumerator::getDeviceListIndex(deviceList_, conectDeviceLocation_);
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
    // A list whose size changed in the meantime has been rebuilt by another scan, so this older
    // outcome no longer disconnects.
    if (outcome != AppError::NoError && deviceList_.size() == countBefore) {
        disconnectDevice(true);
    }
}

AppError DeviceConnection::restoreSavedName() {
    AppError result = AppError::NoError;
    if (const auto keyboard = connectedKeyboard()) {
        result =
            keyboard->SetMemoryMapAscii(Q3_MemorySurface::ROM, 40, AppParam::savedDeviceName, 32);
        // The name goes into the local memory map first; the ROM write then sends it to the
        // keyboard, so it makes sense only after the map took the name.
        if (result == AppError::NoError) {
            result = keyboard->_CMD_WriteWithUpdateROM(40);
        }
        if (result != AppError::NoError) {
            KALVERO_LOG_INFO("Error: Q3_GetInfo DeviceName");
        }
    }
    // Announced whatever the write returned, so other programs get the saved name back in place of
    // the unsaved one.
    announceDeviceName(AppParam::savedDeviceName);
    return result;
}

AppError DeviceConnection::onSaveTheKeyboard() {
    int response = 0;
    if (AppParam::device()->deviceType() != DeviceType::Keyboard) {
        response = AppUtil::messageBox("CheckMouseSettingsSave", "Yes", "No");
    } else {
        host_.closePopovers();
        response = AppUtil::messageBox("MainYouWantToSaveChanges", "OK", "Cancel");
    }
    // A response of 1 accepts; every other value counts as a refusal and leaves the keyboard
    // untouched.
    if (response != 1) {
        return AppError::UiCancel;
    }
    AppParam::device()->hidWait();
    const auto pending = connectedKeyboard();
    // Pending pages go out before the settings are stored. If one fails, the store command is not
    // sent; a device that is not a keyboard has no pages and goes straight to the command.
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
    host_.setKeyboardSettingsChanged(false);
    const auto keyboard = connectedKeyboard();
    if (!keyboard) {
        return AppError::NoError;
    }
    std::string name;
    const AppError read = keyboard->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, false);
    if (read != AppError::NoError) {
        Logger::info("Error: Q3_GetInfo DeviceName", __FILE__, __LINE__, "onSaveTheKeyboard()");
    }
    // The name read back becomes the value restoreSavedName returns to when later changes are
    // declined.
    AppParam::savedDeviceName = name;
    host_.setShownDeviceName(name);
    return read;
}

// The new keyboard is opened before the old one is let go, so a profile that does not load leaves
// the current connection as it was. Reads after the publishing step can end the program, hence the
// repeated hasEnded() tests.
void DeviceConnection::rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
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
    // Must come before the assignments below: it clears the current device and sets
    // conectDeviceLocation_ to 0, which would undo them.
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
    // The two flags are independent: series None gets both, Q3S gets neither, and a series other
    // than these and Q3 gets multiple keymap pages without the top panel.
    AppParam::KeyboardTopPanelCustomSupport =
        series == Q3_KeyboardSeries::Q3 || series == Q3_KeyboardSeries::None;
    AppParam::keymapMultiPage = series != Q3_KeyboardSeries::Q3S;
    host_.setApcMenuEnabled();
    host_.setHeaderButtonsForConnection();

    if (!readMemoryMap(keyboard) || host_.hasEnded()) {
        return;
    }
    std::string name;
    std::string hardNumber;
    if (keyboard->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, false) != AppError::NoError &&
        AppParam::selectDeviceLocation != 0) {
        setRerirezedDeviceError(AppParam::selectDeviceLocation);
        if (host_.hasEnded()) {
            return;
        }
    }
    AppParam::savedDeviceName = name;
    if (keyboard->Q3_GetInfo(Q3_FirmwareInfo::HardNumber, hardNumber, false) != AppError::NoError &&
        AppParam::selectDeviceLocation != 0) {
        setRerirezedDeviceError(AppParam::selectDeviceLocation);
        if (host_.hasEnded()) {
            return;
        }
    }
    host_.setShownHardNumber(hardNumber);
    AppUtil::createDeviceInfoFile(static_cast<std::uint32_t>(entry.deviceLocation), name,
                                  hardNumber);
    host_.showKeyboardPicture(*keyboard);
    // Allows one firmware notice per connection. A rescan that finds the same keyboard returns
    // early in rerirezDevice and leaves the flag set.
    doneShowFirmwareUpdateMassage_ = false;
    if (!host_.doneLaunchWillAppear()) {
        return;
    }
    host_.showConnectedPanels(keyboard->keyboardRerirezType, series);
    host_.startDevicePolling();
}

bool DeviceConnection::readMemoryMap(const std::shared_ptr<KeyboardEntryQ3>& keyboard) {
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

// Closes the current device and resets the shared state. Callers pass false when a new keyboard or
// the end of the program follows directly, so no error display appears in between. Polling stays
// stopped until something starts it again.
void DeviceConnection::disconnectDevice(bool reflectUi) {
    host_.stopDevicePolling();
    AppUtil::removeDeviceInfoFile();
    const std::shared_ptr<IDeviceEntry> closed = AppParam::device();
    // The location is still needed for this argument, so it is cleared afterwards.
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
    // Unsent changes belong to the closed device and must not raise a save question for the next
    // one.
    AppParam::keyboardSettingsChanged = false;
    if (!reflectUi) {
        return;
    }
    host_.showKeyboardError();
    host_.disableSendAndUndo();
    if (AppParam::device()->deviceType() == DeviceType::Keyboard) {
        AppParam::functionApcSettingSelect = FunctionItem::None;
        AppParam::functionLedSettingSelect = FunctionItem::None;
        AppParam::functionTabSelect = FunctionTab::OtherSetting;
    }
    host_.updateKeyboardSettingsChanged();
}

void DeviceConnection::checkFirmwareUpdata() {
    const auto keyboard = connectedKeyboard();
    if (!keyboard || doneShowFirmwareUpdateMassage_ || conectDeviceLocation_ < 1 ||
        keyboard->keyboardRerirezType != Q3_KeyboardRerirezType::Hybrid) {
        return;
    }
    // The query below is a device transaction, so the background reads are held off until it is
    // done.
    host_.stopDevicePolling();
    std::vector<std::uint8_t> support;
    keyboard->Q3_GetSupportedFunctionInfo(support);
    // Bit 0 of the first byte decides: 0x05 has it set and shows no notice, while 0x04 or an empty
    // answer does.
    if (support.empty() || (support.front() & 0x01) == 0) {
        QTimer::singleShot(platform::timerInterval(kFirmwareNoticeDelay), &context_,
                           [this] { showFirmwareCheckDialog(); });
        // Set when the notice is scheduled, not when it appears, so another list change within the
        // half second does not queue a second one.
        doneShowFirmwareUpdateMassage_ = true;
    }
    host_.startDevicePolling();
}

void DeviceConnection::showFirmwareCheckDialog() {
    dialogFwCheck_ = MainDialogFactory::make(MainDialog::FirmwareCheck);
    host_.setDialogMask(true);
    // The mask is up for the whole modal run and comes off before the window is closed. The member
    // keeps the dialog object alive until the next notice replaces it.
    dialogFwCheck_->runModal();
    host_.removeMaskView();
    dialogFwCheck_->closeWindow();
}

}  // namespace kalvero::q3
