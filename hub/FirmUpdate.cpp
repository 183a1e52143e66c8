#include "hub/FirmUpdate.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/DeviceProfile.h"
#include "hub/DialogFirmwareFileSelect.h"
#include "hub/DialogFirmwareUpdate.h"
#include "hub/FirmwareFile.h"
#include "hub/HubActivity.h"
#include "hub/MainViewController.h"
#include "platform/core/Pump.h"
#include "platform/core/QuitSignals.h"
#include "platform/files/OutsideFile.h"

namespace kalvero::hub {

namespace {

bool isDeviceError(AppError error) {
    const auto raw = static_cast<int>(error);
    return (raw >= 1 && raw <= 17) || raw == 19 || raw == 20;
}

// The progress view repaints while blocks go out; user input waits.
void letTheViewPaint() {
    platform::handlePendingWithoutInput();
}

}  // namespace

FirmUpdate::FirmUpdate(MainViewController& controller, std::int64_t location,
                       HubDeviceList::InfoList deviceList)
    : deviceLocation(location), rerirezDeviceList(std::move(deviceList)), controller_(controller) {}

FirmUpdate::~FirmUpdate() = default;

AppError FirmUpdate::runUpdate() {
    const auto card =
        std::find_if(rerirezDeviceList.begin(), rerirezDeviceList.end(),
                     [&](const auto& c) { return c->deviceLocation == deviceLocation; });
    // Over Bluetooth a full block would lose its last byte: USB only.
    if (card == rerirezDeviceList.end() || !(*card)->profile || (*card)->isBLEDevice) {
        return AppError::BadDevice;
    }
    auto keyboard = std::make_shared<KeyboardEntryQ3>();
    if (const AppError error = keyboard->loadProfile((*card)->profile->profilePath);
        error != AppError::NoError) {
        return error;
    }
    if (const AppError error = keyboard->open(deviceLocation); error != AppError::NoError) {
        return error;
    }
    AppParam::setDevice(keyboard);
    AppParam::selectDeviceLocation = deviceLocation;

    controller_.dialogFirmSelect = std::make_unique<DialogFirmwareFileSelect>(
        AppParam::firmwareFilePath, deviceLocation, rerirezDeviceList);
    const int code = controller_.dialogFirmSelect->runFromMainWindow(true);
    const std::string chosen = controller_.dialogFirmSelect->filePath;
    checkedImage_ = controller_.dialogFirmSelect->checkedImage;
    controller_.dialogFirmSelect.reset();

    AppError result = AppError::UiCancel;
    if (code == 1 && !AppUtil::checkAndShowErrorIfQ3AlreadyRunning()) {
        AppParam::firmwareFilePath = chosen;
        result = execFirmwareUpdate();
    }
    if (isDeviceError(result)) {
        controller_.setRerirezedDeviceError(deviceLocation);
    }
    // After NoError or UiCancel, and after an error at a location the list no
    // longer held, the entry opened for the update is closed and replaced here.
    if (AppParam::device() == keyboard) {
        controller_.disconnectDevice();
    }
    return result;
}

AppError FirmUpdate::execFirmwareUpdate() {
    controller_.removeMaskView();
    dlgUpdate = std::make_unique<DialogFirmwareUpdate>(*controller_.mainView);
    dlgUpdate->displayMessage(Theme::localized("KeyboardFirmwareUpdate"));
    letTheViewPaint();
    const AppError result = doFirmtUpdate();
    dlgUpdate->showEnd(result);
    dlgUpdate.reset();
    return result;
}

AppError FirmUpdate::doFirmtUpdate() {
    // A signal's quit waits until the keyboard has taken the image, never
    // for the questions before it or the keyboard's restart after it.
    std::optional<platform::QuitSignals::Hold> transfer(std::in_place);
    // The file must still hold exactly the bytes that passed the check (and
    // still be a file that can be read without waiting).
    std::string bytes;
    if (platform::OutsideFile::read(AppParam::firmwareFilePath,
                                    FirmwareFile::kHeaderSize + FirmwareFile::kMaximumImage,
                                    bytes) != platform::OutsideFile::Status::Ok) {
        return AppError::FileRead;
    }
    if (checkedImage_.empty() || bytes.size() != checkedImage_.size() + FirmwareFile::kHeaderSize ||
        std::memcmp(checkedImage_.data(), bytes.data() + FirmwareFile::kHeaderSize,
                    checkedImage_.size()) != 0) {
        return AppError::FileRead;
    }
    if (const AppError error = executeRebootForUpdate(); error != AppError::NoError) {
        return error;
    }
    const auto device = AppParam::device();
    AppError result = waitAndOpenKeyboard(deviceLocation, "Reboot device");
    if (result == AppError::NoError) {
        result = executeUpdate(checkedImage_);
    }
    if (result == AppError::NoError) {
        // The keyboard has the image and restarts with it by itself: a quit
        // signal from here on ends the waits for its return.
        transfer.reset();
        HubActivity::wait(kRestartSeconds);
        device->hidClose();
        if (waitAndOpenKeyboard(deviceLocation, "Voziduv device") != AppError::NoError) {
            device->hidClose();
            return AppError::DeviceOpen;
        }
        return AppError::NoError;
    }
    device->hidClose();
    return result == AppError::DeviceOpen ? result : AppError::AbortFirmwareUpdate;
}

AppError FirmUpdate::executeRebootForUpdate() {
    const auto device = AppParam::device();
    if (!device->hidIsOpened()) {
        return AppError::BadDevice;
    }
    const auto model = device->modelNumber();
    if (!model || model->size() != 10) {
        return AppError::NoError;
    }
    const AppError error = device->CMD_RebootForUpdate();
    if (error != AppError::NoError && error != AppError::DevceRead) {
        return error;
    }
    device->hidClose();
    return AppError::NoError;
}

AppError FirmUpdate::waitAndOpenKeyboard(std::int64_t devicelocation, const char* /*message*/) {
    const auto device = AppParam::device();
    if (device->hidIsOpened()) {
        return AppError::NoError;
    }
    HubActivity::wait(device->deviceType() == DeviceType::Mouse ? kMouseRebootSeconds
                                                                : kRebootSeconds);
    // A quit signal ended the wait for a keyboard that restarts with its new
    // image: it comes back by itself, and the hub quits without it.
    if (platform::QuitSignals::endsWaits()) {
        return AppError::NoError;
    }
    const AppError result = device->hidOpen(devicelocation);
    HubActivity::wait(kSettleSeconds);
    return result;
}

AppError FirmUpdate::executeUpdate(const std::vector<std::uint8_t>& data) {
    const auto device = AppParam::device();
    // A keyboard that is not open took nothing: that is no success.
    if (!device->hidIsOpened()) {
        return AppError::BadDevice;
    }
    const std::uint16_t crc = AppUtil::calc_crc(data);
    device->hidWait();
    if (device->CMD_StartUpdate(static_cast<std::int64_t>(data.size()), crc) != AppError::NoError) {
        return AppError::BadDevice;
    }
    device->hidWait();
    std::int64_t index = 0;
    for (std::size_t offset = 0; offset < data.size(); ++index) {
        const std::size_t n = std::min(FirmwareFile::kBlockSize, data.size() - offset);
        if (const AppError error =
                device->CMD_SendFwData(index, std::span(data).subspan(offset, n));
            error != AppError::NoError) {
            return error;
        }
        offset += n;
        if (index % 32 == 0) {
            letTheViewPaint();
        }
    }
    if (dlgUpdate) {
        dlgUpdate->displayMessage(Theme::localized("KeyboardFirmwareUpdateSuccess"));
    }
    if (const AppError error = device->CMD_EndUpdate(); error != AppError::NoError) {
        return error;
    }
    device->hidWait();
    return AppError::NoError;
}

}  // namespace kalvero::hub
