/*
 * Moves mouse settings between a MouseEntry and a UserMProfileFile in both directions. On saving,
 * the entry's fields are copied, the macros are fetched from the mouse by command, and
 * UserProfileArchive stores the result. On applying, an older profile is filled in first, the
 * chosen values are range-checked, and then the parts run in a fixed order, updating the entry and
 * sending commands. Most parts send through reported(), which pauses after a success and reports a
 * failure; surface and macro commands bypass it. A button's list position links the profile, the
 * entry's function arrays and, shifted by two, the custom keys.
 */
#include "q2app/XML/UserMProfile.h"

#include <array>
#include <optional>

#include "q2app/Device/MouseEntry.h"
#include "q2app/XML/DeviceErrorReport.h"
#include "q2app/XML/ProfileChoice.h"
#include "q2app/XML/UserProfileArchive.h"

namespace kalvero::q2 {
namespace {

// Bounds the slots read when a profile is taken; sendMacros stops at the same number when it
// writes them back.
constexpr int kMacroSlots = 4;

// The surface is an index into the entry's function arrays, 0 for A and 1 for B, the same mapping
// applyButtonSurface uses.
std::vector<UserMProfileFile::ButtonSetting> buttonsOf(const MouseEntry& mouse, int surface) {
    std::vector<UserMProfileFile::ButtonSetting> list;
    const auto& functions = mouse.buttonSettingList[static_cast<std::size_t>(surface)];
    for (std::size_t i = 0; i < functions.size(); ++i) {
        UserMProfileFile::ButtonSetting button;
        // The function array sets the length of the list. A position without a button definition
        // keeps an empty name and ButtonNo::None, which sends no command when the profile is
        // applied.
        if (i < mouse.buttonList.size()) {
            button.name = mouse.buttonList[i].name;
            button.code = mouse.buttonList[i].code;
        }
        // A function the mouse reports but this program does not know is kept as none.
        button.data = fromRaw<ButtonAssignCode>(static_cast<RawOf<ButtonAssignCode>>(functions[i]))
                          .value_or(ButtonAssignCode::None);
        list.push_back(std::move(button));
    }
    return list;
}

// The list position is the slot the macro goes back to, so a slot that could
// not be read before a readable one keeps its place as an entry without
// words; unread slots after the last readable one are left out.
std::vector<UserMProfileFile::MacroParam> macrosOf(MouseEntry& mouse) {
    std::array<std::optional<UserMProfileFile::MacroParam>, kMacroSlots> slots;
    for (int slot = 0; slot < kMacroSlots; ++slot) {
        UserMProfileFile::MacroParam macro;
        // A slot counts as read only when both its name and its words arrive; after a failed name
        // the words are not requested.
        if (mouse.CMD_GetMacroName(slot, macro.name) == AppError::NoError &&
            mouse.CMD_GetMacroArray(slot, macro.macroArray) == AppError::NoError) {
            slots[static_cast<std::size_t>(slot)] = std::move(macro);
        }
    }
    std::vector<UserMProfileFile::MacroParam> list;
    std::size_t kept = 0;
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        if (slots[slot]) {
            // Ends up one past the last readable slot. With slots 0 and 2 readable it is 3, so the
            // list becomes macro 0, an empty entry, macro 2, and macro 2 still returns to slot 2.
            kept = slot + 1;
        }
    }
    for (std::size_t slot = 0; slot < kept; ++slot) {
        list.push_back(slots[slot].value_or(UserMProfileFile::MacroParam{}));
    }
    return list;
}

}  // namespace

// Needs a mouse that answers, because macrosOf sends commands; the other values come from the
// entry as it stands. Name and comment stay empty here and are filled in by Write.
UserMProfileFile UserMProfile::takeProfile(MouseEntry& mouse) {
    UserMProfileFile profile;
    profile.type = "User Profile(Mouse)";
    profile.buttonList = buttonsOf(mouse, 0);
    profile.buttonListB = buttonsOf(mouse, 1);
    profile.indicatorEnable = static_cast<std::int8_t>(rawValue(mouse.indicatorEnable));
    profile.logoEnable = static_cast<std::int8_t>(rawValue(mouse.logoEnable));
    profile.color = mouse.color;
    profile.luminance = mouse.luminace;
    for (std::size_t i = 0; i < mouse.dpiSettingEnable.size(); ++i) {
        UserMProfileFile::DpiSetting stage;
        // The array index doubles as the raw stage number, and applyDpi relies on the same match
        // when it looks up the selected stage by its raw value.
        stage.setting = fromRaw<DpiSettingNo>(static_cast<RawOf<DpiSettingNo>>(i))
                            .value_or(DpiSettingNo::Setting1);
        stage.enable = mouse.dpiSettingEnable[i];
        stage.value = mouse.dpiSettingValue[i];
        profile.dpiSettings.push_back(stage);
    }
    profile.dpiSelected = mouse.dpiSelected;
    profile.liftOffDistance = mouse.liftOffDistance;
    profile.customKeyList.assign(mouse.customKeyList[0].begin(), mouse.customKeyList[0].end());
    profile.customKeyListB.assign(mouse.customKeyList[1].begin(), mouse.customKeyList[1].end());
    profile.support_NewFunction = mouse.isSupportNewFunction();
    profile.mapSurface = mouse.mapSurface;
    profile.macroEnable = mouse.macroEnable;
    profile.colorIndicatorA = mouse.colorIndicatorA;
    profile.colorIndicatorB = mouse.colorIndicatorB;
    profile.ledIdleShiftTimeSec = mouse.ledIdleShiftTimeSec;
    profile.colorIdle = mouse.colorIdle;
    profile.macroParam = macrosOf(mouse);
    return profile;
}

AppError UserMProfile::Write(const std::string& filePath, const std::string& mouseType,
                             MouseEntry& mouse, const std::string& fileComment) {
    UserMProfileFile profile = takeProfile(mouse);
    profile.name = UserProfileArchive::profileName(filePath);
    profile.comment = fileComment;
    return UserProfileArchive::store(filePath, mouseType, profile);
}

AppError UserMProfile::Read(const std::string& filePath, const std::string& mouseType,
                            UserMProfileFile& profile) {
    return UserProfileArchive::load(filePath, mouseType, profile);
}

bool UserMProfile::contains(const std::string& filePath, const std::string& mouseType) {
    return UserProfileArchive::contains(filePath, mouseType);
}

}  // namespace kalvero::q2

namespace kalvero::q2 {
namespace {

// Takes a 64-bit value so that fields of different widths can be tested without being narrowed
// first. Negative numbers fail as well: -1 is rejected, not sent as 255.
bool isByte(std::int64_t value) {
    return value >= 0 && value <= 0xFF;
}

// Whether every value of the chosen parts fits the byte its command carries.
bool fitsCommands(const UserMProfileFile& p, const std::map<MProfileEntry, bool>& choice) {
    // Parts that were not chosen are not checked, so an idle time of 300 blocks the apply only
    // when LED is among the choices.
    if (ProfileChoice::chosen(choice, MProfileEntry::LED) &&
        (!isByte(p.indicatorEnable) || !isByte(p.logoEnable) || !isByte(p.ledIdleShiftTimeSec))) {
        return false;
    }
    if (ProfileChoice::chosen(choice, MProfileEntry::SensorDPI)) {
        for (const UserMProfileFile::DpiSetting& stage : p.dpiSettings) {
            if (!isByte(stage.value)) {
                return false;
            }
        }
    }
    return true;
}

// An older profile holds one surface and no newer LED settings.
void complete(UserMProfileFile& p, const MouseEntry& mouse) {
    // Surface B gets a copy of surface A, and the single colour stands in for the three newer
    // ones, so later steps find every field filled. This changes the caller's profile.
    if (!p.support_NewFunction) {
        p.mapSurface = MouseMapSurface::A_Surface;
        p.macroEnable = true;
        p.buttonListB = p.buttonList;
        p.customKeyListB = p.customKeyList;
        p.colorIndicatorA = p.colorIndicatorB = p.colorIdle = p.color;
        p.ledIdleShiftTimeSec = 30;
    }
    // A mouse without the newer functions has one colour, so even a newer profile gives up its
    // separate indicator and idle colours here. After the block above this is a harmless repeat.
    if (!mouse.isSupportNewFunction()) {
        p.colorIndicatorA = p.colorIndicatorB = p.colorIdle = p.color;
    }
}

// A failing command is reported; a successful one is followed by the pause.
AppError reported(MouseEntry& mouse, AppError result) {
    if (result != AppError::NoError) {
        DeviceErrorReport::report();
    } else {
        mouse.hidWait();
    }
    return result;
}

// Widens the code to int so that it compares directly with the function numbers read from the
// entry.
int raw(ButtonAssignCode code) {
    return static_cast<int>(rawValue(code));
}

// The function to send for a button: what the mouse cannot do falls back to
// the button's default.
int sentFunction(const MouseEntry& mouse, ButtonNo button, int function) {
    // Double click is grouped with the custom key, so both need custom-key support, while the four
    // edited macros need the newer functions. The range test depends on those four codes being
    // consecutive.
    const bool customKeyFunction = function == raw(ButtonAssignCode::Func_DoubleClick) ||
                                   function == raw(ButtonAssignCode::Macro_CustomKey);
    const bool macroFunction = function >= raw(ButtonAssignCode::Macro_MacroEditer1) &&
                               function <= raw(ButtonAssignCode::Macro_MacroEditer4);
    if ((customKeyFunction && !mouse.isSupportedCustomKeySetting()) ||
        (macroFunction && !mouse.isSupportNewFunction())) {
        static constexpr ButtonAssignCode kDefaults[] = {
            ButtonAssignCode::Func_WClick, ButtonAssignCode::Func_Next, ButtonAssignCode::Func_Back,
            ButtonAssignCode::Func_DpiUpCycle};
        // The index is the button's distance from Button3 in raw values: Button3 gives 0 and
        // Func_WClick, the next raw value gives 1 and Func_Next. The table order is therefore tied
        // to the order of ButtonNo.
        return raw(kDefaults[rawValue(button) - rawValue(ButtonNo::Button3)]);
    }
    return function;
}

// The incoming result is returned as it came when no macro is sent. Otherwise each slot overwrites
// it, so a failure in slot 0 is replaced by a success in slot 1.
AppError sendMacros(MouseEntry& mouse, const UserMProfileFile& p, AppError result) {
    for (std::size_t slot = 0; slot < p.macroParam.size() && slot < 4; ++slot) {
        const UserMProfileFile::MacroParam& macro = p.macroParam[slot];
        if (macro.macroArray.empty()) {
            continue;  // a slot that could not be read when saved
        }
        const int index = static_cast<int>(slot);
        result = mouse.CMD_SetMacroName(index, macro.name);
        // A slot whose name was refused gets no words, but the loop still goes on to the next
        // slot.
        if (result == AppError::NoError) {
            result = mouse.CMD_SetMacroArray(index, macro.macroArray);
        }
    }
    return result;
}

// One surface; `stop` when its routine failed. The routine has reported a
// failing button command; a failing surface command it returned is reported here.
AppError applySurface(MouseEntry& mouse, const UserMProfileFile& p, MouseMapSurface surface,
                      bool& stop) {
    // Tells the two kinds of failure apart, so that one failed command does not reach the main
    // window twice.
    bool reportedFailure = false;
    const AppError result = UserMProfile::applyButtonSurface(mouse, p, surface, reportedFailure);
    stop = result != AppError::NoError;
    if (stop && !reportedFailure) {
        DeviceErrorReport::report();
    }
    return result;
}

// Buttons of both surfaces, the active surface, the macro switch and the
// macros. The macro commands neither stop nor are reported; the last one's
// result is the part's result.
AppError applyButtons(MouseEntry& mouse, const UserMProfileFile& p, bool& stop) {
    AppError result = applySurface(mouse, p, MouseMapSurface::A_Surface, stop);
    // Surface B needs both sides: a profile that holds it and a mouse that has it. In all other
    // cases the part ends after surface A, without the surface choice, the macro switch or the
    // macros.
    if (stop || !p.support_NewFunction || !mouse.isSupportNewFunction()) {
        return result;
    }
    result = applySurface(mouse, p, MouseMapSurface::B_Surface, stop);
    if (stop) {
        return result;
    }
    // Each applySurface call above switched the mouse and the entry to the surface it was writing,
    // so the profile's own choice must be set after both.
    mouse.mapSurface = p.mapSurface;
    // The macro switch is sent, and mirrored in the entry, only if the surface change was
    // accepted. The macros themselves follow either way.
    if (mouse.CMD_SetABSurface(static_cast<int>(rawValue(p.mapSurface))) == AppError::NoError) {
        mouse.macroEnable = p.macroEnable;
        mouse.CMD_SetMacroEnable(p.macroEnable);
    }
    return sendMacros(mouse, p, result);
}

// The entry takes the new values before the command goes out, so it holds them even if the command
// fails.
AppError applyLed(MouseEntry& mouse, const UserMProfileFile& p) {
    mouse.indicatorEnable = fromRaw<Indicator>(p.indicatorEnable).value_or(Indicator::Disable);
    mouse.logoEnable = fromRaw<Logo>(p.logoEnable).value_or(Logo::Disable);
    mouse.color = p.color;
    mouse.luminace = p.luminance;
    mouse.colorIndicatorA = p.colorIndicatorA;
    mouse.colorIndicatorB = p.colorIndicatorB;
    mouse.ledIdleShiftTimeSec = p.ledIdleShiftTimeSec;
    mouse.colorIdle = p.colorIdle;
    const int color = static_cast<int>(rawValue(p.color));
    const int luminance = static_cast<int>(rawValue(p.luminance));
    // The longer command also carries the indicator colours, the idle time and the idle colour; a
    // mouse without the newer functions gets the four values common to both.
    const AppError result =
        mouse.isSupportNewFunction()
            ? mouse.CMD_SetLedSettingV130(color, luminance, p.indicatorEnable, p.logoEnable,
                                          static_cast<int>(rawValue(p.colorIndicatorA)),
                                          static_cast<int>(rawValue(p.colorIndicatorB)),
                                          p.ledIdleShiftTimeSec,
                                          static_cast<int>(rawValue(p.colorIdle)))
            : mouse.CMD_SetLedSettingV120(color, luminance, p.indicatorEnable, p.logoEnable);
    return reported(mouse, result);
}

AppError sendStage(MouseEntry& mouse, const UserMProfileFile::DpiSetting& stage,
                   DpiSettingNo number) {
    return reported(mouse, mouse.CMD_SetSensorDpiSetting(static_cast<int>(rawValue(number)),
                                                         stage.enable, stage.value));
}

AppError applyDpi(MouseEntry& mouse, const UserMProfileFile& p) {
    mouse.dpiSelected = p.dpiSelected;
    // Ends at the shorter of the profile's list and the entry's array. The entry is filled by list
    // position, while the command uses the stage number stored in the profile.
    for (std::size_t i = 0; i < p.dpiSettings.size() && i < mouse.dpiSettingEnable.size(); ++i) {
        const UserMProfileFile::DpiSetting& stage = p.dpiSettings[i];
        mouse.dpiSettingEnable[i] = stage.enable;
        mouse.dpiSettingValue[i] = stage.value;
        if (const AppError result = sendStage(mouse, stage, stage.setting);
            result != AppError::NoError) {
            return result;
        }
    }
    // The active stage goes last, so that the mouse ends on it.
    const auto active = static_cast<std::size_t>(rawValue(p.dpiSelected));
    // With a selected raw value of 2, dpiSettings[2] is sent a second time after the loop. A
    // selection beyond the list sends nothing more and counts as success.
    if (active < p.dpiSettings.size()) {
        return sendStage(mouse, p.dpiSettings[active], p.dpiSelected);
    }
    return AppError::NoError;
}

AppError applyLiftOff(MouseEntry& mouse, const UserMProfileFile& p) {
    mouse.liftOffDistance = p.liftOffDistance;
    return reported(mouse,
                    mouse.CMD_SetSensorLodSetting(static_cast<int>(rawValue(p.liftOffDistance))));
}

}  // namespace

// Completion runs before the test for an empty choice, so the caller's profile is filled in even
// when nothing is sent. It also has to precede the range check, which then sees the values that
// will really go out.
AppError UserMProfile::Apply(MouseEntry& mouse, UserMProfileFile& profile,
                             const std::map<MProfileEntry, bool>& enableFunction) {
    complete(profile, mouse);
    if (enableFunction.empty()) {
        return AppError::NoError;
    }
    if (!fitsCommands(profile, enableFunction)) {
        return AppError::BadParam;
    }
    AppError result = AppError::NoError;
    if (ProfileChoice::chosen(enableFunction, MProfileEntry::Button)) {
        bool stop = false;
        result = applyButtons(mouse, profile, stop);
        // Only a failed surface routine stops here. A failed macro leaves stop false, so the later
        // parts still run, and the first of them replaces the macro's result.
        if (stop) {
            return result;
        }
    }
    using Part = AppError (*)(MouseEntry&, const UserMProfileFile&);
    // The array order is the sending order, and the loop below leaves at the first failure.
    const std::pair<MProfileEntry, Part> parts[] = {{MProfileEntry::LED, applyLed},
                                                    {MProfileEntry::SensorDPI, applyDpi},
                                                    {MProfileEntry::SensorLoD, applyLiftOff}};
    for (const auto& [entry, apply] : parts) {
        if (ProfileChoice::chosen(enableFunction, entry)) {
            result = apply(mouse, profile);
            if (result != AppError::NoError) {
                return result;
            }
        }
    }
    return result;
}

// For callers that need only the result; whether a failure was already reported is not passed on.
AppError UserMProfile::applyButtonFunc(MouseEntry& mouse, const UserMProfileFile& profile,
                                       MouseMapSurface surface) {
    bool reportedFailure = false;
    return applyButtonSurface(mouse, profile, surface, reportedFailure);
}

AppError UserMProfile::applyButtonSurface(MouseEntry& mouse, const UserMProfileFile& profile,
                                          MouseMapSurface surface, bool& reportedFailure) {
    const bool onA = surface == MouseMapSurface::A_Surface;
    const auto& buttons = onA ? profile.buttonList : profile.buttonListB;
    const auto& customKeys = onA ? profile.customKeyList : profile.customKeyListB;
    auto& functions = mouse.buttonSettingList[onA ? 0 : 1];
    AppError result = AppError::NoError;
    if (mouse.isSupportNewFunction()) {
        mouse.mapSurface = surface;
        // Button commands must follow this one, since the mouse is switched to the surface being
        // written. Its result is returned only when no button command comes after it, because
        // sent() overwrites result.
        result = mouse.CMD_SetABSurface(static_cast<int>(rawValue(surface)));
    }
    const auto known = [&](ButtonNo code) {
        for (const MButtonEntry& button : mouse.buttonList) {
            if (button.code == code) {
                return true;
            }
        }
        return false;
    };
    // All functions are mirrored before the first button command. A button this mouse does not
    // define leaves its entry alone, and the sending loop below then uses the value already there.
    for (std::size_t j = 0; j < buttons.size() && j < functions.size(); ++j) {
        if (known(buttons[j].code)) {
            functions[j] = static_cast<std::uint8_t>(rawValue(buttons[j].data));
        }
    }
    // A button command: reported and then the end of the surface when it fails.
    const auto sent = [&](AppError commandResult) {
        result = reported(mouse, commandResult);
        reportedFailure = result != AppError::NoError;
        return !reportedFailure;
    };
    for (std::size_t p = 0; p < buttons.size() && p < functions.size(); ++p) {
        const ButtonNo code = buttons[p].code;
        if (code == ButtonNo::Button1) {
            // Button1 carries the left/right order as a swap flag: Func_LClick gives 0, any other
            // function gives 1. Button2 has no command of its own.
            const int swap = buttons[p].data == ButtonAssignCode::Func_LClick ? 0 : 1;
            if (!sent(mouse.CMD_SetBtn12Setting(swap))) {
                return result;
            }
        } else if (code != ButtonNo::Button2 && code != ButtonNo::None) {
            const int number = static_cast<int>(rawValue(code));
            // The fallback changes only what is sent; the entry keeps the function the profile
            // asked for.
            const int function = sentFunction(mouse, code, functions[p]);
            if (!sent(mouse.CMD_SetBtnFuncSetting(number, function))) {
                return result;
            }
            // The custom-key list holds one entry per button from the third on.
            if (function == raw(ButtonAssignCode::Macro_CustomKey) && p >= 2 &&
                p - 2 < customKeys.size()) {
                // Position 4 uses customKeys[2], for example. The key follows its function command
                // and is left out when sentFunction chose a default instead.
                const UserMProfileFile::CustomKeyEntry& key = customKeys[p - 2];
                if (!sent(mouse.CMD_SetCustomKeysSetting(number, key.modifier, key.keyCode))) {
                    return result;
                }
            }
        }
    }
    return result;
}

}  // namespace kalvero::q2
