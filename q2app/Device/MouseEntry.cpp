/*
 * Decodes a mouse's settings block into fields and writes a kept snapshot of them back before the
 * mouse is released. loadDeviceParam() hands the block to refrectSettings() and then takes the
 * snapshot, registSetting() renews it after a save, and close() sends it through
 * mouseSetting_Restore(). The minor firmware number, known once open() has stored the version,
 * picks the commands for reading, lighting, surfaces and macros.
 */
#include "q2app/Device/MouseEntry.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include "CommonSource/XML/AppUtilDefinitions.h"
#include "CommonSource/XML/MouseProfile.h"
#include "q2app/Device/DeviceEntry.h"

namespace kalvero::q2 {
namespace {

// The model without a report-rate setting.
constexpr std::string_view kNoReportRateModel = "X04U";

// All characters must be used: "1A2B" gives 6699, while "0x1A" stops at the x and "123456789" does
// not fit 32 bits, so both give none.
std::optional<std::uint32_t> hexNumber(const std::string& text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value, 16);
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<platform::Rect> marginRect(const std::string& text) {
    std::vector<double> numbers;
    std::istringstream in(text);
    // getline() runs before the count is tested, so a fifth piece is read but not parsed, and
    // "5,6,7,8,x" is accepted. Empty pieces are skipped without taking a place.
    for (std::string piece; std::getline(in, piece, ',') && numbers.size() < 4;) {
        if (piece.empty()) {
            continue;
        }
        char* end = nullptr;
        const double value = std::strtod(piece.c_str(), &end);
        if (end == piece.c_str() || *end != '\0') {
            return std::nullopt;
        }
        numbers.push_back(value);
    }
    if (numbers.size() < 4) {
        return std::nullopt;
    }
    return platform::Rect{{numbers[0], numbers[1]}, {numbers[2], numbers[3]}};
}

// Unreadable text, trailing characters and overflow all give 0, so a bad alignment does not reject
// the definition as a bad margin does.
std::int32_t alignCode(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end ? value : 0;
}

// The dereference relies on 0 to 7 all being LedColor values; a larger byte takes the caller's
// fallback.
LedColor colorOr(std::uint8_t raw, LedColor fallback) {
    return raw > 7 ? fallback : *fromRaw<LedColor>(raw);
}

int raw(auto value) {
    return static_cast<int>(rawValue(value));
}

}  // namespace

MouseEntry::MouseEntry() {
    for (CustomKeys& keys : customKeyList) {
        for (auto& key : keys) {
            key.code = ButtonNo::None;
        }
    }
}

// What follows the first dot must be a plain integer: "1.30" gives 30, "1.3" gives 3, and "1.2.3"
// gives none because "2.3" is not read to its end.
std::optional<int> MouseEntry::firmwareMinor() const {
    const Text version = firmwareVersion();
    if (!version) {
        return std::nullopt;
    }
    const auto dot = version->find('.');
    if (dot == std::string::npos) {
        return std::nullopt;
    }
    const std::string minor = version->substr(dot + 1);
    int value = 0;
    const char* end = minor.data() + minor.size();
    const auto [at, error] = std::from_chars(minor.data(), end, value);
    if (minor.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

// An unknown version counts as supported here, unlike in the two checks below. The parts compare
// as integers, so "1.9" fails and "1.10" passes.
bool MouseEntry::isSupportedCustomKeySetting() const {
    const auto minor = firmwareMinor();
    return !minor || *minor > 9;
}

bool MouseEntry::isSupportNewFunction() const {
    const auto minor = firmwareMinor();
    return minor && *minor > 12;
}

// Minor 13 passes both this check and isSupportNewFunction(), so the two are not opposites.
bool MouseEntry::isOldFirmwareNeedUpdate() const {
    const auto minor = firmwareMinor();
    return minor && *minor < 14;
}

kalvero::AppError MouseEntry::loadProfile(const std::string& path) {
    MouseProfile profile;
    const kalvero::AppError read =
        kalvero::AppUtil::loadProfile(path, profile, DeviceEntry::kDefinitionMember);
    if (read != kalvero::AppError::NoError) {
        profilePath.clear();
        return read;
    }
    const auto product = hexNumber(profile.productID);
    const auto vendor = hexNumber(profile.vendorID);
    // Gathered apart and moved in after the checks, so a bad margin or ID leaves buttonList
    // untouched.
    std::vector<MButtonEntry> buttons;
    for (const MouseProfile::ButtonEntry& button : profile.buttonList) {
        const auto margin = marginRect(button.margin);
        if (!margin) {
            return kalvero::AppError::BadParam;
        }
        MButtonEntry entry;
        entry.name = button.name;
        // A code outside 0 to 5 becomes None instead of failing the load.
        entry.code =
            button.code >= 0 && button.code <= 5 ? *fromRaw<ButtonNo>(button.code) : ButtonNo::None;
        entry.margin = *margin;
        entry.align = alignCode(button.align);
        buttons.push_back(std::move(entry));
    }
    if (!product || !vendor) {
        return kalvero::AppError::BadParam;
    }
    setProductID(*product);
    setVendorID(*vendor);
    setModelName(profile.name);
    setProfileExt(profile.profileExt);
    buttonList = std::move(buttons);
    profilePath = path;
    return kalvero::AppError::NoError;
}

kalvero::AppError MouseEntry::open(std::int64_t location) {
    std::optional<Identity> identity;
    const AppError result = beginUse(location, identity);
    // Has to happen before loadDeviceParam(), which picks its read command by the version stored
    // here.
    if (identity) {
        setModelNumber(std::move(identity->modelNumber));
        setFirmwareVersion(std::move(identity->firmwareVersion));
        setFirmwareVersionCompare(std::move(identity->firmwareVersionCompare));
    }
    return toShared(result);
}

kalvero::AppError MouseEntry::close(bool connected) {
    AppError result = AppError::NoError;
    // The restore needs the open transport and comes before the end command. Its result is
    // dropped; the caller gets that of the end command.
    if (hidIsOpened() && connected) {
        mouseSetting_Restore();
        result = KalveroMouse::CMD_StartEnd(eAppStEd::end);
    }
    hidClose();
    return toShared(result);
}

std::pair<AppError, bool> MouseEntry::loadDeviceStatus(DeviceParamPart) {
    return {AppError::NoError, false};
}

// Reads fixed byte positions up to index 48. Surface A has its buttons at 0 to 5 and custom keys
// at 21 to 28, surface B at 29 to 34 and 35 to 42.
void MouseEntry::refrectSettings(const KalveroMouse::KmSettings& b) {
    std::copy_n(b.begin(), 6, buttonSettingList[0].begin());
    std::copy_n(b.begin() + 29, 6, buttonSettingList[1].begin());
    color = colorOr(b[6], LedColor::Off);
    luminace = b[7] > 2 ? eLuminance::Level1 : *fromRaw<eLuminance>(b[7]);
    // Zero means on for these two bytes, the reverse of the macro byte at 44.
    indicatorEnable = b[8] == 0 ? Indicator::Enable : Indicator::Disable;
    logoEnable = b[9] == 0 ? Logo::Enable : Logo::Disable;
    // A stage takes two bytes, enable then value: stage 3 reads 16 and 17.
    for (std::size_t i = 0; i < 4; ++i) {
        dpiSettingEnable[i] = b[10 + 2 * i];
        dpiSettingValue[i] = b[11 + 2 * i];
    }
    dpiSelected = b[18] > 3 ? DpiSettingNo::Setting1 : *fromRaw<DpiSettingNo>(b[18]);
    liftOffDistance = b[19] == 3 ? LoD::LoD_3mm : LoD::LoD_2mm;
    reportDiscriptor = b[20] == 2   ? ReportDiscriptor::Fps_500kHz
                       : b[20] == 8 ? ReportDiscriptor::Fps_125Hz
                                    : ReportDiscriptor::Fps_1kHz;
    for (std::size_t surface = 0; surface < 2; ++surface) {
        const std::size_t first = surface == 0 ? 21 : 35;
        for (std::size_t i = 0; i < 4; ++i) {
            auto& key = customKeyList[surface][i];
            // The button code is not taken from the block but follows from the position. For
            // surface 1 and i = 2 the code is 4, the modifier b[39] and the key b[40].
            key.code = *fromRaw<ButtonNo>(static_cast<std::int64_t>(2 + i));
            key.modifier = b[first + 2 * i];
            key.keyCode = b[first + 2 * i + 1];
        }
    }
    mapSurface = b[43] == 1 ? MouseMapSurface::B_Surface : MouseMapSurface::A_Surface;
    macroEnable = b[44] != 0;
    colorIndicatorA = colorOr(b[45], LedColor::White);
    colorIndicatorB = colorOr(b[46], LedColor::White);
    ledIdleShiftTimeSec = b[47];
    colorIdle = colorOr(b[48], LedColor::Off);
}

kalvero::AppError MouseEntry::loadDeviceParam() {
    KalveroMouse::KmSettings block{};
    AppError result = isSupportNewFunction()
                          ? CMD_GetMouseSettingsV130(block, firmwareVersion().value_or(""))
                          : CMD_GetMouseSettingsV120(block, firmwareVersion().value_or(""));
    if (result == AppError::NoError) {
        refrectSettings(block);
        if (isSupportNewFunction()) {
            // The main colour replaces both indicator colours just read and is sent to the mouse.
            // This comes before the backup, so the snapshot holds the replaced colours.
            colorIndicatorA = colorIndicatorB = color;
            result = CMD_SetLedSettingV130(raw(color), raw(luminace), raw(indicatorEnable),
                                           raw(logoEnable), raw(color), raw(color),
                                           ledIdleShiftTimeSec, raw(colorIdle));
        }
        // A one-time skip: the flag keeps the earlier snapshot through this load, then is cleared
        // so that the next good load takes a new one.
        if (mouseSetting_Initialized) {
            mouseSetting_Initialized = false;
        } else {
            result = mouseSetting_Backup();
        }
    }
    if (hidIsOpened()) {
        hidWait();
    }
    return toShared(result);
}

AppError MouseEntry::registSetting() {
    // A failed save returns before the backup, so the old snapshot stays. Without an open
    // transport nothing is saved, but the snapshot is still renewed.
    if (hidIsOpened()) {
        // The class name is needed: unqualified, the call would name the override below, which
        // itself calls this method.
        const AppError saved = KalveroMouse::CMD_RegistSetting();
        if (saved != AppError::NoError) {
            return saved;
        }
    }
    return mouseSetting_Backup();
}

kalvero::AppError MouseEntry::CMD_RegistSetting() {
    return toShared(registSetting());
}

// Built in a local and moved in at the end, so the former snapshot stays whole until the new one
// is complete. Settings come from the mirror fields; the macros are read from the mouse.
AppError MouseEntry::mouseSetting_Backup() {
    MouseSetting_FwBackUp snapshot;
    snapshot.buttonSettingList = buttonSettingList;
    snapshot.indicatorEnable = indicatorEnable;
    snapshot.LogoEnable = logoEnable;
    snapshot.color = color;
    snapshot.luminance = luminace;
    snapshot.dpiSettingEnable = dpiSettingEnable;
    snapshot.dpiSettingValue = dpiSettingValue;
    snapshot.dpiSelected = dpiSelected;
    snapshot.liftOffDistance = liftOffDistance;
    snapshot.customKeyList = customKeyList;
    snapshot.support_NewFunction = isSupportedCustomKeySetting();
    const Text model = modelNumber();
    // Tests the start of the name, so "X04U-2" matches too. An unknown model gives false, and its
    // report rate is then not restored.
    snapshot.support_PollSelector = model && !model->starts_with(kNoReportRateModel);
    snapshot.mapSurface = mapSurface;
    snapshot.macroEnable = macroEnable;
    snapshot.colorIndicatorA = colorIndicatorA;
    snapshot.colorIndicatorB = colorIndicatorB;
    snapshot.ledIdleShiftTimeSec = ledIdleShiftTimeSec;
    snapshot.colorIdle = colorIdle;
    snapshot.reportDiscriptor = reportDiscriptor;
    if (isSupportNewFunction()) {
        for (int index = 0; index < 4; ++index) {
            MacroParam macro;
            // A slot enters the map only when both name and events were read. A failed one is left
            // out, and the backup still returns NoError.
            if (CMD_GetMacroName(index, macro.name) == AppError::NoError &&
                CMD_GetMacroArray(index, macro.macroArray) == AppError::NoError) {
                snapshot.macroParam.emplace(index, std::move(macro));
            }
        }
    }
    mouseSetting_FWBackUp = std::move(snapshot);
    return AppError::NoError;
}

AppError MouseEntry::SetMacro(int macroIndex, const MacroParam& macroParam) {
    if (hidIsOpened()) {
        if (const AppError named = CMD_SetMacroName(macroIndex, macroParam.name);
            named != AppError::NoError) {
            return named;
        }
    }
    return CMD_SetMacroArray(macroIndex, macroParam.macroArray);
}

// The commands carry no surface number, so on newer firmware the caller has to select the surface
// first; the index here only picks the snapshot's half.
AppError MouseEntry::restoreButtons(const MouseSetting_FwBackUp& snapshot, int surface) {
    const auto& functions = snapshot.buttonSettingList[static_cast<std::size_t>(surface)];
    // Buttons 1 and 2 are restored by the swap alone.
    AppError result = CMD_SetBtn12Setting(functions[0] == 1 ? 0 : 1);
    for (int button = 2; button < 6 && result == AppError::NoError; ++button) {
        result = CMD_SetBtnFuncSetting(button, functions[static_cast<std::size_t>(button)]);
    }
    // Asks for the current firmware, not the snapshot's flag. With a minor part below 10 no custom
    // key is sent.
    if (result != AppError::NoError || !isSupportedCustomKeySetting()) {
        return result;
    }
    for (const auto& key : snapshot.customKeyList[static_cast<std::size_t>(surface)]) {
        result = CMD_SetCustomKeysSetting(raw(key.code), key.modifier, key.keyCode);
        if (result != AppError::NoError) {
            return result;
        }
    }
    return result;
}

AppError MouseEntry::restoreMacros(const MouseSetting_FwBackUp& snapshot) {
    AppError result = AppError::NoError;
    // Each macro goes back to the slot it was read from; a slot whose macro
    // could not be read keeps what the mouse holds.
    for (const auto& [index, macro] : snapshot.macroParam) {
        result = SetMacro(index, macro);
    }
    return result;
}

AppError MouseEntry::mouseSetting_Restore() {
    if (!mouseSetting_FWBackUp) {
        return AppError::Error;
    }
    // A copy, because the registSetting() at the end replaces the member.
    const MouseSetting_FwBackUp snapshot = *mouseSetting_FWBackUp;
    const bool newer = isSupportNewFunction();
    AppError result = AppError::NoError;
    // Runs a step only while result is still NoError, so the first recorded error skips the later
    // steps and is returned.
    const auto then = [&result](auto&& command) {
        if (result == AppError::NoError) {
            result = command();
        }
    };
    if (newer) {
        // The loop leaves surface 1 selected, so the saved surface has to be chosen after it.
        for (int surface = 0; surface < 2; ++surface) {
            then([&] { return CMD_SetABSurface(surface); });
            then([&] { return restoreButtons(snapshot, surface); });
        }
        then([&] { return CMD_SetABSurface(raw(snapshot.mapSurface)); });
        then([&] { return CMD_SetMacroEnable(snapshot.macroEnable); });
        then([&] { return restoreMacros(snapshot); });
        // The result is not kept, so a failure here does not stop the lighting and DPI steps.
        if (result == AppError::NoError && snapshot.support_PollSelector) {
            CMD_SetPoolTime(raw(snapshot.reportDiscriptor));
        }
        then([&] {
            return CMD_SetLedSettingV130(raw(snapshot.color), raw(snapshot.luminance),
                                         raw(snapshot.indicatorEnable), raw(snapshot.LogoEnable),
                                         raw(snapshot.colorIndicatorA),
                                         raw(snapshot.colorIndicatorB),
                                         snapshot.ledIdleShiftTimeSec, raw(snapshot.colorIdle));
        });
    } else {
        // Older firmware gets surface 0 alone, with no surface, macro or report-rate command.
        then([&] { return restoreButtons(snapshot, 0); });
        then([&] {
            return CMD_SetLedSettingV120(raw(snapshot.color), raw(snapshot.luminance),
                                         raw(snapshot.indicatorEnable), raw(snapshot.LogoEnable));
        });
    }
    // The selected stage goes last, so the mouse ends on it.
    const int selected = std::min(raw(snapshot.dpiSelected), 3);
    const auto stage = [&](int k) {
        return CMD_SetSensorDpiSetting(k, snapshot.dpiSettingEnable[static_cast<std::size_t>(k)],
                                       snapshot.dpiSettingValue[static_cast<std::size_t>(k)]);
    };
    // With stage 1 selected the order is 0, 2, 3, 1. The results of the first three are not
    // recorded; the selected stage's result is.
    if (result == AppError::NoError) {
        for (int k = 0; k < 4; ++k) {
            if (k != selected) {
                stage(k);
            }
        }
    }
    then([&] { return stage(selected); });
    then([&] { return CMD_SetSensorLodSetting(raw(snapshot.liftOffDistance)); });
    // Has to follow the other writes, since it saves the settings in the mouse and then takes the
    // new snapshot.
    then([&] { return registSetting(); });
    return result;
}

}  // namespace kalvero::q2
