/*
 * Builds the mouse's single-frame commands and unpacks its replies. Setters list their values as
 * ints for `write`, which checks the range, fills the frame and sends it. Reads call sendSingle
 * themselves and change the caller's output only once Skipped is ruled out. A macro is split over
 * two frames, and both directions use the same layout of 24 words per frame with the high byte
 * first.
 */
#include "q2app/Device/KalveroMouse.h"

#include <algorithm>
#include <cctype>

#include "platform/files/Utf8.h"

namespace kalvero::q2 {
namespace {

// Values stay int up to this test, so one out of range is refused instead of being cut down to a
// different valid byte.
bool fitsByte(int value) {
    return value >= 0 && value <= 0xFF;
}

// Whether the firmware's part after its first "." sorts before "10", ignoring
// case: such a mouse has no custom keys in its older block.
bool beforeCustomKeys(const std::string& firmwareVersion) {
    const auto dot = firmwareVersion.find('.');
    // A version without a dot, or with nothing after it, counts as one that has custom keys, so
    // the longer block is read.
    if (dot == std::string::npos || dot + 1 == firmwareVersion.size()) {
        return false;
    }
    std::string minor = firmwareVersion.substr(dot + 1);
    std::transform(minor.begin(), minor.end(), minor.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // This is text order, not number order: "1.05" gives "05" and is before "10", whereas "1.9"
    // gives "9" and is not.
    return minor < "10";
}

// A macro's words from a 0x08 reply: data bytes 2 … 49, most significant first.
void takeWords(const HidDevice::Data& reply, std::vector<std::uint16_t>& words, std::size_t first) {
    constexpr int kFirstWordByte = KalveroDevice::RDO_DAT + 2;
    for (std::size_t k = 0; k < KalveroMouse::kMacroPartWords; ++k) {
        const std::size_t at = kFirstWordByte + 2 * k;
        // Bytes 0x12 and 0x34 give the word 0x1234. CMD_SetMacroArray splits words the same way,
        // so the two must change together.
        words[first + k] = static_cast<std::uint16_t>(reply[at] << 8 | reply[at + 1]);
    }
}

// Keeps the earlier error when there are two, and passes on the second result when the first was
// NoError.
AppError firstFailure(AppError first, AppError second) {
    return first != AppError::NoError ? first : second;
}

}  // namespace

AppError KalveroMouse::write(std::string_view label, std::uint8_t command, std::vector<int> data,
                             std::uint8_t lengthByte) {
    // The whole list is checked before a frame exists, so one bad value stops the entire command.
    // The number of values is not checked against the frame; the longest list in use is a macro
    // part with 50.
    if (!std::all_of(data.begin(), data.end(), fitsByte)) {
        return AppError::BadParam;
    }
    // The length byte is separate from the number of values because CMD_SetLedSettingV130 states
    // fewer bytes than it carries.
    Data frame = makeFrame(command, lengthByte);
    std::transform(data.begin(), data.end(), frame.begin() + SDO_DAT_1,
                   [](int value) { return static_cast<std::uint8_t>(value); });
    std::vector<Data> replies;
    return sendSingle(label, frame, 0, replies);
}

AppError KalveroMouse::write(std::string_view label, std::uint8_t command, std::vector<int> data) {
    // Taken in its own statement because `data` is moved in the call below, and the order in which
    // arguments are evaluated is not fixed.
    const auto length = static_cast<std::uint8_t>(data.size());
    return write(label, command, std::move(data), length);
}

AppError KalveroMouse::CMD_GetMouseSettingsV120(KmSettings& settings,
                                                const std::string& inFirmwareVersion) {
    constexpr std::size_t kOlderBlock = 21;
    constexpr std::size_t kWithCustomKeys = 29;
    // Starts from the caller's block because this read covers only its first 29 bytes; bytes 29 to
    // 48 pass through unchanged. The zeroing below is what a closed device or failed read leaves
    // in the rest.
    KmSettings read = settings;
    std::fill_n(read.begin(), kWithCustomKeys, 0);
    std::vector<Data> replies;
    const AppError result =
        sendSingle("GetMouseSettingsV120", makeFrame(CMDC_GETSETTINGS, 0), 21, replies);
    if (result == AppError::Skipped) {
        return result;
    }
    if (result == AppError::NoError && !replies.empty()) {
        // The reply is checked for 21 data bytes in either case; the longer count takes eight more
        // from the stored report.
        const std::size_t count =
            beforeCustomKeys(inFirmwareVersion) ? kOlderBlock : kWithCustomKeys;
        std::copy_n(replies.front().begin() + RDO_DAT, count, read.begin());
    }
    settings = read;
    return result;
}

AppError KalveroMouse::CMD_GetMouseSettingsV130(KmSettings& settings, const std::string&) {
    // Starts from zeros rather than from the caller's block, since this reply supplies all 49
    // bytes. After a failure or with a closed device the caller gets a zeroed block.
    KmSettings read{};
    std::vector<Data> replies;
    const AppError result =
        sendSingle("GetMouseSettingsV130", makeFrame(CMDC_GETSETTINGS_V130, 0), 50, replies);
    if (result == AppError::Skipped) {
        return result;
    }
    if (result == AppError::NoError && !replies.empty()) {
        const Data& reply = replies.front();
        // Bytes 0 to 46 keep their places and only the last two change order. Of the 50 data bytes
        // in the reply, the final one is not used.
        std::copy_n(reply.begin() + RDO_DAT, 47, read.begin());
        // The mouse sends the idle colour before the idle time; the block keeps the time first.
        read[47] = reply[RDO_DAT + 48];
        read[48] = reply[RDO_DAT + 47];
    }
    settings = read;
    return result;
}

AppError KalveroMouse::CMD_SetBtn12Setting(int setting) {
    return write("SetBtn12Setting", CMDC_BTN12SETTING, {setting});
}

AppError KalveroMouse::CMD_SetBtnFuncSetting(int BtnNo, int FuncSetting) {
    return write("SetBtnFuncSetting", CMDC_BTNFUNCSETTING, {BtnNo, FuncSetting});
}

AppError KalveroMouse::CMD_SetCustomKeysSetting(int BtnNo, int Modifier, int KeyCode) {
    return write("SetCustomKeysSetting", CMDC_SETCUSTOMKEYS, {BtnNo, Modifier, KeyCode});
}

AppError KalveroMouse::CMD_SetABSurface(int AB_Surface) {
    return write("SetABSurface", CMDC_SET_AB_SURFACE, {AB_Surface});
}

AppError KalveroMouse::CMD_SetLedSettingV120(int Color, int Luminance, int IndicatorLed,
                                             int LogoLed) {
    return write("SetLedSettingV120", CMDC_SETLEDSETTING,
                 {Color, Luminance, IndicatorLed, LogoLed});
}

AppError KalveroMouse::CMD_SetLedSettingV130(int Color, int Luminance, int IndicatorLedSwitch,
                                             int LogoLedSwitch, int IndicatorLedColorA,
                                             int IndicatorLedColorB, int IdleShiftTimeSec,
                                             int IdleLedColor) {
    constexpr std::uint8_t kStatedLength = 4;
    // The last two parameters are both int, so exchanging them here would still compile. The
    // explicit length selects the four-argument `write`; the other overload would state 8.
    return write("SetLedSettingV130", CMDC_SETLEDSETTING_V130,
                 {Color, Luminance, IndicatorLedSwitch, LogoLedSwitch, IndicatorLedColorA,
                  IndicatorLedColorB, IdleLedColor, IdleShiftTimeSec},
                 kStatedLength);
}

AppError KalveroMouse::CMD_SetSensorDpiSetting(int SettingNo, int Enabled, int DpiSetting) {
    return write("SetSensorDpiSetting", CMDC_SETSENSORDPI, {SettingNo, Enabled, DpiSetting});
}

AppError KalveroMouse::CMD_SetSensorLodSetting(int LoDSetting) {
    return write("SetSensorLodSetting", CMDC_SETLIFTOFFDISTANCE, {LoDSetting});
}

AppError KalveroMouse::CMD_SetPoolTime(int poolTime) {
    return write("SetPoolTime", CMDC_SET_POOL_TIME, {poolTime});
}

AppError KalveroMouse::CMD_GetMacroName(int macroIndex, std::string& macroName) {
    if (!fitsByte(macroIndex)) {
        return AppError::BadParam;
    }
    Data frame = makeFrame(CMDC_GET_MACRO_NAME, 1);
    frame[SDO_DAT_1] = static_cast<std::uint8_t>(macroIndex);
    std::vector<Data> replies;
    // The 17 data bytes are one leading byte and the 16 bytes of the name, which is why the text
    // is searched from data byte 1.
    const AppError result = sendSingle("GetMacroName", frame, 17, replies);
    if (result == AppError::Skipped) {
        return result;
    }
    // From here on the old name is gone: a closed device or a failed read gives an empty one.
    macroName.clear();
    if (result == AppError::NoError && !replies.empty()) {
        // The name runs to the first zero byte, within the stored reply.
        const Data& reply = replies.front();
        const auto first = reply.begin() + RDO_DAT + 1;
        const auto end = std::find(first, reply.end(), 0);
        std::string text(first, end);
        // Text that is not valid UTF-8 leaves the name empty while the result remains NoError.
        if (platform::Utf8::isValid(text)) {
            macroName = std::move(text);
        }
    }
    return result;
}

AppError KalveroMouse::CMD_GetMacroArray(int macroIndex, std::vector<std::uint16_t>& macroArray) {
    if (!fitsByte(macroIndex)) {
        return AppError::BadParam;
    }
    // Both parts are collected here, so the caller's array is replaced in one go or not at all.
    // With a closed device it becomes 48 zeros and the result is NoError.
    std::vector<std::uint16_t> words(kMacroWords, 0);
    AppError result = AppError::NoError;
    for (std::uint8_t part = 0; part < 2; ++part) {
        // States 58 bytes although only the macro index and the part number are filled in; the
        // rest of the frame stays zero.
        constexpr std::uint8_t kStatedLength = 0x3A;
        Data frame = makeFrame(CMDC_GET_MACRO_ARRAY, kStatedLength);
        frame[SDO_DAT_1] = static_cast<std::uint8_t>(macroIndex);
        frame[SDO_DAT_1 + 1] = part;
        std::vector<Data> replies;
        const AppError sent = sendSingle("GetMacroArray", frame, 58, replies);
        // Ends the whole read, even when part 0 has already arrived, so `macroArray` never
        // receives half a macro because of a skip.
        if (sent == AppError::Skipped) {
            return sent;
        }
        if (sent == AppError::NoError && !replies.empty()) {
            // Part 0 fills words 0 to 23 and part 1 words 24 to 47.
            takeWords(replies.front(), words, part * kMacroPartWords);
        }
        // If part 0 fails and part 1 succeeds, words 24 to 47 are filled but the result is still
        // the failure of part 0.
        result = firstFailure(result, sent);
    }
    macroArray = std::move(words);
    return result;
}

AppError KalveroMouse::CMD_SetMacroEnable(bool macroEnable) {
    return write("SetMacroEnable", CMDC_SET_MACRO_ENABLE, {macroEnable ? 1 : 0});
}

AppError KalveroMouse::CMD_SetMacroName(int macroIndex, const std::string& macroName) {
    // The cast is needed because char may be signed, and bytes from 0x80 up would then compare as
    // negative. The test covers the whole name, including characters that the limit of 16 cuts
    // off.
    if (!fitsByte(macroIndex) || std::any_of(macroName.begin(), macroName.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x80;
        })) {
        return AppError::BadParam;
    }
    std::vector<int> data{macroIndex};
    const std::size_t count = std::min(macroName.size(), kMacroNameBytes);
    data.insert(data.end(), macroName.begin(),
                macroName.begin() + static_cast<std::ptrdiff_t>(count));
    // The payload has 17 bytes whatever the name: "AB" goes out as the index, 0x41, 0x42 and
    // fourteen zeros. A name of 16 characters has no closing zero.
    data.resize(1 + kMacroNameBytes, 0);
    return write("SetMacroName", CMDC_SET_MACRO_NAME, std::move(data));
}

AppError KalveroMouse::CMD_SetMacroArray(int macroIndex,
                                         const std::vector<std::uint16_t>& macroArray) {
    // The minimum of 24 words guarantees that the first frame is filled from the caller's array.
    if (!fitsByte(macroIndex) || macroArray.size() < kMacroPartWords) {
        return AppError::BadParam;
    }
    AppError result = AppError::NoError;
    for (std::size_t part = 0; part < 2; ++part) {
        std::vector<int> data{macroIndex, static_cast<int>(part)};
        for (std::size_t k = 0; k < kMacroPartWords; ++k) {
            const std::size_t at = part * kMacroPartWords + k;
            // Missing words are sent as zero: with 30 words given, words 30 to 47 are zeros. Words
            // beyond the 48th are ignored.
            const std::uint16_t word = at < macroArray.size() ? macroArray[at] : 0;
            data.push_back(word >> 8);
            data.push_back(word & 0xFF);
        }
        // Each frame carries 50 bytes: the macro index, the part number and 24 words of two bytes.
        const AppError sent = write("SetMacroArray", CMDC_SET_MACRO_ARRAY, std::move(data));
        // A skip ends the loop at once, unlike other failures, after which the second part is
        // still sent. If the second part is the one skipped, the first has already gone out.
        if (sent == AppError::Skipped) {
            return sent;
        }
        result = firstFailure(result, sent);
    }
    return result;
}

}  // namespace kalvero::q2
