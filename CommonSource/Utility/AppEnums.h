/*
 * Defines the program's shared enums from tables that name each case once: a table is a macro that
 * applies KV_X to its cases, and KALVERO_ENUM receives it with the name of the enum. An entry with
 * a third argument states its raw value, and one without continues from the case before it.
 * Inserting or reordering cases in a table that counts on this way shifts the values after that
 * point, so a new case belongs at the end wherever raw values are kept. AppTheme has text as its
 * raw value and therefore a table written by hand.
 */
#pragma once

#include <string_view>

#include "CommonSource/Utility/EnumTable.h"

namespace kalvero {

// The tables keep one line per group of cases.
// clang-format off

#define KALVERO_DEVICE_TYPE(KV_X, KV_E) KV_X(KV_E, Unknown, -1) KV_X(KV_E, Keyboard, 0) KV_X(KV_E, Mouse, 1)
// Unknown is -1 because 0 is a real case here: a value-initialised DeviceType reads as Keyboard,
// so a variable without a device has to be set to Unknown explicitly. ApplicationType below uses
// -1 as well, but its real cases start at 1 and 0 is none of them. In the tables that put None at
// 0, a value-initialised variable already means none.
KALVERO_ENUM(DeviceType, KALVERO_DEVICE_TYPE)

#define KALVERO_APPLICATION_TYPE(KV_X, KV_E) KV_X(KV_E, Unknown, -1) KV_X(KV_E, RERIREZ, 1) KV_X(KV_E, Q2, 2) KV_X(KV_E, Q3, 3)
KALVERO_ENUM(ApplicationType, KALVERO_APPLICATION_TYPE)

// The raw values follow the persisted tab numbers, not the case order.
#define KALVERO_FUNCTION_TAB(KV_X, KV_E)                                                    \
    KV_X(KV_E, None, 0) KV_X(KV_E, ApcSetting, 1) KV_X(KV_E, LedSetting, 2) KV_X(KV_E, GamingSetting, 3)      \
    KV_X(KV_E, OtherSetting, 4) KV_X(KV_E, MyKalvero, 9) KV_X(KV_E, KeyMapping, 10)                     \
    KV_X(KV_E, MButtonSetting, 5) KV_X(KV_E, MLedSetting, 6) KV_X(KV_E, MSensorSetting, 7)              \
    KV_X(KV_E, MOtherSetting, 8)
KALVERO_ENUM(FunctionTab, KALVERO_FUNCTION_TAB)

// Raw value = position - 1.
#define KALVERO_FUNCTION_ITEM(KV_X, KV_E)                                                            \
    KV_X(KV_E, Init, -1) KV_X(KV_E, None) KV_X(KV_E, Separate) KV_X(KV_E, Collective) KV_X(KV_E, UserSetting)                \
    KV_X(KV_E, RainbowWave) KV_X(KV_E, PressedKeyLighting) KV_X(KV_E, PressedKeyLightingWithBL)                  \
    KV_X(KV_E, ShootingStar) KV_X(KV_E, DemoMode) KV_X(KV_E, RamdomLighting) KV_X(KV_E, EffectX0x67) KV_X(KV_E, StopEffect)  \
    KV_X(KV_E, ToSaveTheDevice) KV_X(KV_E, ToInitialSetting) KV_X(KV_E, CapsLkCtrl) KV_X(KV_E, IndicatorLedSettings)   \
    KV_X(KV_E, FWUpdate) KV_X(KV_E, FolderSetting) KV_X(KV_E, AppendDevice) KV_X(KV_E, Help_DeviceManual)              \
    KV_X(KV_E, Help_DeviceFaq) KV_X(KV_E, Help_DeviceSupport) KV_X(KV_E, AppVersionInfo) KV_X(KV_E, ManualInfo)        \
    KV_X(KV_E, MainProfileManager) KV_X(KV_E, MainAccessorySettings) KV_X(KV_E, MainResetSettings)               \
    KV_X(KV_E, MainOpenSupprotPage) KV_X(KV_E, MainAccessorySubKeySpacer) KV_X(KV_E, MainAccessorySubMacKeymap)  \
    KV_X(KV_E, MainAccessorySubPrint) KV_X(KV_E, Separate1) KV_X(KV_E, Separate2) KV_X(KV_E, Separate3)                \
    KV_X(KV_E, Separate4) KV_X(KV_E, Button1) KV_X(KV_E, Button2) KV_X(KV_E, Button3) KV_X(KV_E, Button4) KV_X(KV_E, Button5)      \
    KV_X(KV_E, Button6) KV_X(KV_E, SwapButton2) KV_X(KV_E, SwapButton1) KV_X(KV_E, FunctionSwitching) KV_X(KV_E, Multimedia) \
    KV_X(KV_E, RegistKey) KV_X(KV_E, LeftClick) KV_X(KV_E, RightClick) KV_X(KV_E, WheelClick) KV_X(KV_E, Forward) KV_X(KV_E, Back) \
    KV_X(KV_E, DPICycle) KV_X(KV_E, DPIUp) KV_X(KV_E, DPIDown) KV_X(KV_E, LEDColor) KV_X(KV_E, LEDLuminance)                 \
    KV_X(KV_E, DoubleClick) KV_X(KV_E, PlayOrPause) KV_X(KV_E, Stop) KV_X(KV_E, NextTrack) KV_X(KV_E, PreviousTrack)         \
    KV_X(KV_E, VolumeUp) KV_X(KV_E, VolumeDown) KV_X(KV_E, Mute) KV_X(KV_E, Copy) KV_X(KV_E, Cut) KV_X(KV_E, Paste) KV_X(KV_E, Undo)     \
    KV_X(KV_E, Redo) KV_X(KV_E, CloseWindow) KV_X(KV_E, NextApp) KV_X(KV_E, PrevApp) KV_X(KV_E, MoveBack) KV_X(KV_E, MoveForward)  \
    KV_X(KV_E, MoveForward2) KV_X(KV_E, ZenkakuHakaku) KV_X(KV_E, CustomKey)
KALVERO_ENUM(FunctionItem, KALVERO_FUNCTION_ITEM)

#define KALVERO_KEY_DRAW_FROM(KV_X, KV_E)                                                          \
    KV_X(KV_E, None, 0) KV_X(KV_E, UserSetting1) KV_X(KV_E, UserSetting2) KV_X(KV_E, UserSetting3)                   \
    KV_X(KV_E, ApcLevelSeparate) KV_X(KV_E, ApcLevelCollective) KV_X(KV_E, KeyLock) KV_X(KV_E, ParallelSpecify)      \
    KV_X(KV_E, SingleSpecify) KV_X(KV_E, MyKalvero) KV_X(KV_E, ApcLevelSeparate1) KV_X(KV_E, ApcLevelSeparate2)      \
    KV_X(KV_E, ApcLevelSeparate3) KV_X(KV_E, ApcLevelSeparate4) KV_X(KV_E, KeyMapping)
KALVERO_ENUM(KeyDrawFrom, KALVERO_KEY_DRAW_FROM)

#define KALVERO_CROP_MODE(KV_X, KV_E) \
    KV_X(KV_E, None, 0) KV_X(KV_E, Area) KV_X(KV_E, AreaButton) KV_X(KV_E, PushButton) KV_X(KV_E, MeterTarget)
KALVERO_ENUM(CropMode, KALVERO_CROP_MODE)

#define KALVERO_KEY_ANIMATION(KV_X, KV_E) \
    KV_X(KV_E, None, 0) KV_X(KV_E, RainbowWave) KV_X(KV_E, ShootingStar) KV_X(KV_E, Random) KV_X(KV_E, KeyPsuh)
KALVERO_ENUM(KeyAnimation, KALVERO_KEY_ANIMATION)

#define KALVERO_PROFILE_ENTRY(KV_X, KV_E) \
    KV_X(KV_E, None, 0) KV_X(KV_E, Apc) KV_X(KV_E, UserSetting1) KV_X(KV_E, UserSetting2) KV_X(KV_E, UserSetting3) KV_X(KV_E, KeyLock)
KALVERO_ENUM(ProfileEntry, KALVERO_PROFILE_ENTRY)

// One bit per group of settings; only single bits convert back to a case.
#define KALVERO_KEY_RESET_SELECT(KV_X, KV_E)                                                      \
    KV_X(KV_E, None, 0) KV_X(KV_E, KeyboardName, 1) KV_X(KV_E, ApcMode, 2) KV_X(KV_E, ApcCollective1, 4)            \
    KV_X(KV_E, ApcCollective2, 8) KV_X(KV_E, KeymapSurfaceSelect, 16) KV_X(KV_E, KeymapSurfaceA, 32)          \
    KV_X(KV_E, KeymapSurfaceB, 64) KV_X(KV_E, LEDSettings, 128) KV_X(KV_E, EcoMode, 256)
KALVERO_ENUM(KeyResetSelect, KALVERO_KEY_RESET_SELECT)

#define KALVERO_APP_KEYBOARD_TYPE(KV_X, KV_E)                                                      \
    KV_X(KV_E, None, 0) KV_X(KV_E, KALVERO_RGB_US108) KV_X(KV_E, KALVERO_RGB_JP112) KV_X(KV_E, KALVERO_RGB_US87)     \
    KV_X(KV_E, KALVERO_RGB_JP91) KV_X(KV_E, KALVERO_JP108) KV_X(KV_E, KALVERO_JP112) KV_X(KV_E, KALVERO_Q2_MAC_JP114) \
    KV_X(KV_E, KALVERO_Q2_MAC_JP91) KV_X(KV_E, KALVERO_Q2_MAC_US109) KV_X(KV_E, KALVERO_Q2_MAC_US87)
KALVERO_ENUM(AppKeyboardType, KALVERO_APP_KEYBOARD_TYPE)

#define KALVERO_APP_LANGUAGE(KV_X, KV_E) KV_X(KV_E, English, 0) KV_X(KV_E, Japanese)
KALVERO_ENUM(AppLanguage, KALVERO_APP_LANGUAGE)

#define KALVERO_KEY_REFRESH_TIMIG(KV_X, KV_E) KV_X(KV_E, Forground, 0) KV_X(KV_E, Always)
KALVERO_ENUM(KeyRefreshTimig, KALVERO_KEY_REFRESH_TIMIG)

#define KALVERO_WAPLL_PAPER_TYPE(KV_X, KV_E) KV_X(KV_E, PanelColor, 0) KV_X(KV_E, UserColor)
KALVERO_ENUM(WapllPaperType, KALVERO_WAPLL_PAPER_TYPE)

// The theme's raw value is its text, compared case-sensitively.
enum class AppTheme { Light, Dark };
// Specialises the template by hand because an enumerator can hold only an integer, not text. A
// cast of AppTheme to int still compiles and gives 0 for Light and 1 for Dark, which is not the
// raw value declared here. The specialisation has to stay ahead of the first use of
// EnumTable<AppTheme>, since C++ does not allow one after the template has been instantiated for
// that type.
template <>
struct EnumTable<AppTheme> {
    using Raw = std::string_view;
    // A new theme needs an entry here as well as a case in the enum, as neither is derived from
    // the other. Both texts of an entry are the same, so a renamed theme changes in two places,
    // and the raw text must then still match values stored under the old one. "light" matches
    // neither entry. The views point at string literals, which last as long as the program, so a
    // copied Raw stays valid.
    static constexpr EnumEntry<AppTheme, Raw> entries[] = {{AppTheme::Light, "Light", "Light"},
                                                           {AppTheme::Dark, "Dark", "Dark"}};
};

// clang-format on

}  // namespace kalvero
