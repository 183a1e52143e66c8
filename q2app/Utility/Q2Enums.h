#pragma once

#include <cstdint>
#include <string_view>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/AppError.h"
#include "CommonSource/Utility/EnumTable.h"
#include "CommonSource/Utility/KeyboardEnums.h"
#include "CommonSource/Utility/MouseEnums.h"

// The older program's own vocabulary. Where an enumeration of the suite has
// exactly the same cases and raw values (LedBrightness, KeytopLock, LedColor,
// CustomKeyCode …) the older code uses that one; the enumerations below differ
// from their namesakes of the newer program in cases or raw values, so they
// live in kalvero::q2 with their own tables.

// Declares kalvero::q2::E and its table; used inside namespace kalvero.
#define KALVERO_Q2_ENUM(E, LIST)                                                              \
    namespace q2 {                                                                            \
    enum class E : std::int64_t { LIST(KALVERO_ENUM_CASE, E) };                               \
    }                                                                                         \
    template <>                                                                               \
    struct EnumTable<q2::E> {                                                                 \
        using Raw = std::int64_t;                                                             \
        static constexpr EnumEntry<q2::E, Raw> entries[] = {LIST(KALVERO_ENUM_ENTRY, q2::E)}; \
    };

namespace kalvero {

// The tables keep one line per group of cases.
// clang-format off

// The result of every device and file operation of the older code; its code is
// the case's position. Skipped: a command started while another command of the
// same device object waits for its reply on this thread (a timer firing inside
// that wait); nothing was sent and the caller has nothing to do this time.
#define KALVERO_Q2_APP_ERROR(KV_X, KV_E)                                                                  \
    KALVERO_APP_ERROR(KV_X, KV_E) KV_X(KV_E, Skipped)
KALVERO_Q2_ENUM(AppError, KALVERO_Q2_APP_ERROR)

#define KALVERO_Q2_FUNCTION_TAB(KV_X, KV_E)                                                    \
    KV_X(KV_E, None, 0) KV_X(KV_E, ApcSetting) KV_X(KV_E, LedSetting) KV_X(KV_E, GamingSetting) KV_X(KV_E, OtherSetting) \
    KV_X(KV_E, MButtonSetting) KV_X(KV_E, MLedSetting) KV_X(KV_E, MSensorSetting) KV_X(KV_E, MOtherSetting)
KALVERO_Q2_ENUM(FunctionTab, KALVERO_Q2_FUNCTION_TAB)

// Raw value = position - 1.
#define KALVERO_Q2_FUNCTION_ITEM(KV_X, KV_E)                                                            \
    KV_X(KV_E, Init, -1) KV_X(KV_E, None) KV_X(KV_E, Separate) KV_X(KV_E, Collective) KV_X(KV_E, UserSetting)                \
    KV_X(KV_E, RainbowWave) KV_X(KV_E, PressedKeyLighting) KV_X(KV_E, PressedKeyLightingWithBL)                  \
    KV_X(KV_E, ShootingStar) KV_X(KV_E, DemoMode) KV_X(KV_E, RamdomLighting) KV_X(KV_E, EffectX0x67) KV_X(KV_E, StopEffect)  \
    KV_X(KV_E, ToSaveTheDevice) KV_X(KV_E, ToInitialSetting) KV_X(KV_E, CapsLkCtrl) KV_X(KV_E, IndicatorLedSettings)   \
    KV_X(KV_E, FWUpdate) KV_X(KV_E, FolderSetting) KV_X(KV_E, AppendDevice) KV_X(KV_E, Help_DeviceManual)              \
    KV_X(KV_E, Help_DeviceFaq) KV_X(KV_E, Help_DeviceSupport) KV_X(KV_E, AppVersionInfo) KV_X(KV_E, ManualInfo)        \
    KV_X(KV_E, Button1) KV_X(KV_E, Button2) KV_X(KV_E, Button3) KV_X(KV_E, Button4) KV_X(KV_E, Button5)                  \
    KV_X(KV_E, Button6) KV_X(KV_E, SwapButton2) KV_X(KV_E, SwapButton1) KV_X(KV_E, FunctionSwitching) KV_X(KV_E, Multimedia) \
    KV_X(KV_E, RegistKey) KV_X(KV_E, LeftClick) KV_X(KV_E, RightClick) KV_X(KV_E, WheelClick) KV_X(KV_E, Forward) KV_X(KV_E, Back) \
    KV_X(KV_E, DPICycle) KV_X(KV_E, DPIUp) KV_X(KV_E, DPIDown) KV_X(KV_E, LEDColor) KV_X(KV_E, LEDLuminance)                 \
    KV_X(KV_E, DoubleClick) KV_X(KV_E, PlayOrPause) KV_X(KV_E, Stop) KV_X(KV_E, NextTrack) KV_X(KV_E, PreviousTrack)         \
    KV_X(KV_E, VolumeUp) KV_X(KV_E, VolumeDown) KV_X(KV_E, Mute) KV_X(KV_E, Copy) KV_X(KV_E, Cut) KV_X(KV_E, Paste) KV_X(KV_E, Undo)     \
    KV_X(KV_E, Redo) KV_X(KV_E, CloseWindow) KV_X(KV_E, NextApp) KV_X(KV_E, PrevApp) KV_X(KV_E, MoveBack) KV_X(KV_E, MoveForward)  \
    KV_X(KV_E, MoveForward2) KV_X(KV_E, ZenkakuHakaku) KV_X(KV_E, CustomKey) KV_X(KV_E, Macro) KV_X(KV_E, Macro1)            \
    KV_X(KV_E, Macro2) KV_X(KV_E, Macro3) KV_X(KV_E, Macro4) KV_X(KV_E, Rate1000Hz) KV_X(KV_E, Rate500Hz) KV_X(KV_E, Rate125Hz)
KALVERO_Q2_ENUM(FunctionItem, KALVERO_Q2_FUNCTION_ITEM)

// The level a key actuates at. The keyboard's own codes differ (High 0,
// Middle 1, Low 2); the keyboard commands translate.
#define KALVERO_Q2_APC_LEVEL(KV_X, KV_E) KV_X(KV_E, None, 0) KV_X(KV_E, Low) KV_X(KV_E, Middle) KV_X(KV_E, High)
KALVERO_Q2_ENUM(ApcLevel, KALVERO_Q2_APC_LEVEL)

// Raw values are the mouse's own codes for each function; the gaps belong to no case.
#define KALVERO_Q2_BUTTON_ASSIGN_CODE(KV_X, KV_E)                                                    \
    KALVERO_BUTTON_ASSIGN_CODE(KV_X, KV_E)                                                           \
    KV_X(KV_E, Macro_MacroEditer1, 0x41) KV_X(KV_E, Macro_MacroEditer2) KV_X(KV_E, Macro_MacroEditer3)              \
    KV_X(KV_E, Macro_MacroEditer4)
KALVERO_Q2_ENUM(ButtonAssignCode, KALVERO_Q2_BUTTON_ASSIGN_CODE)

#define KALVERO_Q2_CROP_MODE(KV_X, KV_E) KV_X(KV_E, None, 0) KV_X(KV_E, Area) KV_X(KV_E, AreaButton) KV_X(KV_E, PushButton)
KALVERO_Q2_ENUM(CropMode, KALVERO_Q2_CROP_MODE)

// Kept in memory only; the raw value is the case's position.
#define KALVERO_Q2_KEY_DRAW_FROM(KV_X, KV_E)                                                          \
    KV_X(KV_E, None, 0) KV_X(KV_E, UserSetting1) KV_X(KV_E, UserSetting2) KV_X(KV_E, UserSetting3)                   \
    KV_X(KV_E, ApcLevelSeparate) KV_X(KV_E, ApcLevelCollective) KV_X(KV_E, KeyLock) KV_X(KV_E, ParallelSpecify)      \
    KV_X(KV_E, SingleSpecify)
KALVERO_Q2_ENUM(KeyDrawFrom, KALVERO_Q2_KEY_DRAW_FROM)

// Which of the mouse's two button maps is active.
#define KALVERO_Q2_MOUSE_MAP_SURFACE(KV_X, KV_E) KV_X(KV_E, A_Surface, 0) KV_X(KV_E, B_Surface)
KALVERO_Q2_ENUM(MouseMapSurface, KALVERO_Q2_MOUSE_MAP_SURFACE)

// The keyboard switches a keyboard entry can read again one at a time.
#define KALVERO_Q2_DEVICE_PARAM_PART(KV_X, KV_E) KV_X(KV_E, KeyLockStatus, 0) KV_X(KV_E, KeyCodeChangeStatus)
KALVERO_Q2_ENUM(DeviceParamPart, KALVERO_Q2_DEVICE_PARAM_PART)

// clang-format on

namespace q2 {

// Cases the older code shares with the newer one.
using kalvero::AppKeyboardType;
using kalvero::AppLanguage;
using kalvero::AppTheme;
using kalvero::Button12Change;
using kalvero::ButtonNo;
using kalvero::ColorSelect;
using kalvero::CustomKeyCode;
using kalvero::CustomKeyModifier;
using kalvero::DeviceType;
using kalvero::DpiEnable;
using kalvero::DpiSettingNo;
using kalvero::DpiValue;
using kalvero::eLuminance;
using kalvero::Indicator;
using kalvero::KeyAnimation;
using kalvero::KeyCodeChange;
using kalvero::KeyLockFunction;
using kalvero::KeytopEntryDrawType;
using kalvero::KeytopEntryType;
using kalvero::KeytopLock;
using kalvero::LedBrightness;
using kalvero::LedColor;
using kalvero::LedInterval;
using kalvero::LoD;
using kalvero::Logo;
using kalvero::MProfileEntry;
using kalvero::ProfileEntry;
using kalvero::ReportDiscriptor;

// The number of luminance levels.
inline constexpr int eLuminance_count = 3;

// The colour a text names, compared letter for letter with "White" … "Water";
// every other text, "Off" among them, is Off.
LedColor ledColorFromString(std::string_view text);

// The same code as a result of the suite's shared classes.
AppError fromShared(kalvero::AppError error);
// The shared result for a q2 one; Skipped, which the shared callers do not
// know, is NoError to them: nothing was sent and nothing needs doing.
kalvero::AppError toShared(AppError error);

}  // namespace q2
}  // namespace kalvero
