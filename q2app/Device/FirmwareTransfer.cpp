/*
 * Runs a firmware update from file check to restarted device. startUpdate() drives the sequence:
 * check the file, reboot into the updater, wait and reopen, send the image, wait again. The steps
 * are linked by the device's open state: executeRebootForUpdate() closes the device, and
 * waitKeyboard() waits and reopens only a device that is closed. Each step runs only if the one
 * before it returned NoError, and the final result is turned into a message key.
 */
#include "q2app/Device/FirmwareTransfer.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "CommonSource/Device/IDeviceEntry.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/core/QuitSignals.h"
#include "q2app/Device/FirmwareFile.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/Utility/IMainController.h"

namespace kalvero::q2 {
namespace {

constexpr std::size_t kModelNumberLength = 8;

// Waits `seconds` of scaled time while the program's events keep running.
void waitKeepingEvents(double seconds) {
    // The time left is taken from a fixed deadline after each pump, so a pump that comes back
    // early just leads to another, shorter one.
    const double deadline = platform::Clock::now() + seconds;
    for (double left = seconds; left > 0; left = deadline - platform::Clock::now()) {
        platform::pump(left);
    }
}

// Results without a case of their own, such as BadDevice from a device that was not open, share
// the general failure text.
const char* messageFor(AppError result) {
    switch (result) {
        case AppError::NoError:
            return "";
        case AppError::FileRead:
            return "FailedToAccessFile";
        case AppError::DeviceOpen:
            return "KeyboardNotFound";
        default:
            return "FailedToUpdateFirmware";
    }
}

}  // namespace

FirmwareTransfer::FirmwareTransfer(std::shared_ptr<IDeviceEntry> device, StatusCallback status)
    : device_(std::move(device)), status_(std::move(status)) {}

FirmwareTransfer::Outcome FirmwareTransfer::startUpdate() {
    // A signal's quit waits for the transfer, not for the message after it.
    const platform::QuitSignals::Hold transfer;
    status_("KeyboardFirmwareUpdate");
    AppError result = AppError::NoError;
    // Only a file that still passes its check is sent.
    const FirmwareFile::Check file = FirmwareFile::check(
        AppParam::firmwareFilePath, device_->modelNumber(), device_->firmwareVersionCompare());
    // Whichever test the file failed, the outcome is FileRead, and the device has not been sent
    // anything yet.
    if (file.result != AppError::NoError) {
        result = AppError::FileRead;
    } else {
        result = executeRebootForUpdate();
    }
    if (result == AppError::NoError) {
        // Done only once the reboot step has succeeded; a failed check or reboot leaves the flag
        // as it was.
        AppParam::keyboardSettingsChanged = false;
        if (AppParam::mainController != nullptr) {
            AppParam::mainController->updateKeyboardSettingsChanged();
        }
        result = waitKeyboard("Reboot device");
        if (result == AppError::NoError) {
            result = executeUpdate(file.image);
        }
        if (result == AppError::NoError) {
            result = waitKeyboard("Voziduv device");
        }
        // From here on a failure of any kind is reported as DeviceOpen, and the device is closed
        // so that no half-finished session stays open.
        if (result != AppError::NoError) {
            device_->hidClose();
            result = AppError::DeviceOpen;
        }
    }
    return Outcome{result, messageFor(result)};
}

AppError FirmwareTransfer::executeRebootForUpdate() {
    if (!device_->hidIsOpened()) {
        return AppError::BadDevice;
    }
    const auto model = device_->modelNumber();
    // NoError with the device still open makes the following waitKeyboard() return at once instead
    // of waiting for a reboot that was not requested.
    if (!model || model->size() != kModelNumberLength) {
        return AppError::NoError;
    }
    const AppError reboot = fromShared(device_->CMD_RebootForUpdate());
    // The device may restart before its answer is read.
    if (reboot != AppError::NoError && reboot != AppError::DevceRead) {
        return reboot;
    }
    // Closing is what makes waitKeyboard() wait and reopen; with the device left open it would
    // return immediately.
    device_->hidClose();
    return AppError::NoError;
}

AppError FirmwareTransfer::waitKeyboard(const char* /*message: names the phase only*/) {
    if (device_->hidIsOpened()) {
        return AppError::NoError;
    }
    // The device gets its full reboot time before the single attempt to open it. With the settling
    // time a mouse takes at least 15.5 s and other devices 10.5 s, even when the opening fails.
    waitKeepingEvents(device_->deviceType() == DeviceType::Mouse ? kMouseRebootWait
                                                                 : kKeyboardRebootWait);
    const AppError opened = fromShared(device_->hidOpen(AppParam::selectDeviceLocation));
    waitKeepingEvents(kSettleWait);
    return opened;
}

AppError FirmwareTransfer::executeUpdate(const std::string& image) {
    const std::uint16_t crc = kalvero::AppUtil::calc_crc(image);
    device_->hidWait();
    if (device_->CMD_StartUpdate(static_cast<std::int64_t>(image.size()), crc) !=
        kalvero::AppError::NoError) {
        return AppError::BadDevice;
    }
    device_->hidWait();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.data());
    std::int64_t index = 0;
    // The smallest image, 65536 bytes, gives 1149 full blocks and a last one of 43 bytes, with
    // indices 0 to 1149. The first block that fails ends the loop, and CMD_EndUpdate() is then not
    // sent.
    for (std::size_t offset = 0; offset < image.size(); offset += FirmwareFile::kBlockSize) {
        const std::size_t n = std::min(FirmwareFile::kBlockSize, image.size() - offset);
        const AppError sent =
            fromShared(device_->CMD_SendFwData(index++, std::span(bytes + offset, n)));
        if (sent != AppError::NoError) {
            return sent;
        }
    }
    status_("KeyboardFirmwareUpdateSuccess");
    const AppError ended = fromShared(device_->CMD_EndUpdate());
    if (ended != AppError::NoError) {
        return ended;
    }
    device_->hidWait();
    return AppError::NoError;
}

}  // namespace kalvero::q2
