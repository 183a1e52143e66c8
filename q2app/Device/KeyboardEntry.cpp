/*
 * Turns a keyboard definition into key outlines and feature flags, then mirrors what the attached
 * keyboard reports into the same entry. loadProfile() builds keytopList, open() starts the use,
 * and loadSettings() fills in brightness, levels, switches and locks, with a key's code as index
 * into the per-key lists. The flags decide which commands are sent, so the definition has to be
 * loaded before the settings.
 */
#include "q2app/Device/KeyboardEntry.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/XML/AppUtilDefinitions.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "q2app/Device/DeviceEntry.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

constexpr int kNoDeviceCode = 255;
constexpr int kLastKeyCode = 127;

// The pieces of a comma-separated text, spaces removed and empty pieces dropped.
std::vector<std::string> pieces(std::string text) {
    // A tab or line break stays in its piece. Dropping empty pieces closes gaps: "10,,20" yields
    // two pieces, with 20 as the second.
    std::erase(text, ' ');
    std::vector<std::string> list;
    std::istringstream in(text);
    for (std::string piece; std::getline(in, piece, ',');) {
        if (!piece.empty()) {
            list.push_back(piece);
        }
    }
    return list;
}

// The whole text must be one number, so "12px" gives none. The empty check is needed because
// strtod() leaves end at the terminator there, which would otherwise pass as 0.
std::optional<double> number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

// from_chars() takes no leading space, plus sign or "0x", and reports a value too large for Int as
// an error. In base 16 "1F" gives 31, while "0x1F" stops at the x and gives none.
template <typename Int>
std::optional<Int> integer(const std::string& text, int base = 10) {
    Int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

// Rectangles of four numbers each, moved by `offset`; pieces after the last
// full group are ignored. None when a piece is not a number.
std::optional<std::vector<platform::Rect>> rectangles(const std::string& text,
                                                      platform::Point offset) {
    const std::vector<std::string> list = pieces(text);
    std::vector<platform::Rect> result;
    // Nine pieces give two rectangles, and the ninth is not parsed. Empty text gives an empty list
    // rather than none, so a key may omit an outline.
    for (std::size_t i = 0; i + 4 <= list.size(); i += 4) {
        const auto x = number(list[i]);
        const auto y = number(list[i + 1]);
        const auto w = number(list[i + 2]);
        const auto h = number(list[i + 3]);
        if (!x || !y || !w || !h) {
            return std::nullopt;
        }
        result.push_back({{*x + offset.x, *y + offset.y}, {*w, *h}});
    }
    return result;
}

// With height 300, a rectangle at y 20 that is 40 high moves to 240. A second flip would bring
// back 20, so an outline must be flipped once per load.
void flip(platform::Rect& rect, double height) {
    rect.origin.y = height - (rect.origin.y + rect.size.height);
}

// Guards the indexing of the per-key lists. Indicators are left out even when their code is in
// range, and 255 fails the upper bound.
bool hasDeviceCode(const KeytopEntry& key) {
    return key.type == KeytopEntryType::Button && key.code >= 0 && key.code <= kLastKeyCode;
}

}  // namespace

// The two flags are rewritten on each call and are true only for the exact text "Enable". The
// numeric fields keep their value when the text is missing or unreadable.
void KeyboardEntry::applyStyle(const KeyboardProfile& profile) {
    supportAPC = profile.APC == "Enable";
    supportIndicatorLedSettings = profile.indicatorLedSettings == "Enable";
    const std::vector<std::string> style = pieces(profile.cropFrameStyle);
    if (!style.empty()) {
        cropFrameColor = kalvero::AppUtil::strToColorArgb(style[0]);
    }
    if (style.size() > 1) {
        cropFrameWidth = number(style[1]).value_or(cropFrameWidth);
    }
    ledRainbowLoopTiming =
        integer<int>(profile.ledRainbowLoopTiming).value_or(ledRainbowLoopTiming);
    ledShootingStarLoopTiming =
        integer<int>(profile.ledShootingStarLoopTiming).value_or(ledShootingStarLoopTiming);
    const std::vector<std::string> shift = pieces(profile.offset);
    if (shift.size() >= 2 && number(shift[0]) && number(shift[1])) {
        offset = {*number(shift[0]), *number(shift[1])};
    }
}

kalvero::AppError KeyboardEntry::loadProfile(const std::string& path) {
    KeyboardProfile profile;
    const kalvero::AppError read =
        kalvero::AppUtil::loadProfile(path, profile, DeviceEntry::kDefinitionMember);
    if (read != kalvero::AppError::NoError) {
        profilePath.clear();
        return read;
    }
    // Both IDs are parsed before any setter runs, so a bad one leaves the entry as it was.
    const auto product = integer<std::uint32_t>(profile.productID, 16);
    const auto vendor = integer<std::uint32_t>(profile.vendorID, 16);
    if (!product || !vendor) {
        return kalvero::AppError::BadParam;
    }
    setProductID(*product);
    setVendorID(*vendor);
    setModelName(profile.name);
    setProfileExt(profile.profileExt);
    keyboardType = keyboardTypeOf(profile.keyboardType);
    // Has to come before the key loop, because it sets the offset that rectangles() adds to the
    // outlines.
    applyStyle(profile);
    keytopList.clear();
    for (const KeyboardProfile::KeytopEntry& entry : profile.keytopList) {
        const bool codeOk =
            (entry.code >= 0 && entry.code <= kLastKeyCode) || entry.code == kNoDeviceCode;
        const auto keytop = rectangles(entry.keytop, offset);
        const auto frame = rectangles(entry.keyFrame, offset);
        const auto led = rectangles(entry.ledFrame, offset);
        // A missing LED outline is accepted, but given text must hold at least one full rectangle:
        // "1,2,3" parses to an empty list and is refused.
        if (!codeOk || !keytop || !frame || !led || (!entry.ledFrame.empty() && led->empty())) {
            KALVERO_LOG_INFO("Keyboard Profile load Bad Param.");
            return kalvero::AppError::BadParam;
        }
        KeytopEntry key;
        key.type = entry.type == KeytopEntryType::LedIndicator ? KeytopEntryType::LedIndicator
                                                               : KeytopEntryType::Button;
        key.name = entry.name;
        key.code = static_cast<int>(entry.code);
        key.group = static_cast<int>(entry.group);
        key.keytop = *keytop;
        key.frame = *frame;
        key.ledFrame = led->empty() ? platform::Rect{} : led->front();
        keytopList.push_back(std::move(key));
    }
    flippedKeytopFrame();
    profilePath = path;
    return kalvero::AppError::NoError;
}

AppKeyboardType KeyboardEntry::keyboardTypeOf(std::string_view text) {
    const auto kind = fromName<AppKeyboardType>(text);
    if (!kind || kind == AppKeyboardType::None) {
        return AppKeyboardType::None;
    }
    return kind == AppKeyboardType::KALVERO_RGB_US108 ? AppKeyboardType::KALVERO_JP108 : *kind;
}

void KeyboardEntry::flippedKeytopFrame() {
    // The height is taken at this moment; a later change of mainFrame does not by itself move the
    // stored outlines.
    const double height = AppParam::mainFrame.size.height;
    for (KeytopEntry& key : keytopList) {
        for (platform::Rect& rect : key.keytop) {
            flip(rect, height);
        }
        for (platform::Rect& rect : key.frame) {
            flip(rect, height);
        }
        flip(key.ledFrame, height);
    }
}

kalvero::AppError KeyboardEntry::open(std::int64_t location) {
    std::optional<Identity> identity;
    const AppError result = beginUse(location, identity);
    // Stored whenever beginUse() filled it, even when the result is an error.
    if (identity) {
        setModelNumber(std::move(identity->modelNumber));
        setFirmwareVersion(std::move(identity->firmwareVersion));
        setFirmwareVersionCompare(std::move(identity->firmwareVersionCompare));
    }
    return toShared(result);
}

kalvero::AppError KeyboardEntry::close(bool connected) {
    AppError result = AppError::NoError;
    // The qualified call takes the keyboard's own command, whose result is the local AppError. A
    // failure does not stop hidClose() and is returned afterwards.
    if (connected && hidIsOpened()) {
        result = KalveroKeyboard::CMD_StartEnd(eAppStEd::end);
    }
    hidClose();
    return toShared(result);
}

// Any part other than KeyCodeChangeStatus reads the key lock. The mirror changes only after a good
// read of a different value: Disable here and Enable on the keyboard returns true, and a repeated
// call then returns false.
std::pair<AppError, bool> KeyboardEntry::loadDeviceStatus(DeviceParamPart param) {
    hidWait();
    if (param == DeviceParamPart::KeyCodeChangeStatus) {
        KeyCodeChange value = deviceKeyCodeChange;
        const AppError result = CMD_GetKeyCodeChange(value);
        if (result != AppError::NoError || value == deviceKeyCodeChange) {
            return {result, false};
        }
        deviceKeyCodeChange = value;
        return {AppError::NoError, true};
    }
    KeyLockFunction value = keyLockEnable;
    const AppError result = CMD_GetKeyLockEnable(value);
    if (result != AppError::NoError || value == keyLockEnable) {
        return {result, false};
    }
    keyLockEnable = value;
    return {AppError::NoError, true};
}

AppError KeyboardEntry::stopEffect() {
    if (!supportRGBLED) {
        return AppError::NoError;
    }
    const AppError result = CMD_StopEffect();
    hidWait();
    return result;
}

AppError KeyboardEntry::readApcLevels() {
    ApcLevel all = ApcLevel::None;
    AppError result = CMD_GetOnPos_AllKey(all);
    if (result == AppError::NoError) {
        apcLevel = all;
    }
    hidWait();
    if (result != AppError::NoError) {
        return result;
    }
    std::vector<ApcLevel> levels;
    result = CMD_GetOnPos(levels);
    // A list of another size is ignored without an error, and the keys keep the None that
    // loadSettings() gave them. Otherwise the key with code 40 takes levels[40].
    if (result == AppError::NoError && levels.size() == KalveroKeyboard::kKeyCount) {
        for (KeytopEntry& key : keytopList) {
            if (hasDeviceCode(key)) {
                key.apcLevel = levels[static_cast<std::size_t>(key.code)];
            }
        }
    }
    hidWait();
    return result;
}

AppError KeyboardEntry::loadSettings() {
    // Clears the old device values first, so keys that a failed or skipped read does not reach
    // show defaults. userColor keeps its length.
    for (KeytopEntry& key : keytopList) {
        key.apcLevel = ApcLevel::None;
        key.lock = KeytopLock::Unlock;
        std::fill(key.userColor.begin(), key.userColor.end(), platform::Color{});
    }
    int brightness = rawValue(ledBrightness);
    AppError result = CMD_GetBright(brightness);
    if (result == AppError::NoError) {
        // A level the keyboard should not report reads as the brightest.
        ledBrightness =
            fromRaw<LedBrightness>(std::clamp(brightness, 0, 2)).value_or(LedBrightness::Level2);
    }
    hidWait();
    if (supportAPC && result == AppError::NoError) {
        result = readApcLevels();
    }
    if (supportIndicatorLedSettings) {
        std::vector<platform::Color> colors;
        // Tried even after a failed brightness or level read. Its own failure keeps the former
        // colour and does not count towards the result.
        if (CMD_GetIndicatorLed(0, colors) == AppError::NoError && !colors.empty()) {
            indicatorLedColor = colors.front();
        }
        hidWait();
    }
    if (result != AppError::NoError) {
        return result;
    }
    for (const DeviceParamPart part :
         {DeviceParamPart::KeyCodeChangeStatus, DeviceParamPart::KeyLockStatus}) {
        // The changed flag is dropped, as loadDeviceStatus() has already updated the mirror. The
        // first failure ends the load before the locks are read.
        result = loadDeviceStatus(part).first;
        hidWait();
        if (result != AppError::NoError) {
            return result;
        }
    }
    std::vector<KeytopLock> locks;
    result = CMD_GetKeyLock(locks);
    if (result == AppError::NoError && locks.size() == KalveroKeyboard::kKeyCount) {
        for (KeytopEntry& key : keytopList) {
            if (hasDeviceCode(key)) {
                key.lock = locks[static_cast<std::size_t>(key.code)];
            }
        }
    }
    hidWait();
    return result;
}

kalvero::AppError KeyboardEntry::loadDeviceParam() {
    return toShared(loadSettings());
}

}  // namespace kalvero::q2
