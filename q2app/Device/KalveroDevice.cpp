#include "q2app/Device/KalveroDevice.h"

#include <algorithm>

#include "CommonSource/Device/IDeviceEntry.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

// get-report answers with a report one byte shorter than the drain's buffer,
// which ends the drain at once; this only bounds a device that keeps answering.
constexpr int kDrainLimit = 64;
constexpr std::size_t kFirmwareBlockMax = kalvero::KalveroDevice::kFirmwareBlockMax;

using Data = HidDevice::Data;

// Checks the expected replies in order; the first failure decides. A reply
// that never came (the exchange ended early on a failing report) is a failed read.
AppError checkReplies(const Data& frame, const std::vector<Data>& replies,
                      const std::vector<int>& recvCount) {
    using K = KalveroDevice;
    for (std::size_t k = 0; k < recvCount.size(); ++k) {
        if (k >= replies.size()) {
            return AppError::DevceRead;
        }
        const Data& reply = replies[k];
        if (reply[1] != K::SIG_RCV || reply[2] != K::SIG_RCV || reply[3] != frame[K::SDO_CMD]) {
            return AppError::RecvBadParamStore;
        }
        if (reply[K::RDO_STS] != K::RCV_STS_NORMAL ||
            reply[K::RDO_FLG] != K::packetFlag(k, recvCount.size())) {
            return AppError::RecvErrorStore;
        }
        if (recvCount[k] < 0 || reply[K::RDO_LEN] != recvCount[k]) {
            return AppError::RecvBadLengthStore;
        }
    }
    return AppError::NoError;
}

void putLittleEndian(Data& frame, int offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        frame[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Empty texts stand for values the reply did not give.
void absentWhenEmpty(KalveroDevice::Text& text) {
    if (text && text->empty()) {
        text.reset();
    }
}

}  // namespace

// One attempt's replies; shared with the reply handler, which the transport
// keeps after the attempt has ended.
struct KalveroDevice::Attempt {
    std::size_t expected = 0;
    std::int32_t lastStatus = 0;
    std::vector<Data> replies;
};

std::uint8_t KalveroDevice::packetFlag(std::size_t index, std::size_t count) {
    if (count <= 1) {
        return SRF_NOT_CONTINUE;
    }
    const std::uint8_t position = index == 0           ? SRF_CONTINUE_1ST
                                  : index + 1 == count ? SRF_CONTINUE_END
                                                       : SRF_CONTINUE_PRG;
    return static_cast<std::uint8_t>(position + index + 1);
}

HidDevice::Data KalveroDevice::makeFrame(std::uint8_t command, std::uint8_t length) {
    Data frame(SSZ_TOTAL, 0);
    frame[SDO_SIG_L] = SIG_SEND;
    frame[SDO_SIG_H] = SIG_SEND;
    frame[SDO_CMD] = command;
    frame[SDO_FLG] = SRF_NOT_CONTINUE;
    frame[SDO_LEN] = length;
    return frame;
}

AppError KalveroDevice::sendSingle(std::string_view label, const Data& frame, int replyLength,
                                   std::vector<Data>& replies) {
    if (!hidIsOpened()) {
        return AppError::NoError;
    }
    return KalveroIoControl(label, frame, replies, {replyLength});
}

AppError KalveroDevice::sendWithoutReplyData(std::string_view label, std::uint8_t command,
                                             std::span<const std::uint8_t> data) {
    Data frame = makeFrame(command, static_cast<std::uint8_t>(data.size()));
    std::copy(data.begin(), data.end(), frame.begin() + SDO_DAT_1);
    std::vector<Data> replies;
    return sendSingle(label, frame, 0, replies);
}

void KalveroDevice::waitForSensorTab() {
    const std::shared_ptr<IDeviceEntry> device = AppParam::device();
    if (!device || device->deviceType() != DeviceType::Mouse ||
        AppParam::functionTabSelect != FunctionTab::MSensorSetting) {
        return;
    }
    for (int pass = 0; pass < kSensorTabWaitPasses && isRunRerirezing_; ++pass) {
        platform::pump(kSensorTabWaitPass);
    }
}

AppError KalveroDevice::KalveroIoControl(std::string_view, const std::optional<Data>& sendBuffer,
                                         std::vector<Data>& recvBuffer,
                                         const std::vector<int>& recvCount) {
    waitForSensorTab();
    // The running transaction lies below on this thread's stack (a timer fired
    // inside its reply wait): waiting for it would never end.
    bool idle = false;
    if (!isRunRerirezing_.compare_exchange_strong(idle, true)) {
        return AppError::Skipped;
    }
    const AppError result = runBody(sendBuffer ? *sendBuffer : Data(), recvBuffer, recvCount);
    isRunRerirezing_ = false;
    return result;
}

AppError KalveroDevice::runBody(const Data& frame, std::vector<Data>& recvBuffer,
                                const std::vector<int>& recvCount) {
    if (frame.size() != SSZ_TOTAL || recvCount.empty()) {
        setIsCompletion(true);
        return AppError::BadParam;
    }
    AppError result = AppError::NoError;
    for (int attempt = 0; attempt < RetryMaxCount; ++attempt) {
        result = runAttempt(frame, recvBuffer, recvCount);
        // The start-or-end command's reply length varies between firmwares.
        if (result == AppError::RecvBadLengthStore && frame[SDO_CMD] == CMDC_STARTEND) {
            return AppError::NoError;
        }
        // A lost link has already waited out its bound: no attempt can help.
        if (result != AppError::DeviceReadTimeout || linkLost()) {
            return result;
        }
        recoverFromReadTimeout();
    }
    return result;
}

AppError KalveroDevice::runAttempt(const Data& frame, std::vector<Data>& recvBuffer,
                                   const std::vector<int>& recvCount) {
    auto attempt = std::make_shared<Attempt>();
    attempt->expected = recvCount.size();
    setIsCompletion(false);
    Wait().Wait();
    AppError result = fromShared(writeFrame(
        frame,
        [this, attempt](std::int32_t status, const std::uint8_t* report, std::size_t length) {
            attempt->lastStatus = status;
            if (status != 0) {
                setIsCompletion(true);
                return;
            }
            Data stored{0x00};
            stored.insert(stored.end(), report, report + length);
            // A short report reads as zeros, never past its end.
            stored.resize(std::max<std::size_t>(stored.size(), RSZ_TOTAL), 0);
            attempt->replies.push_back(std::move(stored));
            if (attempt->replies.size() >= attempt->expected) {
                setIsCompletion(true);
            }
        },
        recvCount.size()));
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
    platform::Clock::sleep(kReadTimeoutPause);
    Data buffer(RSZ_TOTAL, 0);
    for (int i = 0; i < kDrainLimit && hidRead(buffer) == kalvero::AppError::NoError; ++i) {
        std::fill(buffer.begin(), buffer.end(), 0);
    }
    discardStaleReplies();
}

AppError KalveroDevice::CMD_StartEnd(eAppStEd value) {
    const std::uint8_t data[] = {static_cast<std::uint8_t>(static_cast<std::uint8_t>(value) & 1)};
    const AppError result = sendWithoutReplyData("StartEnd", CMDC_STARTEND, data);
    // A device left in its firmware updater refuses the start.
    if (value == eAppStEd::start && result == AppError::RecvErrorStore) {
        return AppError::AbortFirmwareUpdate;
    }
    return result;
}

AppError KalveroDevice::CMD_GetDeviceInfo(Text& modelNumber, Text& firmwareVersion,
                                          Text& firmwareVersionCmp) {
    std::vector<Data> replies;
    const AppError sent = sendSingle("GetDeviceInfo", makeFrame(CMDC_GETKBDINF, 0), 12, replies);
    if (sent == AppError::Skipped) {
        return sent;
    }
    // The layouts (the current one and the older firmwares') are the suite's.
    const AppError result = fromShared(Shared::decodeDeviceInfo(
        toShared(sent), replies, modelNumber, firmwareVersion, firmwareVersionCmp));
    if (result != AppError::NoError) {
        modelNumber = firmwareVersion = firmwareVersionCmp = std::nullopt;
        return result;
    }
    absentWhenEmpty(modelNumber);
    absentWhenEmpty(firmwareVersion);
    absentWhenEmpty(firmwareVersionCmp);
    return result;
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
    Data frame = makeFrame(CMDC_STARTUPDATE, 8);
    putLittleEndian(frame, SDO_DAT_1, static_cast<std::uint32_t>(size), 4);
    putLittleEndian(frame, SDO_DAT_1 + 4, static_cast<std::uint32_t>(addInfo), 4);
    std::vector<Data> replies;
    return sendSingle("StartUpdate", frame, 0, replies);
}

AppError KalveroDevice::CMD_SendFwData(std::int64_t index,
                                       std::span<const std::uint8_t> writeBuffer) {
    // A longer block would run past the end of the frame.
    if (writeBuffer.size() > kFirmwareBlockMax) {
        return AppError::BadParam;
    }
    Data frame = makeFrame(CMDC_SENDFWDATAE, static_cast<std::uint8_t>(writeBuffer.size() + 2));
    putLittleEndian(frame, SDO_DAT_1, static_cast<std::uint32_t>(index), 2);
    std::copy(writeBuffer.begin(), writeBuffer.end(), frame.begin() + SDO_DAT_1 + 2);
    std::vector<Data> replies;
    const AppError result = sendSingle("SendFwData", frame, 2, replies);
    if (result != AppError::NoError || replies.empty()) {
        return result;
    }
    // The device echoes the block index; an index it cannot echo never matches.
    const std::int64_t echoed = replies.front()[RDO_DAT] | (replies.front()[RDO_DAT_2] << 8);
    return echoed == index ? AppError::NoError : AppError::RecvBadParamStore;
}

AppError KalveroDevice::CMD_EndUpdate() {
    return sendWithoutReplyData("EndUpdate", CMDC_ENDUPDATE);
}

AppError KalveroDevice::beginUse(std::int64_t location, std::optional<Identity>& identity) {
    identity.reset();
    if (hidIsOpened()) {
        CMD_StartEnd(eAppStEd::end);
    }
    hidClose();
    if (const AppError opened = fromShared(hidOpen(location)); opened != AppError::NoError) {
        return opened;
    }
    const AppError start = CMD_StartEnd(eAppStEd::start);
    if (start != AppError::NoError && start != AppError::AbortFirmwareUpdate) {
        return start;
    }
    hidWait();
    Identity read;
    const AppError info =
        CMD_GetDeviceInfo(read.modelNumber, read.firmwareVersion, read.firmwareVersionCompare);
    if (info != AppError::Skipped) {
        identity = std::move(read);
    }
    return info != AppError::NoError ? info : start;
}

AppError KalveroDevice::kdGetDeviceInfo(std::uint32_t location, Text& modelNumber,
                                        Text& firmwareVersion, Text& firmwareVersionCmp) {
    modelNumber = firmwareVersion = firmwareVersionCmp = std::nullopt;
    hidClose();
    const AppError opened = fromShared(hidOpen(location));
    if (opened != AppError::NoError) {
        return opened;
    }
    const AppError result = CMD_GetDeviceInfo(modelNumber, firmwareVersion, firmwareVersionCmp);
    hidClose();
    return result;
}

}  // namespace kalvero::q2
