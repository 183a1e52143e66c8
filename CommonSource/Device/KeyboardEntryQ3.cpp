/*
 * Drives one keyboard over HID and mirrors its settings in a memory map of numbered ROM pages and
 * RAM items. Opening starts a session and decodes the model number; loading then reads the feature
 * bits and the ROM pages that series and features call for, and fills the key list built from the
 * XML profile, so the profile has to come first. Getters for ROM settings answer from the map,
 * while setters change the map and then send the pages concerned. Battery, pairing and key status
 * values are read from the keyboard at each call.
 */
#include "CommonSource/Device/KeyboardEntryQ3.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "CommonSource/Device/DeviceText.h"
#include "CommonSource/Device/Q3RomLayout.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/XML/AppUtilDefinitions.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/ProfileText.h"

namespace kalvero {
namespace {

constexpr auto ROM = Q3_MemorySurface::ROM;
constexpr auto RAM = Q3_MemorySurface::RAM;

// ROM pages of the settings.
constexpr int kPageModel = 0;
constexpr int kPageApcUserSwitch = 4;
constexpr int kPageApcUserPoint = 5;
constexpr int kPageApcUserDistance = 6;
constexpr int kPageApcMode = 48;
constexpr int kPageLedBrightness = 50;
constexpr int kPageLedColour = 51;
constexpr int kPageEcoCustom = 54;
// An APC set keeps one byte per key for 128 keys, 32 keys to a page, so each set takes four pages:
// set 1 is 56 to 59 and set 2 is 60 to 63.
constexpr int kPageApcSet1 = 56;
constexpr int kPageApcSet2 = 60;
constexpr int kPageApcSet3 = 138;
constexpr int kPageApcSet4 = 142;
// A keymap layer keeps one 16-bit word per key, 16 keys to a page, so it takes eight pages: this
// one is 64 to 71 and the next starts at 72.
constexpr int kPageKeymapANormal = 64;
constexpr int kPageKeymapAFunction = 72;
constexpr int kPageKeymapBNormal = 80;
constexpr int kPageKeymapBFunction = 88;
constexpr int kPageMacroFirst = 8;  // macro i: name page 8 + 4i, then three pages of words
constexpr int kPageKeymapSurface = 49;
// Byte offset, on a macro's name page, of the number of the macro that follows it.
constexpr int kMacroNextOffset = 17;
constexpr int kKeys = 128;
constexpr int kKeysPerPage = 16;
constexpr int kApcKeysPerPage = 32;
constexpr int kKeymapPages[] = {kPageKeymapANormal, kPageKeymapAFunction, kPageKeymapBNormal,
                                kPageKeymapBFunction};
// First pages of four further layers of eight pages each, which isKeyLoaded() also asks for when
// the keyboard has 3rd generation APC.
constexpr int kKeymapPages3rdGen[] = {146, 154, 162, 170};
// RAM items.
constexpr int kItemCounters = 128;
constexpr int kItemFunctionBits = 157;
constexpr int kItemPairing = 158;
constexpr int kItemBattery = 159;
constexpr int kItemLastSlot = 160;

// The parts of a comma-separated text, empty parts dropped.
std::vector<std::string> partsOf(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound is inclusive so that an empty text still ends cleanly: start becomes size + 1
    // after the last part. For "a,,b" the starts are 0, 2, 3 and 5; the part at 2 has no length
    // and is skipped, which leaves "a" and "b".
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start) {
            parts.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// Numbers of a rectangle text, spaces removed, split at ",", empty parts dropped.
std::vector<double> numbersOf(const std::string& text, bool& allParsed) {
    // A part that is no number is left out of the result and reported through allParsed, so the
    // numbers after it move up one place: "1, x, 3" gives {1, 3} and false. A caller that depends
    // on positions has to look at allParsed.
    std::string compact;
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                 [](char c) { return c != ' '; });
    std::vector<double> numbers;
    allParsed = true;
    for (const std::string& part : partsOf(compact)) {
        if (const auto value = ProfileText::parseReal(part)) {
            numbers.push_back(*value);
        } else {
            allParsed = false;
        }
    }
    return numbers;
}

// Rectangles four numbers at a time; numbers after the last complete group are ignored.
std::vector<platform::Rect> rectsOf(const std::string& text) {
    bool allParsed = true;
    const std::vector<double> n = numbersOf(text, allParsed);
    std::vector<platform::Rect> rects;
    // Written as i + 3 < size rather than i < size - 3, because the size is unsigned and would
    // wrap for fewer than three numbers. Six numbers give one rectangle and the last two are
    // dropped.
    for (std::size_t i = 0; i + 3 < n.size(); i += 4) {
        rects.push_back(platform::Rect{{n[i], n[i + 1]}, {n[i + 2], n[i + 3]}});
    }
    return rects;
}

// Turns a hex digit of the model number into a colour. Digit 2 is the one that depends on the
// part: Black for the case, Gray for the keytops. Digits without a case of their own, 0 included,
// count as Black.
Q3_KeyboardColor colourOfDigit(int digit, bool caseColour) {
    switch (digit) {
        case 0x1:
            return Q3_KeyboardColor::White;
        case 0x2:
            return caseColour ? Q3_KeyboardColor::Black : Q3_KeyboardColor::Gray;
        case 0x3:
            return Q3_KeyboardColor::Ivory;
        case 0xE:
            return Q3_KeyboardColor::BlueGray;
        case 0xF:
            return Q3_KeyboardColor::Brown;
        default:
            return Q3_KeyboardColor::Black;
    }
}

platform::Color grey(int value) {
    return platform::Color::grey(value, 1.0);
}

}  // namespace

KeyboardEntryQ3::KeyboardEntryQ3() {
    // UserSetting gets a selection but no entry in ledColor; the other three effects use
    // DirectSelect and so start with a colour of their own, opaque black.
    ledSelect = {{FunctionItem::UserSetting, ColorSelect::UserSetting1},
                 {FunctionItem::PressedKeyLighting, ColorSelect::DirectSelect},
                 {FunctionItem::PressedKeyLightingWithBL, ColorSelect::DirectSelect},
                 {FunctionItem::ShootingStar, ColorSelect::DirectSelect}};
    const Color black{0, 0, 0, 1};
    ledColor = {{FunctionItem::PressedKeyLighting, black},
                {FunctionItem::PressedKeyLightingWithBL, black},
                {FunctionItem::ShootingStar, black}};
}

// ---------------------------------------------------------------- definition

AppError KeyboardEntryQ3::loadProfile(const std::string& path) {
    KeyboardProfile definition;
    const AppError error = AppUtil::loadProfile(path, definition, "profile.xml");
    if (error != AppError::NoError) {
        // A failed load leaves no path behind, so the entry does not look as if it still had a
        // usable profile.
        profilePath.clear();
        return error;
    }
    setModelName(definition.name);
    keyboardType = definition.keyboardType;
    setProfileExt(definition.profileExt);
    supportAPC = definition.APC == "Enable";
    supportIndicatorLedSettings = definition.indicatorLedSettings == "Enable";

    const std::vector<std::string> style = partsOf(definition.cropFrameStyle);
    // The frame style is "colour,width" and both parts are optional. Here and for the two LED
    // timings below, a part that is missing or does not parse leaves the member at its present
    // value.
    if (!style.empty()) {
        cropFrameColor = AppUtil::strToColorArgb(style[0]);
    }
    if (style.size() > 1) {
        if (const auto width = ProfileText::parseReal(style[1])) {
            cropFrameWidth = *width;
        }
    }
    if (const auto timing = ProfileText::parseInteger(definition.ledRainbowLoopTiming)) {
        ledRainbowLoopTiming = *timing;
    }
    if (const auto timing = ProfileText::parseInteger(definition.ledShootingStarLoopTiming)) {
        ledShootingStarLoopTiming = *timing;
    }
    bool allParsed = true;
    const std::vector<double> offsetNumbers = numbersOf(definition.offset, allParsed);
    // The case frame depends on the position of each number, so one part that does not parse
    // rejects the whole text; otherwise the remaining numbers would land in the wrong fields.
    if (allParsed && offsetNumbers.size() >= 4) {
        caseFrame = platform::Rect{{offsetNumbers[0], offsetNumbers[1]},
                                   {offsetNumbers[2], offsetNumbers[3]}};
    }

    keytopList.clear();
    for (const KeyboardProfile::KeytopEntry& key : definition.keytopList) {
        // Codes 0 to 127 and 255 are accepted. One key outside that range fails the whole profile.
        if (!((key.code >= 0 && key.code <= 127) || key.code == 255)) {
            KALVERO_LOG_INFO("Keyboard Profile load Bad Param.");
            return AppError::BadParam;
        }
        // The profile text may hold several rectangles, but a key has a single LED frame: the
        // first is taken, and a zero rectangle stands in when there is none.
        const std::vector<platform::Rect> leds = rectsOf(key.ledFrame);
        const KeytopEntryType type = key.type == KeytopEntryType::LedIndicator
                                         ? KeytopEntryType::LedIndicator
                                         : KeytopEntryType::Button;
        keytopList.emplace_back(type, key.name, static_cast<int>(key.code),
                                static_cast<int>(key.group), rectsOf(key.keytop),
                                rectsOf(key.keyFrame), leds.empty() ? platform::Rect{} : leds[0]);
    }
    // Has to run exactly once per load, after the list is complete: flipping a second time would
    // restore the coordinates of the profile.
    flippedKeytopFrame();
    profilePath = path;
    return AppError::NoError;
}

// Converts between a top-left and a bottom-left origin by mirroring each rectangle in the height
// of the main frame. With a height of 200, a rectangle at y 30 that is 20 high moves to 200 - (30
// + 20) = 150. The height is read at the time of the call, so a later change of mainFrame does not
// move the keys.
void KeyboardEntryQ3::flippedKeytopFrame() {
    const double height = AppParam::mainFrame.size.height;
    auto flip = [height](platform::Rect& r) { r.origin.y = height - (r.origin.y + r.size.height); };
    for (KeytopEntryQ3& key : keytopList) {
        std::for_each(key.keytop.begin(), key.keytop.end(), flip);
        std::for_each(key.frame.begin(), key.frame.end(), flip);
        flip(key.ledFrame);
    }
}

// ---------------------------------------------------------------- open and identity

AppError KeyboardEntryQ3::open(std::int64_t location) {
    // A session that is still open is ended before its handle goes away, because the end command
    // needs the open device. Its result is ignored, as the handle is closed either way.
    if (hidIsOpened()) {
        CMD_StartEnd(eAppStEd::end);
    }
    hidClose();
    AppError result = hidOpen(location);
    // AbortFirmwareUpdate does not stop the opening: the start command is skipped if hidOpen()
    // gave it, the identity is still read, and the code goes back to the caller at the end. Other
    // errors return at once.
    if (result != AppError::NoError && result != AppError::AbortFirmwareUpdate) {
        return result;
    }
    if (result == AppError::NoError) {
        result = CMD_StartEnd(eAppStEd::start);
        if (result != AppError::NoError && result != AppError::AbortFirmwareUpdate) {
            return result;
        }
    }
    if (hidIsOpened()) {
        // Wait() is copied into a local here, so the changed spacing takes effect only once it is
        // handed back through setWait().
        SmartWait wait = Wait();
        wait.Set(kCommandSpacing);
        setWait(wait);
    }
    Text model;
    Text firmware;
    Text firmwareCompare;
    const AppError info = CMD_GetDeviceInfo(model, firmware, firmwareCompare);
    // The three texts are stored before the result is checked, so that a failed query also
    // replaces the identity of the keyboard opened before.
    setModelNumber(model);
    setFirmwareVersion(firmware);
    setFirmwareVersionCompare(firmwareCompare);
    if (info != AppError::NoError) {
        return info;
    }
    // The firmware version has to be set by now, since the analysis looks at its first characters.
    // Its result is dropped: a keyboard whose model number cannot be decoded still opens.
    Q3_AnalyzeDeviceInfo();
    return result;
}

// Decodes the model number, read afresh from the keyboard, into series, layout, colours and
// support flags. A page that cannot be read clears the model number and still counts as success; a
// text that is too short or has no valid hex digits gives BadParam.
AppError KeyboardEntryQ3::Q3_AnalyzeDeviceInfo() {
    std::string model;
    if (Q3_GetInfo(Q3_FirmwareInfo::ModelNumber, model, true) != AppError::NoError) {
        setModelNumber(std::string());
        return AppError::NoError;
    }
    setModelNumber(model);
    // The full text has ten characters: six of ASCII and two bytes written as two hex digits each.
    // The check also covers decodeModelNumber(), which reads the first four characters without
    // testing the length.
    if (model.size() < 10) {
        return AppError::BadParam;
    }
    const auto h1 = ProfileText::parseHex(model.substr(6, 2));
    const auto h2 = ProfileText::parseHex(model.substr(8, 2));
    if (!h1 || !h2) {
        // Only a faulty keyboard reports such a model number; keep what we have.
        return AppError::BadParam;
    }
    // Comes before the lines below because they use the series, the Hybrid type and the target it
    // sets, and after the hex check so that a bad number does not change them.
    decodeModelNumber(model);
    // The first hex byte carries the keytop colour in its low digit and APC support in bit 0x10;
    // the second carries the case colour in its low digit and the find-device-only mark in bit
    // 0x80. With "13" and "82" the keytops are Ivory, APC is supported, the case is Black and the
    // mark is set.
    const int keytopDigit = *h1 & 0x0F;
    keyboardApcSupport = (keyboardSeries == Q3_KeyboardSeries::Q4 &&
                          keyboardRerirezType == Q3_KeyboardRerirezType::Hybrid) ||
                         (*h1 & 0x10) != 0;
    keyboardKeytopColor = colourOfDigit(keytopDigit, false);
    keyboardCaseColor = colourOfDigit(*h2 & 0x0F, true);
    firmwareSupport_findDeviceOnly =
        (*h2 & 0x80) != 0 || firmwareVersion().value_or("").rfind("B0", 0) == 0;
    keyboardSupport_Macro =
        keyboardSeries == Q3_KeyboardSeries::Q4 || keyboardSeries == Q3_KeyboardSeries::Y1;
    // These features are not part of the model number. They stay off until loadDeviceParam() reads
    // the feature bits, so a flag from a keyboard opened earlier cannot linger.
    keyboardSupport_ApcUserCustom = false;
    keyboardSupport_ShortcutKey = false;
    keyboardSupport_Shortcut16 = false;
    keyboardSupport_KillSwitchEdit = false;
    keyboardSupport_3rdGenAPC = false;
    keyboardSupport_3rdGenAPCdynamic = false;
    setQ3Api_batteryInfoMemoryLength(keyboardSeries == Q3_KeyboardSeries::W1 ? 14 : 1);
    // On Mac models digits other than 1 and 3 mean Black, so this replaces the general result:
    // digit 0xE is BlueGray on a Windows model and Black here.
    if (keyboardTargetType == Q3_KeyboardTargetType::Mac) {
        keyboardKeytopColor = keytopDigit == 1   ? Q3_KeyboardColor::White
                              : keytopDigit == 3 ? Q3_KeyboardColor::Ivory
                                                 : Q3_KeyboardColor::Black;
    }
    return AppError::NoError;
}

// Derives the layout from the first four characters, ignoring case. The text must have at least
// four characters; Q3_AnalyzeDeviceInfo() makes sure of that. Unknown characters are no error but
// fall back to defaults.
void KeyboardEntryQ3::decodeModelNumber(const std::string& model) {
    std::string upper = model;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const char c0 = upper[0];
    const char c1 = upper[1];
    const char c2 = upper[2];
    const char c3 = upper[3];
    // Q4 is tested before the general Q branch, so a third letter S makes a Q3S only when the
    // second character is not 4. An unknown first letter counts as Q3.
    if (c0 == 'Q' && c1 == '4') {
        keyboardSeries = Q3_KeyboardSeries::Q4;
    } else if (c0 == 'Q') {
        keyboardSeries = c2 == 'S' ? Q3_KeyboardSeries::Q3S : Q3_KeyboardSeries::Q3;
    } else if (c0 == 'W') {
        keyboardSeries = Q3_KeyboardSeries::W1;
    } else if (c0 == 'Y') {
        keyboardSeries = Q3_KeyboardSeries::Y1;
    } else {
        keyboardSeries = Q3_KeyboardSeries::Q3;
    }
    keyboardRerirezType = c2 == 'H'                  ? Q3_KeyboardRerirezType::Hybrid
                          : (c2 == 'U' || c2 == 'S') ? Q3_KeyboardRerirezType::Wired
                                                     : Q3_KeyboardRerirezType::None;
    struct LayoutRow {
        Q3_KeyboardLanguagType language;
        Q3_KeyboardTargetType target;
        Q3_KeyboardTenkeyType tenkey;
    };
    using L = Q3_KeyboardLanguagType;
    using T = Q3_KeyboardTargetType;
    using K = Q3_KeyboardTenkeyType;
    // One row for each letter from A to K, in that order; the letter is the index, so a new row
    // can only go at the end and needs the range check below widened.
    static const LayoutRow rows[] = {
        {L::Japanese, T::Windows, K::Full},       {L::English, T::Windows, K::Full},
        {L::Japanese, T::Windows, K::TenKeyLess}, {L::English, T::Windows, K::TenKeyLess},
        {L::Japanese, T::Mac, K::Full},           {L::English, T::Mac, K::Full},
        {L::Japanese, T::Mac, K::TenKeyLess},     {L::English, T::Mac, K::TenKeyLess},
        {L::Japanese, T::Windows, K::Full},       {L::Japanese, T::Windows, K::Compact},
        {L::English, T::Windows, K::Compact}};
    if (c3 >= 'A' && c3 <= 'K') {
        const LayoutRow& row = rows[c3 - 'A'];
        keyboardLanguagType = row.language;
        keyboardTargetType = row.target;
        keyboardTenkeyType = row.tenkey;
        keyboardLayoutType = static_cast<Q3_KeyboardLayoutType>(c3 - 'A' + 1);
    } else {
        keyboardLanguagType = L::English;
        keyboardTargetType = T::Windows;
        keyboardTenkeyType = K::TenKeyLess;
        keyboardLayoutType = Q3_KeyboardLayoutType::None;
    }
}

// Asks for the identity by location, without going through open(). The three members are
// overwritten even when the query fails, so the result has to be checked before they are used.
AppError KeyboardEntryQ3::getDeviceInfo(std::int64_t location) {
    Text model;
    Text firmware;
    Text firmwareCompare;
    const AppError result = kkGetKeyBoardInfo(location, model, firmware, firmwareCompare);
    setModelNumber(model);
    setFirmwareVersion(firmware);
    setFirmwareVersionCompare(firmwareCompare);
    return result;
}

// The end command is sent only if the caller says the keyboard is still connected, as an unplugged
// one cannot answer. The handle is closed in either case, and a failure of the end command is what
// the caller gets back.
AppError KeyboardEntryQ3::close(bool connected) {
    AppError result = AppError::NoError;
    if (connected && hidIsOpened()) {
        result = CMD_StartEnd(eAppStEd::end);
    }
    hidClose();
    return result;
}

// ---------------------------------------------------------------- information pages

AppError KeyboardEntryQ3::Q3_GetInfo(Q3_FirmwareInfo item, std::string& text, bool reread) {
    // Cleared first, so that a refused item or a failed read never leaves the caller with old
    // text.
    text.clear();
    switch (item) {
        case Q3_FirmwareInfo::ModelNumber:
        case Q3_FirmwareInfo::HardNumber:
        case Q3_FirmwareInfo::DeviceName:
        case Q3_FirmwareInfo::Slot1:
        case Q3_FirmwareInfo::Slot2:
        case Q3_FirmwareInfo::Slot3:
        case Q3_FirmwareInfo::Slot4:
            break;
        default:
            return AppError::BadParam;
    }
    // The value of the enumerator is itself the ROM page number, so a new item needs the right raw
    // value as well as a case above.
    const int page = static_cast<int>(rawValue(item));
    // Without reread the text comes from the memory map, which holds whatever was stored for the
    // page last.
    if (reread) {
        const AppError error = Q3_UpdateMemory(ROM, page);
        if (error != AppError::NoError) {
            return error;
        }
    }
    // The model page mixes text and binary: six ASCII characters, then bytes 6 and 7, which are
    // added as hex digits. Bytes 0x13 and 0x82 add "1382", giving the ten characters that
    // Q3_AnalyzeDeviceInfo() takes apart.
    if (item == Q3_FirmwareInfo::ModelNumber) {
        memoryMap_.RefMemoryMapAscii(ROM, page, text, 6);
        text += DeviceText::hex2(memoryMap_.RefMemoryMapByte(ROM, page, 6));
        text += DeviceText::hex2(memoryMap_.RefMemoryMapByte(ROM, page, 7));
        return AppError::NoError;
    }
    return memoryMap_.RefMemoryMapAscii(ROM, page, text, 32);
}

AppError KeyboardEntryQ3::Q3_SetInfo(Q3_FirmwareInfo item, const std::string& text) {
    // The identity pages (model number, hardware number) decide how the
    // keyboard is recognised; the program never rewrites them.
    switch (item) {
        case Q3_FirmwareInfo::DeviceName:
        case Q3_FirmwareInfo::Slot1:
        case Q3_FirmwareInfo::Slot2:
        case Q3_FirmwareInfo::Slot3:
        case Q3_FirmwareInfo::Slot4:
            break;
        default:
            return AppError::BadParam;
    }
    const int page = static_cast<int>(rawValue(item));
    // The text goes into the map first, and an error there returns before a write command is sent.
    const AppError error = memoryMap_.SetMemoryMapAscii(ROM, page, text, 32);
    if (error != AppError::NoError) {
        return error;
    }
    return _CMD_WriteWithUpdateROM(page);
}

// ---------------------------------------------------------------- memory map

std::uint8_t KeyboardEntryQ3::RefMemoryMapByte(Q3_MemorySurface s, int page, int offset) const {
    return memoryMap_.RefMemoryMapByte(s, page, offset);
}
std::uint16_t KeyboardEntryQ3::RefMemoryMapWord(Q3_MemorySurface s, int page, int index) const {
    return memoryMap_.RefMemoryMapWord(s, page, index);
}
std::uint64_t KeyboardEntryQ3::RefMemoryMapDWord(Q3_MemorySurface s, int page, int index) const {
    return memoryMap_.RefMemoryMapDWord(s, page, index);
}
AppError KeyboardEntryQ3::RefMemoryMapAscii(Q3_MemorySurface s, int page, std::string& text,
                                            int length) const {
    return memoryMap_.RefMemoryMapAscii(s, page, text, length);
}
AppError KeyboardEntryQ3::SetMemoryMapByte(Q3_MemorySurface s, int page, int offset, int value) {
    return memoryMap_.SetMemoryMapByte(s, page, offset, value);
}
AppError KeyboardEntryQ3::SetMemoryMapWord(Q3_MemorySurface s, int page, int index, int value) {
    return memoryMap_.SetMemoryMapWord(s, page, index, value);
}
AppError KeyboardEntryQ3::SetMemoryMapAscii(Q3_MemorySurface s, int page, const std::string& text,
                                            int length) {
    return memoryMap_.SetMemoryMapAscii(s, page, text, length);
}

// Sends one page if it differs from the copy recorded as written. An empty result means there is
// nothing to send, so saving the same value twice costs one command at most. The edit copy is not
// touched on failure, so the new value survives and a repeated call tries it again.
AppError KeyboardEntryQ3::_CMD_WriteWithUpdateROM(int page) {
    const std::vector<std::uint8_t> bytes = memoryMap_.changedRomPage(page);
    if (bytes.empty()) {
        return AppError::NoError;
    }
    // The copy is recorded as written first, as the keyboard sees it; a write
    // that fails puts the old copy back so that the page is sent again.
    const std::vector<std::uint8_t> before = memoryMap_.defaultRomPage(page);
    memoryMap_.setDefaultRomPage(page, bytes);
    const AppError result = CMD_WriteROM(page, bytes);
    if (result != AppError::NoError) {
        memoryMap_.setDefaultRomPage(page, before);
    }
    return result;
}

// Reads one page or item from the keyboard into the map. The number is checked against the size of
// the surface before a command goes out, and a failed read leaves the map as it was.
AppError KeyboardEntryQ3::Q3_UpdateMemory(Q3_MemorySurface surface, int page) {
    const int pages = surface == ROM ? Q3MemoryMap::kRomPages : Q3MemoryMap::kRamItems;
    if (page < 0 || page >= pages) {
        return AppError::BadParam;
    }
    Data bytes;
    const AppError error = surface == ROM ? CMD_ReadROM(page, bytes) : CMD_ReadRAM(page, bytes);
    if (error != AppError::NoError) {
        return error;
    }
    return memoryMap_.storeRead(surface, page, bytes, true);
}

// Unlike Q3_UpdateMemory() this also hands the bytes to the caller, exactly as many as the
// keyboard sent, so the vector may be empty even on success.
AppError KeyboardEntryQ3::readRamItem(int item, std::vector<std::uint8_t>& bytes) {
    if (item < 0 || item >= Q3MemoryMap::kRamItems) {
        return AppError::BadParam;
    }
    Data read;
    const AppError error = CMD_ReadRAM(item, read);
    if (error != AppError::NoError) {
        return error;
    }
    // Has to come before the move below, which takes the bytes out of read.
    memoryMap_.storeRead(RAM, item, read, false);
    bytes = std::move(read);
    return AppError::NoError;
}

// Delivers exactly count bytes whatever happens: a shorter answer is filled up with zeros, a
// longer one is cut, and an error gives zeros throughout. Callers may therefore index the result
// without checking its size.
AppError KeyboardEntryQ3::readRamPrefix(int item, std::vector<std::uint8_t>& bytes,
                                        std::size_t count) {
    bytes.assign(count, 0);
    std::vector<std::uint8_t> read;
    const AppError error = readRamItem(item, read);
    if (error == AppError::NoError) {
        std::copy_n(read.begin(), std::min(read.size(), count), bytes.begin());
    }
    return error;
}

// Stops at the first page that fails; the pages before it stay written. Repeating the whole call
// is cheap, because pages already recorded as written are no longer different and are passed over.
AppError KeyboardEntryQ3::writePages(std::initializer_list<int> pages) {
    for (const int page : pages) {
        const AppError error = _CMD_WriteWithUpdateROM(page);
        if (error != AppError::NoError) {
            return error;
        }
    }
    return AppError::NoError;
}

// ---------------------------------------------------------------- load

AppError KeyboardEntryQ3::Q3_GetSupportedFunctionInfo(std::vector<std::uint8_t>& bytes) {
    return readRamPrefix(kItemFunctionBits, bytes, 1);
}

// Decides which ROM pages loadDeviceParam() reads. The answer depends on the series and the
// feature flags, so both must be set first. A setting on a page that is not chosen here cannot be
// trusted after a load, which is why the keymap and APC setters ask whether their pages were read.
bool KeyboardEntryQ3::isPageSelected(int page) const {
    const auto in = [page](int first, int last) { return page >= first && page <= last; };
    const bool y1 = keyboardSeries == Q3_KeyboardSeries::Y1;
    const bool fullSeries =
        keyboardSeries == Q3_KeyboardSeries::Q4 || keyboardSeries == Q3_KeyboardSeries::Q3 ||
        keyboardSeries == Q3_KeyboardSeries::Q3S || keyboardSeries == Q3_KeyboardSeries::W1;
    const bool thirdGen = keyboardSupport_3rdGenAPC;
    if (in(0, 3) || in(40, 44) || in(48, 54) || in(190, 191))
        return true;
    if (in(4, 6))
        return keyboardSupport_ApcUserCustom || thirdGen;
    if (in(7, 39))
        return keyboardSeries == Q3_KeyboardSeries::Q4 || y1;
    if (page == 45)
        return keyboardSupport_ShortcutKey;
    if (in(56, 95)) {
        // For Y1 these are the pages of the first 32 keys: one page of each APC set at 32 keys a
        // page, and two pages of each keymap at 16 keys a page.
        static constexpr int y1Pages[] = {56, 60, 64, 65, 72, 73, 80, 81, 88, 89};
        return fullSeries ||
               (y1 && std::find(std::begin(y1Pages), std::end(y1Pages), page) != std::end(y1Pages));
    }
    if (in(136, 177) && thirdGen) {
        // The same first 32 keys in the 3rd generation layers; pages 146 and 147 of the first
        // layer are already covered by the range 136 to 147.
        static constexpr int y1Pages[] = {154, 155, 162, 163, 170, 171};
        return fullSeries ||
               (y1 && (in(136, 147) || std::find(std::begin(y1Pages), std::end(y1Pages), page) !=
                                           std::end(y1Pages)));
    }
    return false;
}

AppError KeyboardEntryQ3::loadDeviceParam() {
    // The levels, locks and colours of an earlier load are reset first, so that a load that fails
    // halfway does not leave them mixed with new ones.
    for (KeytopEntryQ3& key : keytopList) {
        key.apcLevel.fill(ApcLevel::None);
        key.lock = KeytopLock::Unlock;
        std::fill(key.userColor.begin(), key.userColor.end(), Color{});
    }
    // Must come before the feature bits are read, since that read already stores its item in the
    // map.
    memoryMap_.clear();
    std::vector<std::uint8_t> bits;
    // The result is ignored on purpose of the fallback: a failed read yields a zero byte, which
    // turns the optional features off and lets the load go on.
    Q3_GetSupportedFunctionInfo(bits);
    const std::uint8_t b = bits.empty() ? 0 : bits[0];
    // One bit per feature. A byte of 0x16 sets 0x10, 0x04 and 0x02, which means 3rd generation
    // APC, user custom APC and shortcut keys, without the rest.
    keyboardSupport_ApcUserCustom = (b & 0x04) != 0;
    keyboardSupport_ShortcutKey = (b & 0x02) != 0;
    keyboardSupport_KillSwitchEdit = (b & 0x08) != 0;
    keyboardSupport_3rdGenAPC = (b & 0x10) != 0;
    keyboardSupport_3rdGenAPCdynamic = (b & 0x20) != 0;
    keyboardSupport_Shortcut16 = (b & 0x80) != 0;

    AppError failure = AppError::NoError;
    // The first page that fails ends the loop; skipping it would leave a gap that looks like real
    // settings.
    for (int page = 0; page < Q3MemoryMap::kRomPages && failure == AppError::NoError; ++page) {
        if (!isPageSelected(page)) {
            continue;
        }
        Data bytes;
        failure = CMD_ReadROM(page, bytes);
        if (failure == AppError::NoError) {
            memoryMap_.storeRead(ROM, page, bytes, false);
        }
    }
    // The loop stores pages with false as the last argument and the edit copy is filled here in
    // one go. This runs before the failure is returned, so both copies agree on the pages read so
    // far.
    memoryMap_.copyDefaultRomToEdit();
    if (failure != AppError::NoError) {
        return failure;
    }

    // The mode byte has two meanings. With 3rd generation APC it picks one of four sets, and
    // unknown values count as the first. Otherwise 0 to 3 is one level for all keys, 4 and 5 pick
    // set 1 or 2, and more is refused: 2 gives Collective with the level two above Level1, 5 gives
    // Separate2. Q3_ApplyApcLevel() does the reverse.
    const int mode = memoryMap_.RefMemoryMapByte(ROM, kPageApcMode, 0);
    if (keyboardSupport_3rdGenAPC) {
        apcLevel = ApcLevel::User01;
        apcFunction = mode == 1   ? FunctionItem::Separate2
                      : mode == 2 ? FunctionItem::Separate3
                      : mode == 3 ? FunctionItem::Separate4
                                  : FunctionItem::Separate1;
    } else if (mode <= 3) {
        apcFunction = FunctionItem::Collective;
        apcLevel = static_cast<ApcLevel>(static_cast<int>(ApcLevel::Level1) + mode);
    } else {
        apcLevel = ApcLevel::Level1;
        apcFunction = mode == 4   ? FunctionItem::Separate1
                      : mode == 5 ? FunctionItem::Separate2
                                  : FunctionItem::None;
    }
    if (apcFunction == FunctionItem::None) {
        return AppError::BadParam;
    }
    for (KeytopEntryQ3& key : keytopList) {
        const int n = key.tableIndex();
        if (key.type != KeytopEntryType::Button || n < 0) {
            continue;
        }
        const auto level = [&](int page) {
            // The index counts from the first page of the set and runs on into the pages behind
            // it: with 32 keys a page, index 40 is byte 8 of the second page.
            return apcKeyboardParamToAppLevel(memoryMap_.RefMemoryMapByte(ROM, page, n),
                                              ApcLevel::Level1);
        };
        key.apcLevel[0] = level(kPageApcSet1);
        key.apcLevel[1] = level(kPageApcSet2);
        key.apcLevel[2] = keyboardSupport_3rdGenAPC ? level(kPageApcSet3) : ApcLevel::None;
        key.apcLevel[3] = keyboardSupport_3rdGenAPC ? level(kPageApcSet4) : ApcLevel::None;
        key.keycode[0][0] = memoryMap_.RefMemoryMapWord(ROM, kPageKeymapANormal, n);
        key.keycode[0][1] = memoryMap_.RefMemoryMapWord(ROM, kPageKeymapAFunction, n);
        key.keycode[1][0] = memoryMap_.RefMemoryMapWord(ROM, kPageKeymapBNormal, n);
        key.keycode[1][1] = memoryMap_.RefMemoryMapWord(ROM, kPageKeymapBFunction, n);
    }
    return AppError::NoError;
}

// Translates a stored level byte. The user levels start at 0 with 3rd generation APC and at 6
// without it, so byte 8 is User01 + 8 on the former and User01 + 2 on the latter. Bytes 4 and 5,
// and those above the user range, give the default.
ApcLevel KeyboardEntryQ3::apcKeyboardParamToAppLevel(int value, ApcLevel apcLevelDefault) const {
    const auto user = [](int n) {
        return static_cast<ApcLevel>(static_cast<int>(ApcLevel::User01) + n);
    };
    if (keyboardSupport_3rdGenAPC) {
        return value >= 0 && value <= 15 ? user(value) : apcLevelDefault;
    }
    if (value >= 0 && value <= 3) {
        return static_cast<ApcLevel>(static_cast<int>(ApcLevel::Level1) + value);
    }
    if (value >= 6 && value <= 21) {
        return user(value - 6);
    }
    return apcLevelDefault;
}

// The reverse of apcKeyboardParamToAppLevel(), so the offset of 6 must stay the same in both. A
// level that this kind of keyboard cannot store, such as None, is written as 1.
int KeyboardEntryQ3::apcAppLevelToKeyboardParam(ApcLevel level) const {
    const int raw = static_cast<int>(level);
    const bool isUser = level >= ApcLevel::User01 && level <= ApcLevel::User16;
    const bool isLevel = level >= ApcLevel::Level1 && level <= ApcLevel::Level4;
    if (keyboardSupport_3rdGenAPC) {
        return isUser ? raw - static_cast<int>(ApcLevel::User01) : 1;
    }
    if (isLevel) {
        return raw - static_cast<int>(ApcLevel::Level1);
    }
    return isUser ? raw - static_cast<int>(ApcLevel::User01) + 6 : 1;
}

// ---------------------------------------------------------------- APC, status, heat map

AppError KeyboardEntryQ3::Q3_ApplyApcLevel() {
    const bool thirdGen = keyboardSupport_3rdGenAPC;
    // Stays at -1 for a choice this keyboard cannot express, for example Separate3 without 3rd
    // generation APC, or Collective with it. That is refused below before anything changes.
    int mode = -1;
    switch (apcFunction) {
        case FunctionItem::Collective:
            if (!thirdGen && apcLevel >= ApcLevel::Level1 && apcLevel <= ApcLevel::Level4) {
                mode = static_cast<int>(apcLevel) - static_cast<int>(ApcLevel::Level1);
            }
            break;
        case FunctionItem::Separate1:
            mode = thirdGen ? 0 : 4;
            break;
        case FunctionItem::Separate2:
            mode = thirdGen ? 1 : 5;
            break;
        case FunctionItem::Separate3:
            mode = thirdGen ? 2 : -1;
            break;
        case FunctionItem::Separate4:
            mode = thirdGen ? 3 : -1;
            break;
        default:
            break;
    }
    // Whole pages are sent, so the pages of each button must have been read; otherwise
    // neighbouring keys would be overwritten with values that never came from the keyboard.
    if (mode < 0 || !std::all_of(keytopList.begin(), keytopList.end(), [this](const auto& key) {
            return key.type != KeytopEntryType::Button || key.tableIndex() < 0 ||
                   isKeyLoaded(key.code);
        })) {
        return AppError::BadParam;
    }
    memoryMap_.SetMemoryMapByte(ROM, kPageApcMode, 0, mode);
    // The mode goes out first, and if that fails the level bytes in the map are left alone.
    AppError error = _CMD_WriteWithUpdateROM(kPageApcMode);
    if (error != AppError::NoError) {
        return error;
    }
    for (const KeytopEntryQ3& key : keytopList) {
        const int n = key.tableIndex();
        if (key.type != KeytopEntryType::Button || n < 0) {
            continue;
        }
        memoryMap_.SetMemoryMapByte(ROM, kPageApcSet1, n,
                                    apcAppLevelToKeyboardParam(key.apcLevel[0]));
        memoryMap_.SetMemoryMapByte(ROM, kPageApcSet2, n,
                                    apcAppLevelToKeyboardParam(key.apcLevel[1]));
        if (thirdGen) {
            memoryMap_.SetMemoryMapByte(ROM, kPageApcSet3, n,
                                        apcAppLevelToKeyboardParam(key.apcLevel[2]));
            memoryMap_.SetMemoryMapByte(ROM, kPageApcSet4, n,
                                        apcAppLevelToKeyboardParam(key.apcLevel[3]));
        }
    }
    // Four pages of 32 keys for each of the sets 1 and 2. Sets 3 and 4 follow only with 3rd
    // generation APC and only if these were written.
    error = writePages({56, 57, 58, 59, 60, 61, 62, 63});
    if (error != AppError::NoError || !thirdGen) {
        return error;
    }
    return writePages({138, 139, 140, 141, 142, 143, 144, 145});
}

// Setting n is spread over three pages: a switch byte at 2n, the actuation point as word n, and
// the two distances at 2n and 2n + 1. For n = 3 these are byte 6, word 3 and bytes 6 and 7. The
// result is reset first, so an error leaves defaults.
AppError KeyboardEntryQ3::Q3_GetApcUserCustomSetting(int n, Q3_ApcUserCustomParam& p) const {
    p = Q3_ApcUserCustomParam{};
    if (!keyboardSupport_ApcUserCustom && !keyboardSupport_3rdGenAPC) {
        return AppError::BadDevice;
    }
    if (n < 0 || n > 15) {
        return AppError::BadParam;
    }
    p.dynamicModeContinuousSwitch =
        memoryMap_.RefMemoryMapByte(ROM, kPageApcUserSwitch, 2 * n) != 0;
    p.actuationPoint = memoryMap_.RefMemoryMapWord(ROM, kPageApcUserPoint, n);
    p.dynamicModeOffDistance = memoryMap_.RefMemoryMapByte(ROM, kPageApcUserDistance, 2 * n);
    p.dynamicModeOnDistance = memoryMap_.RefMemoryMapByte(ROM, kPageApcUserDistance, 2 * n + 1);
    return AppError::NoError;
}

AppError KeyboardEntryQ3::Q3_SetApcUserCustomSetting(int n, const Q3_ApcUserCustomParam& p) {
    if (!keyboardSupport_ApcUserCustom && !keyboardSupport_3rdGenAPC) {
        return AppError::BadDevice;
    }
    // Everything is checked before the first byte changes, so a refused call cannot leave a
    // setting half updated in the map. The limits are those of the storage, a 16-bit point and
    // 8-bit distances.
    const bool fits = n >= 0 && n <= 15 && p.actuationPoint >= 0 && p.actuationPoint <= 0xFFFF &&
                      p.dynamicModeOffDistance >= 0 && p.dynamicModeOffDistance <= 255 &&
                      p.dynamicModeOnDistance >= 0 && p.dynamicModeOnDistance <= 255;
    if (!fits) {
        return AppError::BadParam;
    }
    memoryMap_.SetMemoryMapByte(ROM, kPageApcUserSwitch, 2 * n,
                                p.dynamicModeContinuousSwitch ? 1 : 0);
    memoryMap_.SetMemoryMapWord(ROM, kPageApcUserPoint, n, p.actuationPoint);
    memoryMap_.SetMemoryMapByte(ROM, kPageApcUserDistance, 2 * n, p.dynamicModeOffDistance);
    memoryMap_.SetMemoryMapByte(ROM, kPageApcUserDistance, 2 * n + 1, p.dynamicModeOnDistance);
    return writePages({kPageApcUserSwitch, kPageApcUserPoint, kPageApcUserDistance});
}

AppError KeyboardEntryQ3::Q3_ReadKeyStatus(int item, Q3_KeyStatus& status) {
    // Reset before the checks, so an error gives a default status and not that of the key asked
    // for before.
    status = Q3_KeyStatus{};
    if (item < 0 || item > 127) {
        return AppError::BadParam;
    }
    std::vector<std::uint8_t> bytes;
    const AppError error = readRamItem(item, bytes);
    if (error != AppError::NoError) {
        return error;
    }
    status = Q3_KeyStatus::fromBlock(bytes);
    return AppError::NoError;
}

// Refreshes 16 consecutive pages; for RAM these are items 128 to 143. It stops at the first error,
// which leaves the earlier pages new and the later ones old.
AppError KeyboardEntryQ3::Q3_UpdateHeatmap(Q3_MemorySurface surface) {
    const int first = surface == RAM ? kItemCounters : 136;
    for (int page = first; page < first + 16; ++page) {
        const AppError error = Q3_UpdateMemory(surface, page);
        if (error != AppError::NoError) {
            return error;
        }
    }
    // Hybrid keyboards also refresh the pairing and last slot items, which come from RAM whichever
    // surface was asked for.
    if (keyboardRerirezType == Q3_KeyboardRerirezType::Hybrid) {
        for (const int item : {kItemPairing, kItemLastSlot}) {
            const AppError error = Q3_UpdateMemory(RAM, item);
            if (error != AppError::NoError) {
                return error;
            }
        }
    }
    return AppError::NoError;
}

// ---------------------------------------------------------------- LEDs, eco mode, wireless

AppError KeyboardEntryQ3::Q3_GetIndicatorLed(Color& colour, int& brightness) const {
    // The colour is three on/off bits, red 4, green 2 and blue 1, so a stored 6 reads as full red
    // and green without blue. The brightness code counts in steps of 25 percent, and 4 or more
    // reads as 100.
    const int bits = memoryMap_.RefMemoryMapByte(ROM, kPageLedColour, 0);
    colour = Color{(bits & 4) ? 1.0 : 0.0, (bits & 2) ? 1.0 : 0.0, (bits & 1) ? 1.0 : 0.0, 1.0};
    const int code = memoryMap_.RefMemoryMapByte(ROM, kPageLedBrightness, 0);
    brightness = code < 4 ? code * 25 : 100;
    return AppError::NoError;
}

AppError KeyboardEntryQ3::Q3_SetIndicatorLed(const Color& colour, int brightness) {
    // Only the exact steps have a code of their own; another value, such as 60, is stored as 4 and
    // reads back as 100.
    const int code = brightness == 0    ? 0
                     : brightness == 25 ? 1
                     : brightness == 50 ? 2
                     : brightness == 75 ? 3
                                        : 4;
    const auto component = [](double value) {
        // Infinity and NaN become 0 before the conversion, because clamp() lets NaN through and
        // converting it to int is undefined.
        return std::isfinite(value) ? static_cast<int>(std::clamp(value, 0.0, 1.0) * 255.0) : 0;
    };
    // A component is either on or off, with 128 of 255 as the limit. The conversion cuts off the
    // fraction, so 0.5 becomes 127 and is off, while 0.51 becomes 130 and is on.
    const int bits = (component(colour.red) >= 128 ? 4 : 0) |
                     (component(colour.green) >= 128 ? 2 : 0) |
                     (component(colour.blue) >= 128 ? 1 : 0);
    memoryMap_.SetMemoryMapByte(ROM, kPageLedBrightness, 0, code);
    memoryMap_.SetMemoryMapByte(ROM, kPageLedColour, 0, bits);
    return writePages({kPageLedBrightness, kPageLedColour});
}

// Takes three bytes of one page from the map: duration, LED choice and action. The duration is
// passed on as stored, without a range check.
AppError KeyboardEntryQ3::Q3_GetEcoModeCustom(Q3_EcoModeCustomLED& led,
                                              Q3_EcoModeCustomAction& action, int& duration) const {
    duration = memoryMap_.RefMemoryMapByte(ROM, kPageEcoCustom, 0);
    // Values outside the choices read as the first choice.
    led = fromRaw<Q3_EcoModeCustomLED>(memoryMap_.RefMemoryMapByte(ROM, kPageEcoCustom, 1))
              .value_or(Q3_EcoModeCustomLED::Off);
    action = fromRaw<Q3_EcoModeCustomAction>(memoryMap_.RefMemoryMapByte(ROM, kPageEcoCustom, 2))
                 .value_or(Q3_EcoModeCustomAction::PowerOff);
    return AppError::NoError;
}

AppError KeyboardEntryQ3::Q3_GetSlotPairingStatus(std::vector<std::uint8_t>& bytes) {
    // Gives four bytes in any case, zeros where the keyboard sent fewer or the read failed, so the
    // returned error is the only sign of a failure.
    return readRamPrefix(kItemPairing, bytes, 4);
}

AppError KeyboardEntryQ3::Q3_GetBatteryRemainIndex(std::uint8_t& level) {
    std::vector<std::uint8_t> bytes;
    // One byte is enough because the level is the first of the item. The padding also makes
    // bytes[0] valid after a failed read, where the level becomes 0.
    const AppError error = readRamPrefix(kItemBattery, bytes, 1);
    // A value above 100 is no battery level.
    level = bytes[0] <= 100 ? bytes[0] : 0;
    return error;
}

AppError KeyboardEntryQ3::Q3_GetSlotLastRerirezed(int& slot) {
    slot = -1;
    std::vector<std::uint8_t> read;
    // Uses readRamItem() and not the padded read, because a filled-in zero would look like slot 0.
    // An empty answer therefore gives -1 together with NoError.
    const AppError error = readRamItem(kItemLastSlot, read);
    if (error != AppError::NoError) {
        return error;
    }
    slot = read.empty() ? -1 : read[0];
    return AppError::NoError;
}

// ---------------------------------------------------------------- keymaps, macros, shortcut keys

int KeyboardEntryQ3::keymapIndex(Q3_KeymapSide side, int keyNumber) {
    // The two Default sides name pages of other settings, not keymaps.
    const bool layer =
        side != Q3_KeymapSide::Default_Normal && side != Q3_KeymapSide::Default_Function;
    // Key numbers start at 1 and table indexes at 0, so keys 1 to 128 become 0 to 127 and anything
    // else becomes -1.
    return layer && keyNumber >= 1 && keyNumber <= kKeys ? keyNumber - 1 : -1;
}

AppError KeyboardEntryQ3::Q3_GetKeymapCode(Q3_KeymapSide side, int keyNumber,
                                           std::uint16_t& code) const {
    code = 0;
    const int index = keymapIndex(side, keyNumber);
    if (index < 0) {
        return AppError::BadParam;
    }
    // The raw value of a side is the first page of its layer; the word index runs on into the
    // pages behind it.
    code = memoryMap_.RefMemoryMapWord(ROM, static_cast<int>(rawValue(side)), index);
    return AppError::NoError;
}

// Tells whether each page that holds a value of this key was read from the keyboard. Key 40 has
// index 39, which needs the second page of both APC sets, 57 and 61, and the third page of the
// four keymaps, 66, 74, 82 and 90. With 3rd generation APC the matching pages of its further sets
// and layers count too.
bool KeyboardEntryQ3::isKeyLoaded(int keyNumber) const {
    if (keyNumber < 1 || keyNumber > kKeys) {
        return false;
    }
    const int n = keyNumber - 1;
    const bool thirdGen = keyboardSupport_3rdGenAPC;
    const auto read = [this](int first, int keysPerPage, int n) {
        return memoryMap_.isRomPageRead(first + n / keysPerPage);
    };
    bool loaded = read(kPageApcSet1, kApcKeysPerPage, n) && read(kPageApcSet2, kApcKeysPerPage, n);
    if (thirdGen) {
        loaded = loaded && read(kPageApcSet3, kApcKeysPerPage, n) &&
                 read(kPageApcSet4, kApcKeysPerPage, n);
    }
    for (const int first : kKeymapPages) {
        loaded = loaded && read(first, kKeysPerPage, n);
    }
    if (thirdGen) {
        for (const int first : kKeymapPages3rdGen) {
            loaded = loaded && read(first, kKeysPerPage, n);
        }
    }
    return loaded;
}

AppError KeyboardEntryQ3::Q3_SetKeymapCode(Q3_KeymapSide side, int keyNumber, std::uint16_t code) {
    const int index = keymapIndex(side, keyNumber);
    const int first = static_cast<int>(rawValue(side));
    // A page the load did not read would go out with zeros over its other keys.
    if (index < 0 || !memoryMap_.isRomPageRead(first + index / kKeysPerPage)) {
        return AppError::BadParam;
    }
    const AppError error = memoryMap_.SetMemoryMapWord(ROM, first, index, code);
    if (error != AppError::NoError) {
        return error;
    }
    // Only the page that holds the key is sent. Key 20 has index 19, which lies on the second page
    // of its layer as word 3.
    return _CMD_WriteWithUpdateROM(first + index / kKeysPerPage);
}

// An unknown stored value gives the A surface and BadParam together, so a caller may go on with a
// valid surface even if it ignores the error.
AppError KeyboardEntryQ3::Q3_GetKeymapSurface(Q3_KeymapSurface& surface) const {
    const auto stored =
        fromRaw<Q3_KeymapSurface>(memoryMap_.RefMemoryMapByte(ROM, kPageKeymapSurface, 0));
    surface = stored.value_or(Q3_KeymapSurface::A_Surface);
    return stored ? AppError::NoError : AppError::BadParam;
}

AppError KeyboardEntryQ3::Q3_SetKeymapSurface(Q3_KeymapSurface surface) {
    memoryMap_.SetMemoryMapByte(ROM, kPageKeymapSurface, 0, static_cast<int>(rawValue(surface)));
    return _CMD_WriteWithUpdateROM(kPageKeymapSurface);
}

AppError KeyboardEntryQ3::Q3_GetMacroEnable(bool& enable) const {
    // Any value but zero counts as on; Q3_SetMacroEnable() writes 1.
    enable = memoryMap_.RefMemoryMapByte(ROM, q3_rom::kPageMacroSwitch, 0) != 0;
    return AppError::NoError;
}

AppError KeyboardEntryQ3::Q3_SetMacroEnable(bool enable) {
    memoryMap_.SetMemoryMapByte(ROM, q3_rom::kPageMacroSwitch, 0, enable ? 1 : 0);
    return _CMD_WriteWithUpdateROM(q3_rom::kPageMacroSwitch);
}

AppError KeyboardEntryQ3::Q3_GetMacro(int index, MacroParam& macroParam) const {
    macroParam = MacroParam{};
    // Past the eighth macro lie the device and slot names.
    if (index < 0 || index >= q3_rom::kMacros) {
        return AppError::BadParam;
    }
    // Each macro takes four pages: for index 2 the name is on page 16 and the words start on page
    // 17.
    const int first = kPageMacroFirst + 4 * index;
    memoryMap_.RefMemoryMapAscii(ROM, first, macroParam.name, q3_rom::kMacroNameLength);
    macroParam.macroArray.reserve(q3_rom::kMacroWords);
    // The full number of words is returned, including the zeros behind a shorter macro, so the
    // array can be longer than the one that was set.
    for (int j = 0; j < q3_rom::kMacroWords; ++j) {
        macroParam.macroArray.push_back(memoryMap_.RefMemoryMapWord(ROM, first + 1, j));
    }
    macroParam.nextMacro = memoryMap_.RefMemoryMapByte(ROM, first, kMacroNextOffset);
    return AppError::NoError;
}

AppError KeyboardEntryQ3::Q3_SetMacro(int index, const MacroParam& macroParam) {
    // A macro longer than the keyboard holds would lose its tail unnoticed.
    const bool fits =
        index >= 0 && index < q3_rom::kMacros &&
        macroParam.macroArray.size() <= static_cast<std::size_t>(q3_rom::kMacroWords) &&
        macroParam.nextMacro >= 0 && macroParam.nextMacro <= 255;
    if (!fits) {
        return AppError::BadParam;
    }
    const int first = kPageMacroFirst + 4 * index;
    // The name goes first: a name outside ASCII is refused before anything changes.
    const AppError error =
        memoryMap_.SetMemoryMapAscii(ROM, first, macroParam.name, q3_rom::kMacroNameLength);
    if (error != AppError::NoError) {
        return error;
    }
    // Runs over the whole area and writes zeros behind the last word; without them the tail of a
    // longer macro stored there before would stay in place.
    for (int j = 0; j < q3_rom::kMacroWords; ++j) {
        const std::size_t at = static_cast<std::size_t>(j);
        memoryMap_.SetMemoryMapWord(
            ROM, first + 1, j, at < macroParam.macroArray.size() ? macroParam.macroArray[at] : 0);
    }
    memoryMap_.SetMemoryMapByte(ROM, first, kMacroNextOffset,
                                static_cast<int>(macroParam.nextMacro));
    // The first page carries both the name and the next-macro number, so it is sent after both
    // have been set, followed by the three pages of words.
    return writePages({first, first + 1, first + 2, first + 3});
}

// A shortcut is a pair of bytes, modifier first and then key code, so index 3 is found at bytes 6
// and 7.
AppError KeyboardEntryQ3::Q3_GetShortcutKeySettings(int keyIndex,
                                                    Q3_ShortcutKeyParam& param) const {
    param = Q3_ShortcutKeyParam{};
    if (keyIndex < 0 || keyIndex >= q3_rom::kShortcuts) {
        return AppError::BadParam;
    }
    param.keyModifier = memoryMap_.RefMemoryMapByte(ROM, q3_rom::kPageShortcuts, 2 * keyIndex);
    param.keyCode = memoryMap_.RefMemoryMapByte(ROM, q3_rom::kPageShortcuts, 2 * keyIndex + 1);
    return AppError::NoError;
}

AppError KeyboardEntryQ3::Q3_SetShortcutKeySettings(int keyIndex,
                                                    const Q3_ShortcutKeyParam& param) {
    const auto isByte = [](int value) { return value >= 0 && value <= 255; };
    // Both values are checked before either is stored, so the pair never ends up with a new
    // modifier and an old key code.
    if (keyIndex < 0 || keyIndex >= q3_rom::kShortcuts || !isByte(param.keyModifier) ||
        !isByte(param.keyCode)) {
        return AppError::BadParam;
    }
    memoryMap_.SetMemoryMapByte(ROM, q3_rom::kPageShortcuts, 2 * keyIndex, param.keyModifier);
    memoryMap_.SetMemoryMapByte(ROM, q3_rom::kPageShortcuts, 2 * keyIndex + 1, param.keyCode);
    return _CMD_WriteWithUpdateROM(q3_rom::kPageShortcuts);
}

// ---------------------------------------------------------------- picture colours

platform::Color KeyboardEntryQ3::Q3_ColorToNSColor(Q3_KeyboardColor colour) const {
    // Black is the one colour whose grey depends on the series, which needs the model number to be
    // decoded first. Colours other than White and Black share the last grey.
    if (colour == Q3_KeyboardColor::White) {
        return grey(60);
    }
    if (colour == Q3_KeyboardColor::Black) {
        switch (keyboardSeries) {
            case Q3_KeyboardSeries::Q4:
            case Q3_KeyboardSeries::Y1:
                return grey(20);
            case Q3_KeyboardSeries::W1:
                return grey(158);
            default:
                return grey(125);
        }
    }
    return grey(20);
}

// Differs from Q3_ColorToNSColor() only for Black, which gives the brightest grey here whatever
// the series.
platform::Color KeyboardEntryQ3::Q3_APCTextColorToNSColor(Q3_KeyboardColor colour) const {
    if (colour == Q3_KeyboardColor::White) {
        return grey(60);
    }
    return colour == Q3_KeyboardColor::Black ? grey(255) : grey(20);
}

}  // namespace kalvero
