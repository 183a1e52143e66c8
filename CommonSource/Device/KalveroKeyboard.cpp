/*
 * Builds the frames for general requests, ROM pages and RAM items, and copies what the replies
 * carry into the caller's buffers. An id must fit in one byte before a frame is made from it, and
 * with no device open a command returns NoError without sending. Reads size their output first and
 * overwrite it only after the transaction succeeds, so a failed one leaves zeros. CMD_ReadRAM
 * depends on ramItemLength for both the reply length it demands and the bytes it copies.
 */
#include "CommonSource/Device/KalveroKeyboard.h"

#include <algorithm>

#include "CommonSource/Utility/Logger.h"

namespace kalvero {
namespace {

constexpr bool fitsInByte(std::int64_t value) {
    return value >= 0 && value <= 0xFF;
}

}  // namespace

AppError KalveroKeyboard::kkGetKeyBoardInfo(std::int64_t location, Text& modelNumber,
                                            Text& firmwareVersion, Text& firmwareVersionCmp) {
    return kdGetDeviceInfo(location, modelNumber, firmwareVersion, firmwareVersionCmp);
}

AppError KalveroKeyboard::CMD_GeneralRequest(std::int64_t RequestId) {
    if (!fitsInByte(RequestId)) {
        return AppError::BadParam;
    }
    const std::uint8_t data[] = {static_cast<std::uint8_t>(RequestId)};
    return sendWithoutReplyData("GeneralRequest", CMDC_GENERAL_REQUEST, data);
}

AppError KalveroKeyboard::CMD_RegistSetting() {
    return CMD_GeneralRequest(kRequestStoreSettings);
}

AppError KalveroKeyboard::CMD_ReadROM(std::int64_t RequestId, Data& Read) {
    // Done before the checks, so the caller gets 32 bytes on every path, including BadParam and no
    // open device.
    Read.assign(kPageSize, 0);
    if (!fitsInByte(RequestId)) {
        return AppError::BadParam;
    }
    if (!hidIsOpened()) {
        return AppError::NoError;
    }
    Data frame = makeFrame(CMDC_ROM_READ, 1);
    frame[SDO_DAT_1] = static_cast<std::uint8_t>(RequestId);
    Logger::system("---- READ ROM Stat ~~~~~~~");
    std::vector<Data> replies;
    const AppError result = sendCommand("ReadROM", frame, kPageSize, replies);
    if (result != AppError::NoError) {
        Logger::system("~~~~~ READ ROM End : ERRRORRRRR --------");
        return result;
    }
    std::copy_n(replies.front().begin() + RDO_DAT, kPageSize, Read.begin());
    Logger::system("~~~~~ READ ROM End : no error --------");
    return AppError::NoError;
}

AppError KalveroKeyboard::CMD_WriteROM(std::int64_t RequestId, const Data& Write) {
    // A longer write would not fit the page; refusing it keeps the caller from
    // taking an unsent page for written.
    if (!fitsInByte(RequestId) || Write.size() > kPageSize) {
        return AppError::BadParam;
    }
    if (!hidIsOpened()) {
        return AppError::NoError;
    }
    // The length byte always announces the page byte and a whole page.
    Data frame = makeFrame(CMDC_ROM_WRITE, 1 + kPageSize);
    frame[SDO_DAT_1] = static_cast<std::uint8_t>(RequestId);
    // Page 5 with 10 bytes goes out as length 33: the page byte 5, the 10 bytes, then 22 zeros
    // left from makeFrame.
    std::copy(Write.begin(), Write.end(), frame.begin() + SDO_DAT_2);
    std::vector<Data> replies;
    return sendCommand("WriteROM", frame, 0, replies);
}

std::optional<std::size_t> KalveroKeyboard::ramItemLength(std::int64_t item) const {
    if (item >= 0 && item <= 127) {
        return 24;
    }
    switch (item) {
        case 152:
        case 157:
        case 160:
            return 1;
        case 154:
        case 158:
            return 4;
        case 159:
            // The atomic is read once, so the test and the clamp see the same value even if the
            // setter runs meanwhile. A set length of 40 gives 32; 0 or less gives no length.
            if (const std::int64_t length = batteryInfoMemoryLength_; length > 0) {
                return static_cast<std::size_t>(std::min<std::int64_t>(length, kPageSize));
            }
            return std::nullopt;
        case 153:
        case 155:
            return std::nullopt;
        // Covers 128 to 151, 156 and 161 upwards, and also ids that don't fit in a byte, which
        // CMD_ReadRAM has already refused by then.
        default:
            return kPageSize;
    }
}

AppError KalveroKeyboard::CMD_ReadRAM(std::int64_t RequestId, Data& Read) {
    Read.clear();
    if (!fitsInByte(RequestId)) {
        return AppError::BadParam;
    }
    const std::optional<std::size_t> length = ramItemLength(RequestId);
    // Items without a length end here with an empty Read and NoError, nothing sent.
    if (!length) {
        return AppError::NoError;
    }
    Read.assign(*length, 0);
    if (!hidIsOpened()) {
        return AppError::NoError;
    }
    Data frame = makeFrame(CMDC_RAM_READ, 1);
    frame[SDO_DAT_1] = static_cast<std::uint8_t>(RequestId);
    std::vector<Data> replies;
    const AppError result = sendCommand("ReadRAM", frame, static_cast<int>(*length), replies);
    if (result != AppError::NoError) {
        return result;
    }
    std::copy_n(replies.front().begin() + RDO_DAT, *length, Read.begin());
    return AppError::NoError;
}

}  // namespace kalvero
