#include "CommonSource/Device/KalveroDevice.h"

#include <algorithm>

#include "CommonSource/Device/DeviceText.h"
#include "CommonSource/Device/DeviceWait.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"

namespace kalvero {
namespace {

// Spacing before the next attempt after a reply with a bad signature or echo.
constexpr double kBadReplySpacing = 0.1;
// Pause after a read time-out before the next attempt (and per step of the forced wait).
constexpr double kReadTimeoutPause = 1.0;
// get-report normally ends the drain at once; this only bounds a device that
// keeps answering.
constexpr int kDrainLimit = 64;

// Checks the replies in order; the first failure decides.
AppError checkReplies(const HidDevice::Data& frame, const std::vector<HidDevice::Data>& replies,
                      const std::vector<int>& recvCount) {
    for (std::size_t i = 0; i < recvCount.size(); ++i) {
        // A callback that reported an error status (an unplug, a read error)
        // ends the wait before every reply has come.
        if (i >= replies.size()) {
            return AppError::DevceRead;
        }
        const HidDevice::Data& reply = replies[i];
        if (reply[1] != KalveroDevice::SIG_RCV || reply[2] != KalveroDevice::SIG_RCV ||
            reply[KalveroDevice::SDO_CMD] != frame[KalveroDevice::SDO_CMD]) {
            return AppError::RecvBadParamStore;
        }
        if (reply[KalveroDevice::RDO_STS] != KalveroDevice::RCV_STS_NORMAL) {
            return AppError::RecvErrorStore;
        }
        if (recvCount[i] < 0 || reply[KalveroDevice::RDO_LEN] != recvCount[i]) {
            return AppError::RecvBadLengthStore;
        }
    }
    return AppError::NoError;
}

void putLittleEndian(HidDevice::Data& frame, int offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        frame[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

// One attempt's replies; shared with the reply handler, which the transport
// keeps after the attempt has ended.
struct KalveroDevice::Attempt {
    std::size_t expected = 0;
    bool bluetooth = false;
    std::int32_t lastStatus = 0;
    std::vector<Data> replies;
};

HidDevice::Data KalveroDevice::makeFrame(std::uint8_t command, std::uint8_t length) const {
    Data frame(SSZ_TOTAL, 0);
    frame[SDO_HEAD] =
        hidGetDeviceTranceport() == EnumDeviceTrancePort::Bluetooth ? kBluetoothReportID : 0x00;
    frame[SDO_SIG_L] = SIG_SEND;
    frame[SDO_SIG_H] = SIG_SEND;
    frame[SDO_CMD] = command;
    frame[SDO_FLG] = SRF_NOT_CONTINUE;
    frame[SDO_LEN] = length;
    return frame;
}

AppError KalveroDevice::sendCommand(std::string_view label, const Data& frame, int replyLength,
                                    std::vector<Data>& replies) {
    return KalveroIoControl(label, frame, replies, {replyLength});
}

AppError KalveroDevice::sendWithoutReplyData(std::string_view label, std::uint8_t command,
                                             std::span<const std::uint8_t> data) {
    if (!hidIsOpened()) {
        return AppError::NoError;
    }
    Data frame = makeFrame(command, static_cast<std::uint8_t>(data.size()));
    std::copy(data.begin(), data.end(), frame.begin() + SDO_DAT_1);
    std::vector<Data> replies;
    return sendCommand(label, frame, 0, replies);
}

bool KalveroDevice::takeTurn(double deadline) {
    const std::thread::id me = std::this_thread::get_id();
    if (isRunRerirezing_ && runner_.load() == me) {
        return false;
    }
    return DeviceWait::until(
        [&] {
            bool idle = false;
            if (!isRunRerirezing_.compare_exchange_strong(idle, true)) {
                return false;
            }
            runner_ = me;
            return true;
        },
        deadline - platform::Clock::now());
}

void KalveroDevice::releaseTurn() {
    runner_ = std::thread::id{};
    isRunRerirezing_ = false;
    DeviceWait::notify();
}

AppError KalveroDevice::KalveroIoControl(std::string_view, const std::optional<Data>& sendBuffer,
                                         std::vector<Data>& recvBuffer,
                                         const std::vector<int>& recvCount) {
    if (!sendBuffer || sendBuffer->size() != SSZ_TOTAL || recvCount.empty()) {
        setIsCompletion(true);
        endPollingSuspend();
        return AppError::BadParam;
    }
    // One bound for every wait before the frame goes out.
    const double deadline = platform::Clock::now() + kTransactionWait;
    // A second command of this object waits for the first rather than being
    // skipped: a skipped read would hand back zeros and a skipped write would
    // be lost, both reported as done.
    if (!takeTurn(deadline)) {
        KALVERO_LOG_INFO("Device busy: another command of this device did not end");
        return AppError::DeviceWriteTimeout;
    }
    const std::shared_ptr<DeviceLockFile> lock = lockfile();
    AppError result = AppError::DeviceWriteTimeout;
    if ((!lock || !lock->wait(deadline)) && (!lock || lock->lock(deadline))) {
        result = runAttempts(*sendBuffer, recvBuffer, recvCount);
        endPollingSuspend();
        if (lock) {
            lock->unlock();
        }
    }
    releaseTurn();
    return result;
}

void KalveroDevice::endPollingSuspend() {
    if (IMainViewController* controller = AppParam::mainController.load()) {
        controller->isPolingSuspend = false;
    }
}

AppError KalveroDevice::runAttempts(const Data& frame, std::vector<Data>& recvBuffer,
                                    const std::vector<int>& recvCount) {
    AppError result = AppError::NoError;
    for (int attempt = 0; attempt < RetryMaxCount; ++attempt) {
        result = runAttempt(frame, recvBuffer, recvCount);
        if (result == AppError::RecvBadLengthStore && frame[SDO_CMD] == CMDC_STARTEND) {
            return AppError::NoError;
        }
        if (result == AppError::DeviceReadTimeout) {
            // A lost link has already waited out its bound: no attempt can help.
            if (linkLost()) {
                return result;
            }
            recoverFromReadTimeout();
        } else if (result == AppError::RecvBadParamStore) {
            if (hidIsOpened()) {
                SmartWait spacing;
                spacing.Set(kBadReplySpacing);
                setWait(spacing);
            }
        } else {
            return result;
        }
    }
    return result;
}

AppError KalveroDevice::runAttempt(const Data& frame, std::vector<Data>& recvBuffer,
                                   const std::vector<int>& recvCount) {
    auto attempt = std::make_shared<Attempt>();
    attempt->expected = recvCount.size();
    attempt->bluetooth = hidGetDeviceTranceport() == EnumDeviceTrancePort::Bluetooth;
    setIsCompletion(false);
    Wait().Wait();
    AppError result = writeFrame(
        frame,
        [this, attempt](std::int32_t status, const std::uint8_t* report, std::size_t length) {
            attempt->lastStatus = status;
            if (status != 0) {
                setIsCompletion(true);
                return;
            }
            // Over Bluetooth the keyboard's own input reports share the interface.
            if (attempt->bluetooth && length > 0 && report[0] >= 1 && report[0] <= 5) {
                return;
            }
            if (attempt->replies.size() < attempt->expected) {
                const std::size_t skip = attempt->bluetooth && length > 0 ? 1 : 0;
                Data stored{0x00};
                stored.insert(stored.end(), report + skip, report + length);
                // A short report reads as zeros, never past its end.
                stored.resize(std::max<std::size_t>(stored.size(), RSZ_TOTAL), 0);
                attempt->replies.push_back(std::move(stored));
            }
            if (attempt->replies.size() >= attempt->expected) {
                setIsCompletion(true);
            }
        },
        recvCount.size());
    if (attempt->lastStatus == kTimeoutStatus) {
        result = AppError::DeviceWriteTimeout;
    }
    if (result == AppError::NoError) {
        result = checkReplies(frame, attempt->replies, recvCount);
        recvBuffer = attempt->replies;
        if (result == AppError::RecvBadParamStore) {
            markOutOfStep();
        }
    }
    return result;
}

void KalveroDevice::recoverFromReadTimeout() {
    KALVERO_LOG_INFO("Device Read error - retry!");
    // Only the main thread clears the flag: waiting for it there would never
    // end, so on the main thread the transaction retries as usual.
    while (AppParam::sendBuffTimeoutLoopFourceWait && !platform::isMainThread()) {
        KALVERO_LOG_INFO(
            "   DeviceReadTimeout loop - waitting sendBuffTimeoutLoopFourceWait=false!");
        platform::Clock::sleep(kReadTimeoutPause);
    }
    platform::Clock::sleep(kReadTimeoutPause);
    Data buffer(RSZ_TOTAL, 0);
    for (int i = 0; i < kDrainLimit && hidRead(buffer) == AppError::NoError; ++i) {
        std::fill(buffer.begin(), buffer.end(), 0);
    }
    discardStaleReplies();
}

AppError KalveroDevice::kdGetDeviceInfo(std::int64_t location, Text& modelNumber,
                                        Text& firmwareVersion, Text& firmwareVersionCmp) {
    modelNumber = firmwareVersion = firmwareVersionCmp = std::string();
    hidClose();
    if (const AppError opened = hidOpen(location); opened != AppError::NoError) {
        return opened;
    }
    const AppError result = CMD_GetDeviceInfo(modelNumber, firmwareVersion, firmwareVersionCmp);
    hidClose();
    return result;
}

AppError KalveroDevice::CMD_StartEnd(eAppStEd value) {
    const std::uint8_t data[] = {static_cast<std::uint8_t>(value)};
    const AppError result = sendWithoutReplyData("StartEnd", CMDC_STARTEND, data);
    // The device refuses a start while it runs its firmware updater.
    if (value == eAppStEd::start && result == AppError::RecvErrorStore) {
        return AppError::AbortFirmwareUpdate;
    }
    return result;
}

AppError KalveroDevice::CMD_GetDeviceInfo(Text& modelNumber, Text& firmwareVersion,
                                          Text& firmwareVersionCmp) {
    modelNumber = firmwareVersion = firmwareVersionCmp = std::string();
    if (!hidIsOpened()) {
        return AppError::NoError;
    }
    std::vector<Data> replies;
    const AppError result = sendCommand("GetDeviceInfo", makeFrame(CMDC_GETKBDINF, 0), 12, replies);
    return decodeDeviceInfo(result, replies, modelNumber, firmwareVersion, firmwareVersionCmp);
}

AppError KalveroDevice::decodeDeviceInfo(AppError result, const std::vector<Data>& replies,
                                         Text& modelNumber, Text& firmwareVersion,
                                         Text& firmwareVersionCmp) {
    modelNumber = firmwareVersion = firmwareVersionCmp = std::string();
    if (replies.empty()) {
        return result;
    }
    const Data& r = replies.front();
    using DeviceText::hex;
    using DeviceText::hex2;
    if (result == AppError::NoError) {
        DeviceText::ModelText model = DeviceText::modelText(r, RDO_DAT, 8);
        if (model.characters < 5) {
            model.text += hex(r[11]) + hex(r[12]) + hex(r[13]) + hex(r[14]);
        }
        modelNumber = model.text;
        firmwareVersion = hex(r[15]) + hex(r[16]) + "." + hex(r[17]) + hex(r[18]);
        firmwareVersionCmp = hex2(r[16]) + hex2(r[17]) + hex2(r[18]);
        return result;
    }
    if (result != AppError::RecvBadLengthStore && result != AppError::RecvErrorStore) {
        return result;
    }
    // Older firmware and the firmware updater answer in shorter forms.
    if (r[RDO_LEN] == 10) {
        DeviceText::ModelText model = DeviceText::modelText(r, RDO_DAT, 6);
        if (model.characters < 5) {
            model.text += hex(r[11]) + hex(r[12]);
        }
        modelNumber = model.text + "00";
        firmwareVersion = hex(r[13]) + hex(r[14]) + "." + hex(r[15]) + hex(r[16]);
        firmwareVersionCmp = hex2(r[14]) + hex2(r[15]) + hex2(r[16]);
        return AppError::NoError;
    }
    const int updaterOffset = r[RDO_LEN] == 8 ? RDO_DAT : (r[RDO_FLG] == 8 ? RDO_LEN : -1);
    if (updaterOffset < 0) {
        return result;
    }
    const auto at = [&](int i) { return r[static_cast<std::size_t>(updaterOffset + i)]; };
    modelNumber = hex2(at(0)) + hex2(at(1)) + "-" + hex2(at(2)) + hex2(at(3));
    firmwareVersion = hex(at(4)) + hex(at(5)) + "." + hex(at(6)) + hex(at(7));
    return AppError::NoError;
}

AppError KalveroDevice::CMD_FactorySetting() {
    return sendWithoutReplyData("FactorySetting", CMDC_SETINITIAL);
}

AppError KalveroDevice::CMD_RegistSetting() {
    return sendWithoutReplyData("RegistSetting", CMDC_SAVESETTING);
}

AppError KalveroDevice::CMD_RebootForUpdate() {
    return sendWithoutReplyData("RebootForUpdate", CMDC_REBOOTFORUPDATE);
}

AppError KalveroDevice::CMD_StartUpdate(std::int64_t size, std::int64_t addInfo) {
    if (!hidIsOpened()) {
        return AppError::NoError;
    }
    Data frame = makeFrame(CMDC_STARTUPDATE, 8);
    putLittleEndian(frame, SDO_DAT_1, static_cast<std::uint32_t>(size), 4);
    putLittleEndian(frame, SDO_DAT_5, static_cast<std::uint32_t>(addInfo), 4);
    std::vector<Data> replies;
    return sendCommand("StartUpdate", frame, 0, replies);
}

AppError KalveroDevice::CMD_SendFwData(std::int64_t index,
                                       std::span<const std::uint8_t> writeBuffer) {
    // A longer block would run past the end of the frame.
    if (writeBuffer.size() > kFirmwareBlockMax) {
        return AppError::BadParam;
    }
    if (!hidIsOpened()) {
        return AppError::NoError;
    }
    Data frame = makeFrame(CMDC_SENDFWDATAE, static_cast<std::uint8_t>(writeBuffer.size() + 2));
    putLittleEndian(frame, SDO_DAT_1, static_cast<std::uint32_t>(index), 2);
    std::copy(writeBuffer.begin(), writeBuffer.end(), frame.begin() + SDO_DAT_3);
    std::vector<Data> replies;
    const AppError result = sendCommand("SendFwData", frame, 2, replies);
    if (result != AppError::NoError) {
        return result;
    }
    // The device echoes the block index; an index it cannot echo never matches.
    const std::int64_t echoed = replies.front()[RDO_DAT] | (replies.front()[RDO_DAT_2] << 8);
    return echoed == index ? AppError::NoError : AppError::RecvBadParamStore;
}

AppError KalveroDevice::CMD_EndUpdate() {
    return sendWithoutReplyData("EndUpdate", CMDC_ENDUPDATE);
}

}  // namespace kalvero
