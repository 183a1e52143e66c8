/*
 * Turns keyboard settings into command frames and decodes the replies into levels, locks, colours
 * and single bytes. Per-key lists pass through writePerKey and readPerKey, which hand several
 * packets or replies to KalveroIoControl themselves. The single-value commands use readByte,
 * sendSingle or sendWithoutReplyData, where a closed device shows up as NoError with no reply
 * stored. Getters therefore look at the reply as well as the result, and they test for Skipped
 * before they touch an output.
 */
#include "q2app/Device/KalveroKeyboard.h"

#include <algorithm>
#include <cmath>

namespace kalvero::q2 {
namespace {

// The counts must add up to kKeyCount (59 + 59 + 10 = 128), because writePerKey copies by them
// without a further bounds check.
constexpr std::size_t kWritePacketKeys[] = {59, 59, 10};
// First key of packet p is p * 59, giving 0, 59 and 118; the short last packet covers keys 118 to
// 127.
constexpr std::size_t kWritePacketStride = 59;
// A full reply holds one key less than a full write packet, so the two directions split the 128
// keys at different places and must not share a constant.
constexpr int kReadReplyKeys = 58;

// The keyboard's own code of a level: High 0, Middle 1, Low 2 (None is sent as High).
std::uint8_t levelCode(ApcLevel level) {
    // None can arrive here only from the per-key list, since CMD_SetOnPos_AllKey refuses it
    // beforehand.
    switch (level) {
        case ApcLevel::Middle:
            return 1;
        case ApcLevel::Low:
            return 2;
        default:
            return 0;
    }
}

// A component that is no number (NaN) is dark: clamping it would keep the NaN.
std::uint8_t colorByte(double component) {
    if (std::isnan(component)) {
        return 0;
    }
    // The cast drops the fraction: 0.5 becomes 127.5 and is sent as 127. Only a component of 1.0
    // or more yields 255, the one value colorComponent reads back as lit.
    return static_cast<std::uint8_t>(std::clamp(component, 0.0, 1.0) * 255.0);
}

// Reading knows just two states: 255 is 1.0 and any other byte, 127 or 254 for instance, is 0.0. A
// partial component that was written does not come back as it was.
double colorComponent(std::uint8_t byte) {
    return byte == 255 ? 1.0 : 0.0;
}

}  // namespace

// Two lengths are in play: the size of `data` goes into the request's length byte, while `length`
// is what the reply must carry. `data` has to fit behind SDO_DAT_1, which is not checked here; the
// callers pass no byte or one.
AppError KalveroKeyboard::read(std::string_view label, std::uint8_t command,
                               std::span<const std::uint8_t> data, int length,
                               std::vector<Data>& replies) {
    Data frame = makeFrame(command, static_cast<std::uint8_t>(data.size()));
    std::copy(data.begin(), data.end(), frame.begin() + SDO_DAT_1);
    return sendSingle(label, frame, length, replies);
}

// The value is emptied first, so an absent value means closed, failed or skipped, and only the
// returned result tells these apart.
AppError KalveroKeyboard::readByte(std::string_view label, std::uint8_t command,
                                   std::optional<std::uint8_t>& value) {
    value.reset();
    std::vector<Data> replies;
    const AppError result = read(label, command, {}, 1, replies);
    // NoError alone is not enough: a closed device also gives it, with no reply stored, and
    // front() on the empty list would be undefined.
    if (result == AppError::NoError && !replies.empty()) {
        value = replies.front()[RDO_DAT];
    }
    return result;
}

AppError KalveroKeyboard::writePerKey(std::string_view label, std::uint8_t command,
                                      const std::array<std::uint8_t, kKeyCount>& codes,
                                      bool ledReflection) {
    // The test is needed here because the packets go straight to KalveroIoControl and so bypass
    // the closed-device answer of sendSingle.
    if (!hidIsOpened()) {
        return AppError::NoError;
    }
    Data frame(SSZ_TOTAL, 0);
    for (std::size_t p = 0; p < std::size(kWritePacketKeys); ++p) {
        const std::size_t count = kWritePacketKeys[p];
        frame[SDO_SIG_L] = SIG_SEND;
        frame[SDO_SIG_H] = SIG_SEND;
        frame[SDO_CMD] = command;
        // The low bits number the packet and the high bits mark its place: 0x41, 0x82 and 0xC3 for
        // the three packets, each combined with the chosen LED flag.
        frame[SDO_FLG] =
            static_cast<std::uint8_t>(packetFlag(p, std::size(kWritePacketKeys)) |
                                      (ledReflection ? SRF_LED_REFLECT : SRF_LED_NOT_INDICATE));
        frame[SDO_LEN] = static_cast<std::uint8_t>(count);
        const auto first = codes.begin() + static_cast<std::ptrdiff_t>(p * kWritePacketStride);
        std::copy(first, first + static_cast<std::ptrdiff_t>(count), frame.begin() + SDO_DAT_1);
        std::vector<Data> replies;
        // Each packet waits for its own reply without data before the next one is built. When a
        // later packet fails or is skipped, the earlier ones have already been sent and are not
        // taken back.
        const AppError result = KalveroIoControl(label, frame, replies, {0});
        if (result != AppError::NoError) {
            return result;
        }
    }
    return AppError::NoError;
}

// Has no closed-device test of its own; both callers make it first. `codes` is written only after
// the whole transaction succeeded.
AppError KalveroKeyboard::readPerKey(std::string_view label, std::uint8_t command,
                                     std::array<std::uint8_t, kKeyCount>& codes) {
    std::vector<Data> replies;
    // One request without data is answered by three replies, and their lengths add up to the key
    // count: 58 + 58 + 12 = 128.
    const AppError result = KalveroIoControl(label, makeFrame(command, 0), replies,
                                             {kReadReplyKeys, kReadReplyKeys, 12});
    if (result != AppError::NoError) {
        return result;
    }
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        // Key 57 is the last byte of reply 0, key 58 is byte 0 of reply 1, and key 127 is byte 11
        // of reply 2 (127 / 58 = 2, remainder 11), the last of its 12.
        codes[k] = replies[k / kReadReplyKeys][RDO_DAT + k % kReadReplyKeys];
    }
    return result;
}

AppError KalveroKeyboard::CMD_SetOnPos_AllKey(ApcLevel level) {
    if (!hidIsOpened()) {
        return AppError::BadDevice;
    }
    // Must come before levelCode, which would turn None into the code for High.
    if (level == ApcLevel::None) {
        return AppError::BadParam;
    }
    const std::uint8_t data[] = {levelCode(level)};
    return sendWithoutReplyData("SetOnPos_AllKey", CMDC_SETONPOSALL, data);
}

AppError KalveroKeyboard::CMD_SetOnPos_Indi(const std::vector<ApcLevel>& levels,
                                            bool ledReflection) {
    // The exact count also protects the fixed array below: the transform writes one code per level
    // and would run past the end with a longer list.
    if (levels.size() != kKeyCount) {
        return AppError::BadParam;
    }
    std::array<std::uint8_t, kKeyCount> codes{};
    std::transform(levels.begin(), levels.end(), codes.begin(), levelCode);
    return writePerKey("SetOnPos_Indi", CMDC_SETONPOS, codes, ledReflection);
}

AppError KalveroKeyboard::CMD_GetOnPos(std::vector<ApcLevel>& levels) {
    if (!hidIsOpened()) {
        levels.clear();
        return AppError::BadDevice;
    }
    std::array<std::uint8_t, kKeyCount> codes{};
    const AppError result = readPerKey("GetOnPos", CMDC_GETONPOS, codes);
    // Leaves before the clear, so a skipped read keeps the levels the caller already had.
    if (result == AppError::Skipped) {
        return result;
    }
    levels.clear();
    if (result == AppError::NoError) {
        for (const std::uint8_t code : codes) {
            // Every code other than 0 and 1 is taken as Low, unlike CMD_GetOnPos_AllKey, which
            // accepts only 2 as Low and reports None for the rest.
            levels.push_back(code == 0   ? ApcLevel::High
                             : code == 1 ? ApcLevel::Middle
                                         : ApcLevel::Low);
        }
    }
    return result;
}

AppError KalveroKeyboard::CMD_GetOnPos_AllKey(ApcLevel& level) {
    std::optional<std::uint8_t> code;
    const AppError result = readByte("GetOnPos_AllKey", CMDC_GETONPOSALL, code);
    if (result == AppError::Skipped) {
        return result;
    }
    // Set before the code is examined, so a closed device (NoError without a code) and a failed
    // read both end as None.
    level = ApcLevel::None;
    if (code) {
        level = code == 0   ? ApcLevel::High
                : code == 1 ? ApcLevel::Middle
                : code == 2 ? ApcLevel::Low
                            : ApcLevel::None;
    }
    return result;
}

AppError KalveroKeyboard::CMD_SetBright(int level) {
    // Checked before the narrowing cast, which would otherwise turn 256 into 0.
    if (level < 0 || level > 0xFF) {
        return AppError::BadParam;
    }
    const std::uint8_t data[] = {static_cast<std::uint8_t>(level)};
    return sendWithoutReplyData("SetBright", CMDC_SETBRIGHT, data);
}

AppError KalveroKeyboard::CMD_GetBright(int& level) {
    std::optional<std::uint8_t> value;
    const AppError result = readByte("GetBright", CMDC_GETBRIGHT, value);
    // Depends on the value rather than the result, because a closed device reports NoError without
    // having read anything.
    if (value) {
        level = *value;
    }
    return result;
}

AppError KalveroKeyboard::CMD_SetIndicatorLed(int index, const std::vector<platform::Color>& colors,
                                              bool ledReflection) {
    // The keyboard counts indicators from 1, so 254 is the highest index whose number, 255, still
    // fits the byte; 255 would wrap to 0.
    if (colors.size() != kIndicatorColors || index < 0 || index > 0xFE) {
        return AppError::BadParam;
    }
    // The payload is the indicator number and then red, green and blue for each colour: 1 + 4 * 3
    // = 13 bytes.
    std::vector<std::uint8_t> data{static_cast<std::uint8_t>(index + 1)};
    for (const platform::Color& color : colors) {
        data.push_back(colorByte(color.red));
        data.push_back(colorByte(color.green));
        data.push_back(colorByte(color.blue));
    }
    Data frame = makeFrame(CMDC_SETINDICATOR, static_cast<std::uint8_t>(data.size()));
    // The frame is built here because sendWithoutReplyData takes no flag. makeFrame left the flag
    // byte 0, so a plain assignment loses nothing.
    frame[SDO_FLG] = ledReflection ? SRF_LED_REFLECT : SRF_LED_NOT_INDICATE;
    std::copy(data.begin(), data.end(), frame.begin() + SDO_DAT_1);
    std::vector<Data> replies;
    return sendSingle("SetIndicatorLed", frame, 0, replies);
}

AppError KalveroKeyboard::CMD_GetIndicatorLed(int index, std::vector<platform::Color>& colors) {
    if (index < 0 || index > 0xFE) {
        return AppError::BadParam;
    }
    const std::uint8_t data[] = {static_cast<std::uint8_t>(index + 1)};
    std::vector<Data> replies;
    const AppError result = read("GetIndicatorLed", CMDC_GETINDICATOR, data,
                                 static_cast<int>(3 * kIndicatorColors), replies);
    if (result != AppError::NoError || replies.empty()) {
        return result;
    }
    const Data& reply = replies.front();
    // The count comes from the reply's own length byte; the 12 bytes asked for give four colours.
    for (std::size_t i = 0; i < reply[RDO_LEN] / 3; ++i) {
        const std::uint8_t r = reply[RDO_DAT + 3 * i];
        const std::uint8_t g = reply[RDO_DAT + 3 * i + 1];
        const std::uint8_t b = reply[RDO_DAT + 3 * i + 2];
        // The reply has no fourth component, so it is set to 0.0. Earlier entries of `colors` stay
        // in front, since the list is not cleared.
        colors.push_back(
            platform::Color{colorComponent(r), colorComponent(g), colorComponent(b), 0.0});
    }
    return result;
}

AppError KalveroKeyboard::CMD_StopEffect() {
    return sendWithoutReplyData("StopEffect", CMDC_STOPSPEFFECT);
}

AppError KalveroKeyboard::CMD_SetKeyLock(const std::vector<KeytopLock>& locks, bool ledReflection) {
    if (locks.size() != kKeyCount) {
        return AppError::BadParam;
    }
    std::array<std::uint8_t, kKeyCount> codes{};
    // The enum's raw values are the codes on the wire, so renumbering KeytopLock would change what
    // the keyboard is told.
    std::transform(locks.begin(), locks.end(), codes.begin(),
                   [](KeytopLock lock) { return static_cast<std::uint8_t>(rawValue(lock)); });
    return writePerKey("SetKeyLock", CMDC_SETKEYLOCK, codes, ledReflection);
}

AppError KalveroKeyboard::CMD_GetKeyLock(std::vector<KeytopLock>& locks) {
    if (!hidIsOpened()) {
        locks.clear();
        return AppError::BadDevice;
    }
    std::array<std::uint8_t, kKeyCount> codes{};
    const AppError result = readPerKey("GetKeyLock", CMDC_GETKEYLOCK, codes);
    // As in CMD_GetOnPos, a skipped read must return before the caller's list is cleared.
    if (result == AppError::Skipped) {
        return result;
    }
    locks.clear();
    if (result == AppError::NoError) {
        for (const std::uint8_t code : codes) {
            // Only code 1 counts as locked; any other byte is read as Unlock.
            locks.push_back(code == 1 ? KeytopLock::Lock : KeytopLock::Unlock);
        }
    }
    return result;
}

AppError KalveroKeyboard::CMD_SetKeyLockEnable(KeyLockFunction value) {
    const std::uint8_t data[] = {static_cast<std::uint8_t>(rawValue(value))};
    return sendWithoutReplyData("SetKeyLockEnable", CMDC_SETKEYLOCKENA, data);
}

AppError KalveroKeyboard::CMD_GetKeyLockEnable(KeyLockFunction& value) {
    std::optional<std::uint8_t> code;
    const AppError result = readByte("GetKeyLockEnable", CMDC_GETKEYLOCKENA, code);
    if (result != AppError::Skipped) {
        // An empty optional never equals 1, so a closed device or a failed read falls to Disable
        // without a branch of its own.
        value = code == 1 ? KeyLockFunction::Enable : KeyLockFunction::Disable;
    }
    return result;
}

AppError KalveroKeyboard::CMD_SetKeyCodeChange(KeyCodeChange value) {
    const std::uint8_t data[] = {static_cast<std::uint8_t>(rawValue(value))};
    return sendWithoutReplyData("SetKeyCodeChange", CMDC_SETCODECHG, data);
}

AppError KalveroKeyboard::CMD_GetKeyCodeChange(KeyCodeChange& value) {
    std::optional<std::uint8_t> code;
    const AppError result = readByte("GetKeyCodeChange", CMDC_GETCODECHG, code);
    // Same pattern as CMD_GetKeyLockEnable: only a skipped read keeps the old value, while an
    // absent code compares unequal to 1 and gives Disable.
    if (result != AppError::Skipped) {
        value = code == 1 ? KeyCodeChange::Enable : KeyCodeChange::Disable;
    }
    return result;
}

}  // namespace kalvero::q2
