/*
 * Holds the keyboard, keymap, firmware and LED settings as tables of cases, each turned into a
 * type by KALVERO_ENUM. A table calls the macro passed as KV_X once per case and hands KV_E
 * through unchanged, so whatever is built from it shares one list. Each table gives its first case
 * a raw value, and a case without one takes the number after the case before it. Raw values that
 * are ROM pages have gaps and are written out: in Q3_KeymapSide each Function side lies 8 pages
 * after its Normal side, as with 64 and 72.
 */
#pragma once

#include <string_view>

#include "CommonSource/Utility/EnumTable.h"

namespace kalvero {

// The tables keep one line per group of cases.
// clang-format off

#define KALVERO_Q3_MEMORY_SURFACE(KV_X, KV_E) KV_X(KV_E, ROM, 0) KV_X(KV_E, RAM, 1)
// KALVERO_ENUM gets the table's bare name, which works because the preprocessor expands a
// function-like macro only when parentheses follow it. The name can so travel as an argument and
// be called with other arguments later. The table has to be defined by the time this line is
// expanded, so each #define stands above its KALVERO_ENUM line. The two names are independent:
// renaming a table means changing this argument too, while the type's name stays the same for its
// users.
KALVERO_ENUM(Q3_MemorySurface, KALVERO_Q3_MEMORY_SURFACE)

#define KALVERO_Q3_KEYMAP_SURFACE(KV_X, KV_E) KV_X(KV_E, A_Surface, 0) KV_X(KV_E, B_Surface) KV_X(KV_E, C_Surface) KV_X(KV_E, D_Surface)
KALVERO_ENUM(Q3_KeymapSurface, KALVERO_Q3_KEYMAP_SURFACE)

// Raw values are ROM page numbers: the first page of each layer's key words.
#define KALVERO_Q3_KEYMAP_SIDE(KV_X, KV_E)                                                         \
    KV_X(KV_E, Default_Normal, 4) KV_X(KV_E, Default_Function, 12) KV_X(KV_E, A_Normal, 64) KV_X(KV_E, A_Function, 72) \
    KV_X(KV_E, B_Normal, 80) KV_X(KV_E, B_Function, 88) KV_X(KV_E, C_Normal, 146) KV_X(KV_E, C_Function, 154)         \
    KV_X(KV_E, D_Normal, 162) KV_X(KV_E, D_Function, 170)
KALVERO_ENUM(Q3_KeymapSide, KALVERO_Q3_KEYMAP_SIDE)

#define KALVERO_KEYMAP_MODE(KV_X, KV_E) KV_X(KV_E, Image, 0) KV_X(KV_E, Remap)
KALVERO_ENUM(KeymapMode, KALVERO_KEYMAP_MODE)

#define KALVERO_KEYMAP_SURFACE(KV_X, KV_E) KV_X(KV_E, A_Surface, 0) KV_X(KV_E, B_Surface) KV_X(KV_E, C_Surface) KV_X(KV_E, D_Surface)
KALVERO_ENUM(KeymapSurface, KALVERO_KEYMAP_SURFACE)

#define KALVERO_KEYMAP_SIDE(KV_X, KV_E) KV_X(KV_E, Normal, 0) KV_X(KV_E, Function)
KALVERO_ENUM(KeymapSide, KALVERO_KEYMAP_SIDE)

#define KALVERO_Q3_KEYBOARD_SERIES(KV_X, KV_E) \
    KV_X(KV_E, None, 0) KV_X(KV_E, Q4) KV_X(KV_E, Q3) KV_X(KV_E, Q3S) KV_X(KV_E, W1) KV_X(KV_E, Y1)
KALVERO_ENUM(Q3_KeyboardSeries, KALVERO_Q3_KEYBOARD_SERIES)

#define KALVERO_Q3_KEYBOARD_RERIREZ_TYPE(KV_X, KV_E) KV_X(KV_E, None, 0) KV_X(KV_E, Hybrid) KV_X(KV_E, Wired)
KALVERO_ENUM(Q3_KeyboardRerirezType, KALVERO_Q3_KEYBOARD_RERIREZ_TYPE)

#define KALVERO_Q3_KEYBOARD_LANGUAG_TYPE(KV_X, KV_E) KV_X(KV_E, None, 0) KV_X(KV_E, English) KV_X(KV_E, Japanese)
KALVERO_ENUM(Q3_KeyboardLanguagType, KALVERO_Q3_KEYBOARD_LANGUAG_TYPE)

#define KALVERO_Q3_KEYBOARD_TARGET_TYPE(KV_X, KV_E) KV_X(KV_E, None, 0) KV_X(KV_E, Windows) KV_X(KV_E, Mac)
KALVERO_ENUM(Q3_KeyboardTargetType, KALVERO_Q3_KEYBOARD_TARGET_TYPE)

#define KALVERO_Q3_KEYBOARD_TENKEY_TYPE(KV_X, KV_E) KV_X(KV_E, None, 0) KV_X(KV_E, Full) KV_X(KV_E, TenKeyLess) KV_X(KV_E, Compact)
KALVERO_ENUM(Q3_KeyboardTenkeyType, KALVERO_Q3_KEYBOARD_TENKEY_TYPE)

#define KALVERO_Q3_KEYBOARD_LAYOUT_TYPE(KV_X, KV_E)                                                  \
    KV_X(KV_E, None, 0) KV_X(KV_E, JPFull) KV_X(KV_E, USFull) KV_X(KV_E, JPTKL) KV_X(KV_E, USTKL) KV_X(KV_E, JPMacFull)            \
    KV_X(KV_E, USMacFull) KV_X(KV_E, JPMacTKL) KV_X(KV_E, USMacTKL) KV_X(KV_E, JPFullSpace2) KV_X(KV_E, JPCompact) KV_X(KV_E, USCompact)
KALVERO_ENUM(Q3_KeyboardLayoutType, KALVERO_Q3_KEYBOARD_LAYOUT_TYPE)

#define KALVERO_Q3_KEYBOARD_COLOR(KV_X, KV_E)                                                 \
    KV_X(KV_E, White, 0) KV_X(KV_E, Black) KV_X(KV_E, Gray) KV_X(KV_E, Ivory) KV_X(KV_E, Brown) KV_X(KV_E, BlueGray) KV_X(KV_E, Off) \
    KV_X(KV_E, Transparent)
KALVERO_ENUM(Q3_KeyboardColor, KALVERO_Q3_KEYBOARD_COLOR)

// Raw values are the ROM pages that hold each text item.
#define KALVERO_Q3_FIRMWARE_INFO(KV_X, KV_E)                                                       \
    KV_X(KV_E, ModelNumber, 0) KV_X(KV_E, HardNumber, 1) KV_X(KV_E, SerialNumber1, 2) KV_X(KV_E, SerialNumber2, 3)   \
    KV_X(KV_E, DeviceName, 40) KV_X(KV_E, Slot1, 41) KV_X(KV_E, Slot2, 42) KV_X(KV_E, Slot3, 43) KV_X(KV_E, Slot4, 44)     \
    KV_X(KV_E, Slot5, 45) KV_X(KV_E, Slot6, 46) KV_X(KV_E, Slot7, 47)
KALVERO_ENUM(Q3_FirmwareInfo, KALVERO_Q3_FIRMWARE_INFO)

#define KALVERO_Q3_ECO_MODE(KV_X, KV_E) KV_X(KV_E, Lvel1, 0) KV_X(KV_E, Lvel2) KV_X(KV_E, Lvel3) KV_X(KV_E, Lvel4) KV_X(KV_E, Disable)
KALVERO_ENUM(Q3_EcoMode, KALVERO_Q3_ECO_MODE)

#define KALVERO_Q3_ECO_MODE_CUSTOM_LED(KV_X, KV_E) KV_X(KV_E, Off, 0) KV_X(KV_E, On)
KALVERO_ENUM(Q3_EcoModeCustomLED, KALVERO_Q3_ECO_MODE_CUSTOM_LED)

#define KALVERO_Q3_ECO_MODE_CUSTOM_ACTION(KV_X, KV_E) KV_X(KV_E, PowerOff, 0) KV_X(KV_E, WifiOff) KV_X(KV_E, AlwaysPowerON)
KALVERO_ENUM(Q3_EcoModeCustomAction, KALVERO_Q3_ECO_MODE_CUSTOM_ACTION)

#define KALVERO_Q3_SPACER_SETTING(KV_X, KV_E) KV_X(KV_E, None, 0) KV_X(KV_E, Spacer2mm) KV_X(KV_E, Spacer3mm)
KALVERO_ENUM(Q3_SpacerSetting, KALVERO_Q3_SPACER_SETTING)

#define KALVERO_APC_LEVEL(KV_X, KV_E)                                                               \
    KV_X(KV_E, None, 0) KV_X(KV_E, Low) KV_X(KV_E, Middle) KV_X(KV_E, High) KV_X(KV_E, Level1) KV_X(KV_E, Level2) KV_X(KV_E, Level3)    \
    KV_X(KV_E, Level4) KV_X(KV_E, User01) KV_X(KV_E, User02) KV_X(KV_E, User03) KV_X(KV_E, User04) KV_X(KV_E, User05) KV_X(KV_E, User06) \
    KV_X(KV_E, User07) KV_X(KV_E, User08) KV_X(KV_E, User09) KV_X(KV_E, User10) KV_X(KV_E, User11) KV_X(KV_E, User12) KV_X(KV_E, User13) \
    KV_X(KV_E, User14) KV_X(KV_E, User15) KV_X(KV_E, User16)
KALVERO_ENUM(ApcLevel, KALVERO_APC_LEVEL)

// The level a text names, whatever its letter case; None for anything else.
ApcLevel apcLevelFromString(std::string_view text);

// Only Level0 carries a number, so Level1 and Level2 follow as 1 and 2. A case added at the end
// leaves the others alone, while one put before Level1 would move Level1 to 2. Longer tables, such
// as the LED interval below, are one logical line: each physical line but the last ends in a
// backslash, and a // comment inside would swallow the cases behind it, since lines are joined
// before comments are removed.
#define KALVERO_LED_BRIGHTNESS(KV_X, KV_E) KV_X(KV_E, Level0, 0) KV_X(KV_E, Level1) KV_X(KV_E, Level2)
// Case names repeat between types but their numbers need not agree: Level1 is 1 here and in
// LedInterval, yet 4 in ApcLevel, where None, Low, Middle and High come first. Convert between
// such types by case and not by number. A cast from a number does not check the range either, so 3
// would give a LedBrightness that matches none of its cases.
KALVERO_ENUM(LedBrightness, KALVERO_LED_BRIGHTNESS)

#define KALVERO_LED_INTERVAL(KV_X, KV_E)                                                        \
    KV_X(KV_E, Level0, 0) KV_X(KV_E, Level1) KV_X(KV_E, Level2) KV_X(KV_E, Level3) KV_X(KV_E, Level4) KV_X(KV_E, Level5)      \
    KV_X(KV_E, Level6) KV_X(KV_E, Level7) KV_X(KV_E, Level8) KV_X(KV_E, Level9)
KALVERO_ENUM(LedInterval, KALVERO_LED_INTERVAL)

#define KALVERO_COLOR_SELECT(KV_X, KV_E) \
    KV_X(KV_E, None, -1) KV_X(KV_E, DirectSelect, 0) KV_X(KV_E, UserSetting1) KV_X(KV_E, UserSetting2) KV_X(KV_E, UserSetting3)
KALVERO_ENUM(ColorSelect, KALVERO_COLOR_SELECT)

#define KALVERO_KEY_LOCK_FUNCTION(KV_X, KV_E) KV_X(KV_E, Disable, 0) KV_X(KV_E, Enable)
KALVERO_ENUM(KeyLockFunction, KALVERO_KEY_LOCK_FUNCTION)

#define KALVERO_KEYTOP_LOCK(KV_X, KV_E) KV_X(KV_E, Unlock, 0) KV_X(KV_E, Lock)
KALVERO_ENUM(KeytopLock, KALVERO_KEYTOP_LOCK)

#define KALVERO_KEY_CODE_CHANGE(KV_X, KV_E) KV_X(KV_E, Disable, 0) KV_X(KV_E, Enable)
KALVERO_ENUM(KeyCodeChange, KALVERO_KEY_CODE_CHANGE)

#define KALVERO_KEYTOP_ENTRY_TYPE(KV_X, KV_E) KV_X(KV_E, None, 0) KV_X(KV_E, Button) KV_X(KV_E, LedIndicator)
KALVERO_ENUM(KeytopEntryType, KALVERO_KEYTOP_ENTRY_TYPE)

#define KALVERO_KEYTOP_ENTRY_DRAW_TYPE(KV_X, KV_E) KV_X(KV_E, None, 0) KV_X(KV_E, Rect) KV_X(KV_E, LedIndicator) KV_X(KV_E, Path)
KALVERO_ENUM(KeytopEntryDrawType, KALVERO_KEYTOP_ENTRY_DRAW_TYPE)

// clang-format on

}  // namespace kalvero
