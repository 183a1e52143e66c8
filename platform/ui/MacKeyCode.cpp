/*
 * Translates Qt key events into virtual key codes through three constant tables. of() chooses the
 * route: a nonzero scan code is looked up by physical position, otherwise the Qt key is looked up
 * by meaning, in the keypad table first when the event has the keypad flag. Each table is built on
 * first use and only read afterwards. A key without an entry gives nullopt, which callers must
 * tell apart from code 0, the A key.
 */
#include "platform/ui/MacKeyCode.h"

#include <QKeyEvent>
#include <unordered_map>

namespace kalvero::platform {
namespace {

const std::unordered_map<int, int>& mainKeys() {
    // Several Qt keys may share a code: Shift+Tab arrives as Key_Backtab and must still give Tab's
    // 48. A Qt key does not tell left from right, so Shift, Alt, Control and Meta give the left
    // key's code here; the right ones (54, 60, 61, 62) come from scan codes alone. Key_Enter is
    // listed here too, so it gives 76 even when the keypad flag is absent.
    static const std::unordered_map<int, int> table = {
        {Qt::Key_A, 0},
        {Qt::Key_S, 1},
        {Qt::Key_D, 2},
        {Qt::Key_F, 3},
        {Qt::Key_H, 4},
        {Qt::Key_G, 5},
        {Qt::Key_Z, 6},
        {Qt::Key_X, 7},
        {Qt::Key_C, 8},
        {Qt::Key_V, 9},
        {Qt::Key_B, 11},
        {Qt::Key_Q, 12},
        {Qt::Key_W, 13},
        {Qt::Key_E, 14},
        {Qt::Key_R, 15},
        {Qt::Key_Y, 16},
        {Qt::Key_T, 17},
        {Qt::Key_1, 18},
        {Qt::Key_2, 19},
        {Qt::Key_3, 20},
        {Qt::Key_4, 21},
        {Qt::Key_6, 22},
        {Qt::Key_5, 23},
        {Qt::Key_Equal, 24},
        {Qt::Key_9, 25},
        {Qt::Key_7, 26},
        {Qt::Key_Minus, 27},
        {Qt::Key_8, 28},
        {Qt::Key_0, 29},
        {Qt::Key_BracketRight, 30},
        {Qt::Key_O, 31},
        {Qt::Key_U, 32},
        {Qt::Key_BracketLeft, 33},
        {Qt::Key_I, 34},
        {Qt::Key_P, 35},
        {Qt::Key_Return, 36},
        {Qt::Key_L, 37},
        {Qt::Key_J, 38},
        {Qt::Key_Apostrophe, 39},
        {Qt::Key_K, 40},
        {Qt::Key_Semicolon, 41},
        {Qt::Key_Backslash, 42},
        {Qt::Key_Comma, 43},
        {Qt::Key_Slash, 44},
        {Qt::Key_N, 45},
        {Qt::Key_M, 46},
        {Qt::Key_Period, 47},
        {Qt::Key_Tab, 48},
        {Qt::Key_Backtab, 48},
        {Qt::Key_Space, 49},
        {Qt::Key_QuoteLeft, 50},
        {Qt::Key_Backspace, 51},
        {Qt::Key_Escape, 53},
        {Qt::Key_Meta, 55},
        {Qt::Key_Shift, 56},
        {Qt::Key_CapsLock, 57},
        {Qt::Key_Alt, 58},
        {Qt::Key_Control, 59},
        {Qt::Key_F17, 64},
        {Qt::Key_VolumeUp, 72},
        {Qt::Key_VolumeDown, 73},
        {Qt::Key_VolumeMute, 74},
        {Qt::Key_F18, 79},
        {Qt::Key_F19, 80},
        {Qt::Key_F20, 90},
        {Qt::Key_yen, 93},
        {Qt::Key_Underscore, 94},
        {Qt::Key_F5, 96},
        {Qt::Key_F6, 97},
        {Qt::Key_F7, 98},
        {Qt::Key_F3, 99},
        {Qt::Key_F8, 100},
        {Qt::Key_F9, 101},
        {Qt::Key_Eisu_toggle, 102},
        {Qt::Key_F11, 103},
        {Qt::Key_Kana_Shift, 104},
        {Qt::Key_Katakana, 104},
        {Qt::Key_F13, 105},
        {Qt::Key_F16, 106},
        {Qt::Key_F14, 107},
        {Qt::Key_F10, 109},
        {Qt::Key_F12, 111},
        {Qt::Key_F15, 113},
        {Qt::Key_Help, 114},
        {Qt::Key_Insert, 114},
        {Qt::Key_Home, 115},
        {Qt::Key_PageUp, 116},
        {Qt::Key_Delete, 117},
        {Qt::Key_F4, 118},
        {Qt::Key_End, 119},
        {Qt::Key_F2, 120},
        {Qt::Key_PageDown, 121},
        {Qt::Key_F1, 122},
        {Qt::Key_Left, 123},
        {Qt::Key_Right, 124},
        {Qt::Key_Down, 125},
        {Qt::Key_Up, 126},
        {Qt::Key_Enter, 76},
    };
    return table;
}

const std::unordered_map<int, int>& keypadKeys() {
    // Qt uses the same key value for a digit on the main row and on the keypad, so these need a
    // table of their own: Key_1 is 18 in mainKeys() but 83 here.
    static const std::unordered_map<int, int> table = {
        {Qt::Key_Period, 65}, {Qt::Key_Comma, 95},   {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69},
        {Qt::Key_Clear, 71},  {Qt::Key_NumLock, 71}, {Qt::Key_Slash, 75},    {Qt::Key_Enter, 76},
        {Qt::Key_Minus, 78},  {Qt::Key_Equal, 81},   {Qt::Key_0, 82},        {Qt::Key_1, 83},
        {Qt::Key_2, 84},      {Qt::Key_3, 85},       {Qt::Key_4, 86},        {Qt::Key_5, 87},
        {Qt::Key_6, 88},      {Qt::Key_7, 89},       {Qt::Key_8, 91},        {Qt::Key_9, 92},
    };
    return table;
}

// Physical keys by their Linux input code (the X server's key code less 8),
// so left and right modifiers differ and every keyboard layout records the
// key's position rather than its character.
const std::unordered_map<int, int>& scanCodes() {
    // Input code 30 gives 0 whether the layout prints A or Q on that key. Left and right Shift are
    // 42 and 54 here and become 56 and 60, which KeyCapture::modifierBit() tells apart. Some input
    // codes share a result, such as 99 and 183 with 105, which is harmless because the table is
    // read in one direction only. The entries for 58 and 464 must agree with kCapsLock and
    // kFunction, since KeyCapture compares against those constants.
    static const std::unordered_map<int, int> table = {
        {1, 53},    {2, 18},    {3, 19},    {4, 20},    {5, 21},    {6, 23},    {7, 22},
        {8, 26},    {9, 28},    {10, 25},   {11, 29},   {12, 27},   {13, 24},   {14, 51},
        {15, 48},   {16, 12},   {17, 13},   {18, 14},   {19, 15},   {20, 17},   {21, 16},
        {22, 32},   {23, 34},   {24, 31},   {25, 35},   {26, 33},   {27, 30},   {28, 36},
        {29, 59},   {30, 0},    {31, 1},    {32, 2},    {33, 3},    {34, 5},    {35, 4},
        {36, 38},   {37, 40},   {38, 37},   {39, 41},   {40, 39},   {41, 50},   {42, 56},
        {43, 42},   {44, 6},    {45, 7},    {46, 8},    {47, 9},    {48, 11},   {49, 45},
        {50, 46},   {51, 43},   {52, 47},   {53, 44},   {54, 60},   {55, 67},   {56, 58},
        {57, 49},   {58, 57},   {59, 122},  {60, 120},  {61, 99},   {62, 118},  {63, 96},
        {64, 97},   {65, 98},   {66, 100},  {67, 101},  {68, 109},  {69, 71},   {70, 107},
        {71, 89},   {72, 91},   {73, 92},   {74, 78},   {75, 86},   {76, 87},   {77, 88},
        {78, 69},   {79, 83},   {80, 84},   {81, 85},   {82, 82},   {83, 65},   {86, 10},
        {87, 103},  {88, 111},  {89, 94},   {92, 104},  {93, 104},  {94, 102},  {96, 76},
        {97, 62},   {98, 75},   {99, 105},  {100, 61},  {102, 115}, {103, 126}, {104, 116},
        {105, 123}, {106, 124}, {107, 119}, {108, 125}, {109, 121}, {110, 114}, {111, 117},
        {113, 74},  {114, 73},  {115, 72},  {117, 81},  {119, 113}, {121, 95},  {122, 104},
        {123, 102}, {124, 93},  {125, 55},  {126, 54},  {127, 110}, {183, 105}, {184, 107},
        {185, 113}, {186, 106}, {187, 64},  {188, 79},  {189, 80},  {190, 90},  {464, 63},
    };
    return table;
}

}  // namespace

// Looks in the keypad table first when `keypad` is set, then in the main one.
std::optional<int> MacKeyCode::fromQtKey(int qtKey, bool keypad) {
    if (keypad) {
        const auto& table = keypadKeys();
        if (const auto found = table.find(qtKey); found != table.end()) {
            return found->second;
        }
    }
    // Keypad keys without an entry of their own end up here: with Num Lock off, the keypad's 4
    // arrives as Key_Left and gives 123, the code of the arrow key.
    const auto& table = mainKeys();
    const auto found = table.find(qtKey);
    // The optional carries the difference between "no code" and 0, so test whether it holds a
    // value, not whether the value is nonzero.
    return found == table.end() ? std::nullopt : std::optional<int>(found->second);
}

// Example: X key code 38 less 8 is input code 30, which gives 0, the A key.
std::optional<int> MacKeyCode::fromScanCode(unsigned int nativeScanCode) {
    constexpr unsigned int kXOffset = 8;
    // The subtraction is unsigned, so a value below 8 would wrap round to a huge number without
    // this check.
    if (nativeScanCode <= kXOffset) {
        return std::nullopt;
    }
    const auto& table = scanCodes();
    const auto found = table.find(static_cast<int>(nativeScanCode - kXOffset));
    return found == table.end() ? std::nullopt : std::optional<int>(found->second);
}

std::optional<int> MacKeyCode::of(const QKeyEvent& event) {
    // Platforms without scan codes (offscreen) name the key by its meaning only.
    if (event.nativeScanCode() != 0) {
        // There is no fallback to the Qt key when the scan code has no entry. The physical route
        // gives press and release the same code even if Shift changes in between: Shift+1 may
        // arrive as Key_Exclam, which mainKeys() lacks, while its scan code 10 still gives 18.
        return fromScanCode(event.nativeScanCode());
    }
    // The keypad flag decides between codes such as 27 and 78 for Key_Minus.
    return fromQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

}  // namespace kalvero::platform
