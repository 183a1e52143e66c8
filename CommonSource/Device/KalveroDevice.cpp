/*
 * Builds command frames, runs each as an exclusive transaction with the device and decodes or
 * checks the replies. The commands go through sendCommand() to KalveroIoControl(), which validates
 * the request, takes this object's turn, then the location's lock file, and hands the frame to a
 * CommandTransaction. One deadline covers the waits for both, and each turn taken must be given
 * back with releaseTurn(). Commands sent while no device is open report NoError without sending,
 * so callers who need to know must ask hidIsOpened().
 */
#include "CommonSource/Device/KalveroDevice.h"

#include <algorithm>

#include "CommonSource/Device/CommandTransaction.h"
#include "CommonSource/Device/DeviceText.h"
#include "CommonSource/Device/DeviceWait.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/core/Clock.h"

namespace kalvero {
namespace {

// The newer devices answer a frame once: a reply that does not fit is worth
// a retry. Over Bluetooth the keyboard's own input reports share the
// interface, and a worker thread may be asked to wait out a read time-out.
constexpr CommandTransaction::Rules kNewerSeries{
    .checkPacketFlags = false,
    .retryBadReplies = true,
    .bluetoothReports = true,
    .storeExtraReplies = false,
    .forcedWaitAfterReadTimeout = true,
};

}  // namespace

// Asked anew for each frame, since the transport can change with the next open; without an open
// device it is 0x00.
std::uint8_t KalveroDevice::reportID() const {
    return hidGetDeviceTranceport() == EnumDeviceTrancePort::Bluetooth ? kBluetoothReportID : 0x00;
}

HidDevice::Data KalveroDevice::makeFrame(std::uint8_t command, std::uint8_t length) const {
    return CommandTransaction::frame(reportID(), command, length);
}

// The data are two four-byte numbers, hence the length 8, with the lowest byte first: a size of
// 0x00012345 goes out as 45 23 01 00.
HidDevice::Data KalveroDevice::startUpdateFrame(std::uint8_t reportID, std::int64_t size,
                                                std::int64_t addInfo) {
    Data frame = CommandTransaction::frame(reportID, CMDC_STARTUPDATE, 8);
    CommandTransaction::putLittleEndian(frame, SDO_DAT_1, static_cast<std::uint32_t>(size), 4);
    CommandTransaction::putLittleEndian(frame, SDO_DAT_5, static_cast<std::uint32_t>(addInfo), 4);
    return frame;
}

// The length counts the two index bytes before the block, so 16 bytes of firmware give 18. The
// copy is unchecked: the caller must keep the block within kFirmwareBlockMax, as CMD_SendFwData()
// does.
HidDevice::Data KalveroDevice::firmwareBlockFrame(std::uint8_t reportID, std::int64_t index,
                                                  std::span<const std::uint8_t> block) {
    Data frame = CommandTransaction::frame(reportID, CMDC_SENDFWDATAE,
                                           static_cast<std::uint8_t>(block.size() + 2));
    CommandTransaction::putLittleEndian(frame, SDO_DAT_1, static_cast<std::uint32_t>(index), 2);
    std::copy(block.begin(), block.end(), frame.begin() + SDO_DAT_3);
    return frame;
}

// Needs at least one reply. The index comes back low byte first: 300 is echoed as 0x2C, 0x01, and
// 0x2C + 0x01 * 256 is 300 again. Two bytes reach only 65535, so a larger index ends in
// RecvBadParamStore.
AppError KalveroDevice::blockEchoed(const std::vector<Data>& replies, std::int64_t index) {
    // An index the device cannot echo never matches.
    const std::int64_t echoed = replies.front()[RDO_DAT] | (replies.front()[RDO_DAT_2] << 8);
    return echoed == index ? AppError::NoError : AppError::RecvBadParamStore;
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
    // The copy is unchecked, so the data must fit in the frame behind SDO_DAT_1.
    std::copy(data.begin(), data.end(), frame.begin() + SDO_DAT_1);
    std::vector<Data> replies;
    return sendCommand(label, frame, 0, replies);
}

bool KalveroDevice::takeTurn(double deadline) {
    const std::thread::id me = std::this_thread::get_id();
    // A thread that already holds the turn would wait for itself until the deadline, for instance
    // when the event loop turning inside a reply wait starts another command. It is refused at
    // once instead.
    if (isRunRerirezing_ && runner_.load() == me) {
        return false;
    }
    return DeviceWait::until(
        [&] {
            // Must be reset for every attempt: a failed exchange writes true into it, and the next
            // attempt would then match a turn that is still taken and seem to win it.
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
    // Cleared before the flag: once the flag is false another thread may take the turn and store
    // its own ID, which a later clearing would wipe out.
    runner_ = std::thread::id{};
    isRunRerirezing_ = false;
    // Wakes the threads waiting in takeTurn().
    DeviceWait::notify();
}

AppError KalveroDevice::KalveroIoControl(std::string_view, const std::optional<Data>& sendBuffer,
                                         std::vector<Data>& recvBuffer,
                                         const std::vector<int>& recvCount) {
    // Checked before the turn is taken, so this exit has nothing to release.
    if (!CommandTransaction::accepts(sendBuffer, recvCount)) {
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
        // The turn belongs to another command here, so it must not be released.
        return AppError::DeviceWriteTimeout;
    }
    // Kept for the whole transaction, so that the object unlocked is the one locked even if a
    // reopen replaces lockfile_ meanwhile.
    const std::shared_ptr<DeviceLockFile> lock = lockfile();
    AppError result = AppError::DeviceWriteTimeout;
    // If wait() returns true or lock() returns false, the frame is not sent and the result stays
    // DeviceWriteTimeout. Without a lock file only the turn keeps commands apart.
    if ((!lock || !lock->wait(deadline)) && (!lock || lock->lock(deadline))) {
        result = CommandTransaction(*this, kNewerSeries).run(sendBuffer, recvBuffer, recvCount);
        endPollingSuspend();
        if (lock) {
            lock->unlock();
        }
    }
    // Reached whether or not the transaction ran, and after unlock(), so this object's next
    // command does not meet a lock file still held by this one.
    releaseTurn();
    return result;
}

void KalveroDevice::endPollingSuspend() {
    // Loaded once, so that the null check and the write use the same pointer.
    if (IMainViewController* controller = AppParam::mainController.load()) {
        controller->isPolingSuspend = false;
    }
}

AppError KalveroDevice::kdGetDeviceInfo(std::int64_t location, Text& modelNumber,
                                        Text& firmwareVersion, Text& firmwareVersionCmp) {
    modelNumber = firmwareVersion = firmwareVersionCmp = std::string();
    // Drops any device this object had open, and the device opened here is closed again after the
    // query, whatever its result. The caller is left without an open device.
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
    return startRefused(value, result) ? AppError::AbortFirmwareUpdate : result;
}

// Only an error reply to the start value counts as a refusal; CMD_StartEnd() passes on every other
// result unchanged.
bool KalveroDevice::startRefused(eAppStEd value, AppError result) {
    return value == eAppStEd::start && result == AppError::RecvErrorStore;
}

AppError KalveroDevice::CMD_GetDeviceInfo(Text& modelNumber, Text& firmwareVersion,
                                          Text& firmwareVersionCmp) {
    modelNumber = firmwareVersion = firmwareVersionCmp = std::string();
    if (!hidIsOpened()) {
        return AppError::NoError;
    }
    std::vector<Data> replies;
    // The 12 data bytes are eight of model text and four of version.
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
        // Too short a model text is completed with the last four of its eight bytes in hex.
        if (model.characters < 5) {
            model.text += hex(r[11]) + hex(r[12]) + hex(r[13]) + hex(r[14]);
        }
        modelNumber = model.text;
        firmwareVersion = hex(r[15]) + hex(r[16]) + "." + hex(r[17]) + hex(r[18]);
        // Leaves out the first version byte and gives the other three two hex digits each, so that
        // comparing texts orders them like the numbers: 1, 5, 10 becomes 01050A.
        firmwareVersionCmp = hex2(r[16]) + hex2(r[17]) + hex2(r[18]);
        return result;
    }
    // Only these two errors can stand for a reply in a shorter form; with any other, the texts
    // stay empty and the error goes back as it came.
    if (result != AppError::RecvBadLengthStore && result != AppError::RecvErrorStore) {
        return result;
    }
    // Older firmware and the firmware updater answer in shorter forms.
    if (r[RDO_LEN] == 10) {
        // Ten data bytes are six of model text and four of version, so every later index is two
        // lower than in the long form.
        DeviceText::ModelText model = DeviceText::modelText(r, RDO_DAT, 6);
        if (model.characters < 5) {
            model.text += hex(r[11]) + hex(r[12]);
        }
        modelNumber = model.text + "00";
        firmwareVersion = hex(r[13]) + hex(r[14]) + "." + hex(r[15]) + hex(r[16]);
        firmwareVersionCmp = hex2(r[14]) + hex2(r[15]) + hex2(r[16]);
        return AppError::NoError;
    }
    // The updater's eight bytes start at RDO_DAT when the length is in its usual place. When the 8
    // stands at RDO_FLG instead, the data start at RDO_LEN. Anything else keeps the original
    // error.
    const int updaterOffset = r[RDO_LEN] == 8 ? RDO_DAT : (r[RDO_FLG] == 8 ? RDO_LEN : -1);
    if (updaterOffset < 0) {
        return result;
    }
    const auto at = [&](int i) { return r[static_cast<std::size_t>(updaterOffset + i)]; };
    // Here the model is four plain bytes, so 01 02 03 04 reads 0102-0304. firmwareVersionCmp stays
    // empty in this form, and callers must expect that despite NoError.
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
    std::vector<Data> replies;
    return sendCommand("StartUpdate", startUpdateFrame(reportID(), size, addInfo), 0, replies);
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
    std::vector<Data> replies;
    // The 2 reply bytes asked for are the echoed index; they are looked at only after NoError,
    // when a reply is there to read.
    const AppError result =
        sendCommand("SendFwData", firmwareBlockFrame(reportID(), index, writeBuffer), 2, replies);
    // The device echoes the block index.
    return result == AppError::NoError ? blockEchoed(replies, index) : result;
}

AppError KalveroDevice::CMD_EndUpdate() {
    return sendWithoutReplyData("EndUpdate", CMDC_ENDUPDATE);
}

}  // namespace kalvero
