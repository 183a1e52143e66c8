/*
 * Implements the commands of the older devices on top of the HID transport. Each command builds a
 * frame and passes it through sendSingle() to KalveroIoControl(), which runs one transaction at a
 * time and answers Skipped while another is running. beginUse() opens a device for continued use
 * and reads its identity, while kdGetDeviceInfo() opens it just for that question and closes it
 * again. Skipped means that nothing was sent, so callers keep it apart from a real failure.
 */
#include "q2app/Device/KalveroDevice.h"

#include <algorithm>

#include "CommonSource/Device/CommandTransaction.h"
#include "CommonSource/Device/IDeviceEntry.h"
#include "platform/core/Pump.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

using Data = HidDevice::Data;
using kalvero::CommandTransaction;

// The older devices send several packets for one command, each flagged with
// its place, and may send more than the command expects; only a read
// time-out is worth a retry.
constexpr CommandTransaction::Rules kOlderSeries{
    .checkPacketFlags = true,
    .retryBadReplies = false,
    .bluetoothReports = false,
    .storeExtraReplies = true,
    .forcedWaitAfterReadTimeout = false,
};

// Empty texts stand for values the reply did not give.
void absentWhenEmpty(KalveroDevice::Text& text) {
    if (text && text->empty()) {
        text.reset();
    }
}

}  // namespace

std::uint8_t KalveroDevice::packetFlag(std::size_t index, std::size_t count) {
    return CommandTransaction::packetFlag(index, count);
}

HidDevice::Data KalveroDevice::makeFrame(std::uint8_t command, std::uint8_t length) {
    return CommandTransaction::frame(0x00, command, length);
}

// A closed device yields NoError with `replies` untouched, so success alone does not prove that a
// reply came; CMD_SendFwData() therefore tests for an empty list.
AppError KalveroDevice::sendSingle(std::string_view label, const Data& frame, int replyLength,
                                   std::vector<Data>& replies) {
    if (!hidIsOpened()) {
        return AppError::NoError;
    }
    return KalveroIoControl(label, frame, replies, {replyLength});
}

// `data` must fit into the frame from SDO_DAT_1 on and its length into one byte.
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
    // Pumping lets events run between the checks of the flag. The number of passes bounds the
    // wait; if the flag is still set afterwards, KalveroIoControl() finds it set and returns
    // Skipped.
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
    // Test and set happen in one step. The refused call leaves the flag alone, because it belongs
    // to the transaction that is still running.
    if (!isRunRerirezing_.compare_exchange_strong(idle, true)) {
        return AppError::Skipped;
    }
    const AppError result =
        fromShared(CommandTransaction(*this, kOlderSeries).run(sendBuffer, recvBuffer, recvCount));
    isRunRerirezing_ = false;
    return result;
}

AppError KalveroDevice::CMD_StartEnd(eAppStEd value) {
    // Only the lowest bit of the value is sent.
    const std::uint8_t data[] = {static_cast<std::uint8_t>(static_cast<std::uint8_t>(value) & 1)};
    const AppError result = sendWithoutReplyData("StartEnd", CMDC_STARTEND, data);
    // A refused start gets its own result so that beginUse() can tell it from a failed exchange
    // and carry on.
    return Shared::startRefused(value, toShared(result)) ? AppError::AbortFirmwareUpdate : result;
}

AppError KalveroDevice::CMD_GetDeviceInfo(Text& modelNumber, Text& firmwareVersion,
                                          Text& firmwareVersionCmp) {
    std::vector<Data> replies;
    const AppError sent = sendSingle("GetDeviceInfo", makeFrame(CMDC_GETKBDINF, 0), 12, replies);
    // Returned before decoding, with the three texts untouched, since there is no reply to judge.
    if (sent == AppError::Skipped) {
        return sent;
    }
    // The layouts (the current one and the older firmwares') are the suite's.
    const AppError result = fromShared(Shared::decodeDeviceInfo(
        toShared(sent), replies, modelNumber, firmwareVersion, firmwareVersionCmp));
    if (result != AppError::NoError) {
        // Clears whatever the decoder may have filled in before it failed, so the caller sees
        // either a decoded answer or no values.
        modelNumber = firmwareVersion = firmwareVersionCmp = std::nullopt;
        return result;
    }
    absentWhenEmpty(modelNumber);
    absentWhenEmpty(firmwareVersion);
    absentWhenEmpty(firmwareVersionCmp);
    return result;
}

AppError KalveroDevice::CMD_StartUpdate(std::int64_t size, std::int64_t addInfo) {
    std::vector<Data> replies;
    return sendSingle("StartUpdate", Shared::startUpdateFrame(0x00, size, addInfo), 0, replies);
}

AppError KalveroDevice::CMD_SendFwData(std::int64_t index,
                                       std::span<const std::uint8_t> writeBuffer) {
    // A longer block would run past the end of the frame.
    if (writeBuffer.size() > Shared::kFirmwareBlockMax) {
        return AppError::BadParam;
    }
    std::vector<Data> replies;
    const AppError result =
        sendSingle("SendFwData", Shared::firmwareBlockFrame(0x00, index, writeBuffer), 2, replies);
    // Without a reply there is no echo to compare, so the result of the sending stands.
    if (result != AppError::NoError || replies.empty()) {
        return result;
    }
    // The device echoes the block index.
    return fromShared(Shared::blockEchoed(replies, index));
}

// Switches to the device at `location`: the old session is ended and closed first, then the new
// one is opened, started and asked for its identity. `identity` stays empty if opening or starting
// fails or the question was skipped. If the question was asked but failed, it is set with its
// texts absent.
AppError KalveroDevice::beginUse(std::int64_t location, std::optional<Identity>& identity) {
    identity.reset();
    if (hidIsOpened()) {
        // The result is ignored: the old device may no longer answer, and it is closed next in
        // either case.
        CMD_StartEnd(eAppStEd::end);
    }
    hidClose();
    if (const AppError opened = fromShared(hidOpen(location)); opened != AppError::NoError) {
        return opened;
    }
    const AppError start = CMD_StartEnd(eAppStEd::start);
    // AbortFirmwareUpdate does not stop here, so the identity is still read from a device that
    // refused the start.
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
    // An error from the identity question comes first; otherwise the start's result is passed on.
    // A refused start followed by a good answer returns AbortFirmwareUpdate with `identity`
    // filled.
    return info != AppError::NoError ? info : start;
}

// Closes whatever was open before and sends no start or end command. The texts are cleared up
// front, so they are also absent when the opening fails or the question is skipped.
AppError KalveroDevice::kdGetDeviceInfo(std::uint32_t location, Text& modelNumber,
                                        Text& firmwareVersion, Text& firmwareVersionCmp) {
    modelNumber = firmwareVersion = firmwareVersionCmp = std::nullopt;
    hidClose();
    const AppError opened = fromShared(hidOpen(location));
    if (opened != AppError::NoError) {
        return opened;
    }
    const AppError result = CMD_GetDeviceInfo(modelNumber, firmwareVersion, firmwareVersionCmp);
    // Closed whatever the answer was, so the caller has to open the device again before further
    // commands.
    hidClose();
    return result;
}

}  // namespace kalvero::q2
