/*
 * Builds the mouse's enumerations from table macros: each table hands its cases to KV_X, and
 * KALVERO_ENUM turns the table into the named type. A case without a number takes the one after
 * its predecessor, so F1 at 58 leads up to F12 at 69, just below PrintScreen at 70. Inserting or
 * reordering such a case therefore shifts those behind it until the next explicit number. The raw
 * values are data shared with the device or with HID, so a shifted case would select another
 * function. In the Enable/Disable tables Enable is 0, so a raw value must not be read as a
 * boolean.
 */
#pragma once

#include "CommonSource/Utility/EnumTable.h"

namespace kalvero {

// The tables keep one line per group of cases.
// clang-format off

#define KALVERO_BUTTON_NO(KV_X, KV_E)                                                             \
    KV_X(KV_E, None, -1) KV_X(KV_E, Button1, 0) KV_X(KV_E, Button2) KV_X(KV_E, Button3) KV_X(KV_E, Button4) KV_X(KV_E, Button5) \
    KV_X(KV_E, Button6)
// None lies below the zero-based buttons: Button1 is 0 and Button6 is 5, so a value can serve as
// an index only once None has been ruled out. Further down, the assign codes run in blocks that
// restart at 0x01, 0x11, 0x21 and 0x31, and a case added at the end of a block must stay below the
// next start. The two DPI values fit dpi / 100 - 1, as 12000 gives 119. Modifier values are single
// bits that combine by OR: LeftCtrl with LeftShift is 1 | 2 = 3, and each right-hand key is its
// left-hand one shifted by four bits.
KALVERO_ENUM(ButtonNo, KALVERO_BUTTON_NO)

#define KALVERO_BUTTON12_CHANGE(KV_X, KV_E) KV_X(KV_E, NotChange, 0) KV_X(KV_E, Changed, 1)
KALVERO_ENUM(Button12Change, KALVERO_BUTTON12_CHANGE)

// Raw values are the mouse's own codes for each function.
#define KALVERO_BUTTON_ASSIGN_CODE(KV_X, KV_E)                                                       \
    KV_X(KV_E, None, 0x00) KV_X(KV_E, Func_LClick, 0x01) KV_X(KV_E, Func_RClick) KV_X(KV_E, Func_WClick)               \
    KV_X(KV_E, Func_Next) KV_X(KV_E, Func_Back) KV_X(KV_E, Func_DpiUpCycle) KV_X(KV_E, Func_DpiUp) KV_X(KV_E, Func_DpiDown)  \
    KV_X(KV_E, Func_LedColorChg) KV_X(KV_E, Func_LedLiminChg) KV_X(KV_E, Func_DoubleClick)                       \
    KV_X(KV_E, Muli_PlayPause, 0x11) KV_X(KV_E, Muli_Stop) KV_X(KV_E, Muli_NextTrack) KV_X(KV_E, Muli_PrevTrack)       \
    KV_X(KV_E, Muli_VolumeUp) KV_X(KV_E, Muli_VolumeDown) KV_X(KV_E, Muli_Mute)                                  \
    KV_X(KV_E, Macro_Copy, 0x21) KV_X(KV_E, Macro_Cut) KV_X(KV_E, Macro_Paste) KV_X(KV_E, Macro_Undo) KV_X(KV_E, Macro_Redo) \
    KV_X(KV_E, Macro_CloseWindow) KV_X(KV_E, Macro_BrowseNextTab) KV_X(KV_E, Macro_BrowsePrevTab)                \
    KV_X(KV_E, Macro_ZoomDefault) KV_X(KV_E, Macro_ShowDesktop) KV_X(KV_E, Macro_EnJpSwitch)                     \
    KV_X(KV_E, Macro_CustomKey)                                                                      \
    KV_X(KV_E, Macro_MacCopy, 0x31) KV_X(KV_E, Macro_MacCut) KV_X(KV_E, Macro_MacPaste) KV_X(KV_E, Macro_MacUndo)      \
    KV_X(KV_E, Macro_MacRedo) KV_X(KV_E, Macro_MacCloseWindow) KV_X(KV_E, Macro_MacBrowseNextApp)                \
    KV_X(KV_E, Macro_MacBrowsePrevApp) KV_X(KV_E, Macro_MacMoveBack) KV_X(KV_E, Macro_MacMoveForward)            \
    KV_X(KV_E, Macro_MacMoveForward2)
KALVERO_ENUM(ButtonAssignCode, KALVERO_BUTTON_ASSIGN_CODE)

#define KALVERO_LED_COLOR(KV_X, KV_E)                                                       \
    KV_X(KV_E, White, 0) KV_X(KV_E, Red) KV_X(KV_E, Green) KV_X(KV_E, Blue) KV_X(KV_E, Purple) KV_X(KV_E, Yellow) KV_X(KV_E, Water) \
    KV_X(KV_E, Off)
KALVERO_ENUM(LedColor, KALVERO_LED_COLOR)

#define KALVERO_E_LUMINANCE(KV_X, KV_E) KV_X(KV_E, Level1, 0) KV_X(KV_E, Level2) KV_X(KV_E, Level3)
KALVERO_ENUM(eLuminance, KALVERO_E_LUMINANCE)

#define KALVERO_INDICATOR(KV_X, KV_E) KV_X(KV_E, Enable, 0) KV_X(KV_E, Disable, 1)
KALVERO_ENUM(Indicator, KALVERO_INDICATOR)

#define KALVERO_LOGO(KV_X, KV_E) KV_X(KV_E, Enable, 0) KV_X(KV_E, Disable, 1)
KALVERO_ENUM(Logo, KALVERO_LOGO)

#define KALVERO_DPI_SETTING_NO(KV_X, KV_E) \
    KV_X(KV_E, Setting1, 0) KV_X(KV_E, Setting2) KV_X(KV_E, Setting3) KV_X(KV_E, Setting4) KV_X(KV_E, _count, 4)
KALVERO_ENUM(DpiSettingNo, KALVERO_DPI_SETTING_NO)

#define KALVERO_DPI_ENABLE(KV_X, KV_E) KV_X(KV_E, Enable, 0) KV_X(KV_E, Disable, 1)
KALVERO_ENUM(DpiEnable, KALVERO_DPI_ENABLE)

#define KALVERO_DPI_VALUE(KV_X, KV_E) KV_X(KV_E, Setting_100dpi, 0) KV_X(KV_E, Setting_12000dpi, 119)
KALVERO_ENUM(DpiValue, KALVERO_DPI_VALUE)

// Raw value: the lift-off distance in millimetres, the byte the mouse takes.
#define KALVERO_LOD(KV_X, KV_E) KV_X(KV_E, LoD_2mm, 2) KV_X(KV_E, LoD_3mm, 3)
KALVERO_ENUM(LoD, KALVERO_LOD)

// Raw value: the report interval in milliseconds.
#define KALVERO_REPORT_DISCRIPTOR(KV_X, KV_E) KV_X(KV_E, Fps_1kHz, 1) KV_X(KV_E, Fps_500kHz, 2) KV_X(KV_E, Fps_125Hz, 8)
KALVERO_ENUM(ReportDiscriptor, KALVERO_REPORT_DISCRIPTOR)

#define KALVERO_M_PROFILE_ENTRY(KV_X, KV_E) \
    KV_X(KV_E, None, 0) KV_X(KV_E, Button) KV_X(KV_E, LED) KV_X(KV_E, SensorDPI) KV_X(KV_E, SensorLoD)
KALVERO_ENUM(MProfileEntry, KALVERO_M_PROFILE_ENTRY)

// Raw value: the key's bit in the modifier byte of a HID keyboard report.
#define KALVERO_CUSTOM_KEY_MODIFIER(KV_X, KV_E)                                                    \
    KV_X(KV_E, LeftCtrl, 1) KV_X(KV_E, RightCtrl, 16) KV_X(KV_E, LeftShift, 2) KV_X(KV_E, RightShift, 32)            \
    KV_X(KV_E, LeftAlt, 4) KV_X(KV_E, RightAlt, 64) KV_X(KV_E, LCommand, 8) KV_X(KV_E, RCommand, 128)
KALVERO_ENUM(CustomKeyModifier, KALVERO_CUSTOM_KEY_MODIFIER)

// Raw value: the key's usage ID on the HID keyboard/keypad page; 0 is no key.
#define KALVERO_CUSTOM_KEY_CODE(KV_X, KV_E)                                                          \
    KV_X(KV_E, Modifier, 0) KV_X(KV_E, HanZen, 53) KV_X(KV_E, D1, 30) KV_X(KV_E, D2, 31) KV_X(KV_E, D3, 32) KV_X(KV_E, D4, 33)      \
    KV_X(KV_E, D5, 34) KV_X(KV_E, D6, 35) KV_X(KV_E, D7, 36) KV_X(KV_E, D8, 37) KV_X(KV_E, D9, 38) KV_X(KV_E, D0, 39)               \
    KV_X(KV_E, Minus, 45) KV_X(KV_E, Quotes, 46) KV_X(KV_E, DbeHiragana, 136) KV_X(KV_E, Backslash, 135) KV_X(KV_E, Back, 42) \
    KV_X(KV_E, Tab, 43) KV_X(KV_E, Q, 20) KV_X(KV_E, W, 26) KV_X(KV_E, E, 8) KV_X(KV_E, R, 21) KV_X(KV_E, T, 23) KV_X(KV_E, Y, 28)        \
    KV_X(KV_E, U, 24) KV_X(KV_E, I, 12) KV_X(KV_E, O, 18) KV_X(KV_E, P, 19) KV_X(KV_E, Oem3, 47) KV_X(KV_E, OpenBrackets, 48)       \
    KV_X(KV_E, Oem5_US, 49) KV_X(KV_E, CapsLock, 57) KV_X(KV_E, A, 4) KV_X(KV_E, S, 22) KV_X(KV_E, D, 7) KV_X(KV_E, F, 9)           \
    KV_X(KV_E, G, 10) KV_X(KV_E, H, 11) KV_X(KV_E, J, 13) KV_X(KV_E, K, 14) KV_X(KV_E, L, 15) KV_X(KV_E, Plus, 51) KV_X(KV_E, Oem1, 52)   \
    KV_X(KV_E, Oem6, 50) KV_X(KV_E, Enter, 40) KV_X(KV_E, Z, 29) KV_X(KV_E, X, 27) KV_X(KV_E, C, 6) KV_X(KV_E, V, 25) KV_X(KV_E, B, 5)    \
    KV_X(KV_E, N, 17) KV_X(KV_E, M, 16) KV_X(KV_E, Comma, 54) KV_X(KV_E, Period, 55) KV_X(KV_E, Question, 56)                 \
    KV_X(KV_E, Oem5, 137) KV_X(KV_E, Space, 44) KV_X(KV_E, ImeNonConvert, 139) KV_X(KV_E, ImeConvert, 138)              \
    KV_X(KV_E, Mac_Eisu, 145) KV_X(KV_E, Mac_Kana, 144) KV_X(KV_E, Insert, 73) KV_X(KV_E, Delete, 76) KV_X(KV_E, Left, 80)    \
    KV_X(KV_E, Home, 74) KV_X(KV_E, End, 77) KV_X(KV_E, Up, 82) KV_X(KV_E, Down, 81) KV_X(KV_E, PageUp, 75)                   \
    KV_X(KV_E, PageDown, 78) KV_X(KV_E, Right, 79) KV_X(KV_E, Clear, 83) KV_X(KV_E, NumPad7, 95) KV_X(KV_E, NumPad4, 92)      \
    KV_X(KV_E, NumPad1, 89) KV_X(KV_E, NumPad0, 98) KV_X(KV_E, Mac_NumEqual, 103) KV_X(KV_E, NumPad8, 96)               \
    KV_X(KV_E, NumPad5, 93) KV_X(KV_E, NumPad2, 90) KV_X(KV_E, Mac_NumCamma, 133) KV_X(KV_E, Divide, 84)                \
    KV_X(KV_E, NumPad9, 97) KV_X(KV_E, NumPad6, 94) KV_X(KV_E, NumPad3, 91) KV_X(KV_E, Decimal, 99) KV_X(KV_E, Multiply, 85)  \
    KV_X(KV_E, Subtract, 86) KV_X(KV_E, Add, 87) KV_X(KV_E, NumEnter, 88) KV_X(KV_E, Escape, 41) KV_X(KV_E, F1, 58)           \
    KV_X(KV_E, F2) KV_X(KV_E, F3) KV_X(KV_E, F4) KV_X(KV_E, F5) KV_X(KV_E, F6) KV_X(KV_E, F7) KV_X(KV_E, F8) KV_X(KV_E, F9) KV_X(KV_E, F10) KV_X(KV_E, F11) \
    KV_X(KV_E, F12) KV_X(KV_E, PrintScreen, 70) KV_X(KV_E, Scroll, 71) KV_X(KV_E, Pause, 72) KV_X(KV_E, F13, 104) KV_X(KV_E, F14)   \
    KV_X(KV_E, F15) KV_X(KV_E, F16) KV_X(KV_E, F17) KV_X(KV_E, F18) KV_X(KV_E, F19) KV_X(KV_E, F20) KV_X(KV_E, F21) KV_X(KV_E, F22) KV_X(KV_E, F23)   \
    KV_X(KV_E, F24)
KALVERO_ENUM(CustomKeyCode, KALVERO_CUSTOM_KEY_CODE)

// clang-format on

}  // namespace kalvero
