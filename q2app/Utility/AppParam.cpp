/*
 * Translates macOS virtual key codes into the program's own key and modifier values, and puts the
 * shared application parameters back to their initial values. The modifier table is the base: the
 * key table is built from a fixed list and then takes its modifier entries from that table, so the
 * two agree on which codes are modifiers. Each table is built on first use and is read-only
 * afterwards, so callers need no set-up call. The reset works on the parameters alone and leaves
 * the tables as they are.
 */
#include "q2app/Utility/AppParam.h"

#include "q2app/Utility/Q2KeyCodes.h"

namespace kalvero::q2 {

// Tells left and right modifiers apart, which the key tables do not: code 59 gives LeftCtrl here
// and 62 gives RightCtrl, while both give the plain Modifier value there. Caps Lock, code 57, is
// not in this table and is handled as an ordinary key.
const std::map<std::int64_t, CustomKeyModifier>& AppParam::ModifierDict() {
    using M = CustomKeyModifier;
    // A function-local static is built once, at the first call, even if several threads arrive
    // together. That also lets makeKeyCodeTable call this function at any time without depending
    // on the initialization order of source files.
    static const std::map<std::int64_t, CustomKeyModifier> table{
        {59, M::LeftCtrl}, {62, M::RightCtrl}, {56, M::LeftShift}, {60, M::RightShift},
        {58, M::LeftAlt},  {61, M::RightAlt},  {55, M::LCommand},  {54, M::RCommand}};
    // The reference stays valid until the program's statics are destroyed. The map is const, so
    // look codes up with find, or with at, which throws for a code that has no entry.
    return table;
}

namespace {

// Builds a fresh map by value on each call, so every caller owns an independent copy. The result
// covers ordinary keys and lone modifiers alike.
std::map<std::int64_t, CustomKeyCode> makeKeyCodeTable() {
    using K = CustomKeyCode;
    // The codes stand for key positions, not for characters or their order, so neighbours must not
    // be worked out by counting: 22 is D6 but 23 is D5. Keys with the same legend stay distinct,
    // as 29 gives D0 and 82 gives NumPad0. A code entered twice would silently keep a single
    // entry, so check for an existing one before adding a key.
    std::map<std::int64_t, CustomKeyCode> table{{0, K::A},
                                                {1, K::S},
                                                {2, K::D},
                                                {3, K::F},
                                                {4, K::H},
                                                {5, K::G},
                                                {6, K::Z},
                                                {7, K::X},
                                                {8, K::C},
                                                {9, K::V},
                                                {11, K::B},
                                                {12, K::Q},
                                                {13, K::W},
                                                {14, K::E},
                                                {15, K::R},
                                                {16, K::Y},
                                                {17, K::T},
                                                {18, K::D1},
                                                {19, K::D2},
                                                {20, K::D3},
                                                {21, K::D4},
                                                {22, K::D6},
                                                {23, K::D5},
                                                {24, K::Quotes},
                                                {25, K::D9},
                                                {26, K::D7},
                                                {27, K::Minus},
                                                {28, K::D8},
                                                {29, K::D0},
                                                {30, K::OpenBrackets},
                                                {31, K::O},
                                                {32, K::U},
                                                {33, K::Oem3},
                                                {34, K::I},
                                                {35, K::P},
                                                {36, K::Enter},
                                                {37, K::L},
                                                {38, K::J},
                                                {39, K::Oem1},
                                                {40, K::K},
                                                {41, K::Plus},
                                                {42, K::Oem6},
                                                {43, K::Comma},
                                                {44, K::Question},
                                                {45, K::N},
                                                {46, K::M},
                                                {47, K::Period},
                                                {48, K::Tab},
                                                {49, K::Space},
                                                {50, K::HanZen},
                                                {51, K::Back},
                                                {53, K::Escape},
                                                {57, K::CapsLock},
                                                {64, K::F17},
                                                {65, K::Decimal},
                                                {67, K::Multiply},
                                                {69, K::Add},
                                                {71, K::Clear},
                                                {75, K::Divide},
                                                {76, K::NumEnter},
                                                {78, K::Subtract},
                                                {79, K::F18},
                                                {80, K::F19},
                                                {81, K::Mac_NumEqual},
                                                {82, K::NumPad0},
                                                {83, K::NumPad1},
                                                {84, K::NumPad2},
                                                {85, K::NumPad3},
                                                {86, K::NumPad4},
                                                {87, K::NumPad5},
                                                {88, K::NumPad6},
                                                {89, K::NumPad7},
                                                {90, K::F20},
                                                {91, K::NumPad8},
                                                {92, K::NumPad9},
                                                {93, K::Oem5},
                                                {94, K::Backslash},
                                                {95, K::Mac_NumCamma},
                                                {96, K::F5},
                                                {97, K::F6},
                                                {98, K::F7},
                                                {99, K::F3},
                                                {100, K::F8},
                                                {101, K::F9},
                                                {102, K::Mac_Eisu},
                                                {103, K::F11},
                                                {104, K::Mac_Kana},
                                                {105, K::F13},
                                                {106, K::F16},
                                                {107, K::F14},
                                                {109, K::F10},
                                                {111, K::F12},
                                                {113, K::F15},
                                                {115, K::Home},
                                                {116, K::PageUp},
                                                {117, K::Delete},
                                                {118, K::F4},
                                                {119, K::End},
                                                {120, K::F2},
                                                {121, K::PageDown},
                                                {122, K::F1},
                                                {123, K::Left},
                                                {124, K::Right},
                                                {125, K::Down},
                                                {126, K::Up},
                                                {kVK_WinPrintScreen, K::PrintScreen},
                                                {kVK_WinScroll, K::Scroll},
                                                {kVK_WinPause, K::Pause},
                                                {kVK_WinMuhenkan, K::ImeNonConvert},
                                                {kVK_WinHenkan, K::ImeConvert},
                                                {kVK_WinInsert, K::Insert},
                                                {kVK_WinKana, K::DbeHiragana},
                                                {kOrigin_F21, K::F21},
                                                {kOrigin_F22, K::F22},
                                                {kOrigin_F23, K::F23},
                                                {kOrigin_F24, K::F24}};
    // Every modifier key alone is "modifiers without a key".
    for (const auto& [code, modifier] : AppParam::ModifierDict()) {
        // Code 56, for example, becomes Modifier here, and ModifierDict then tells that it is
        // LeftShift. emplace never overwrites, so a modifier code also written in the list above
        // would keep its listed value. A modifier added to ModifierDict reaches this table with no
        // change here.
        table.emplace(code, K::Modifier);
    }
    return table;
}

}  // namespace

// Returns the same map object at every call; the table is made at the first one, which also builds
// ModifierDict if nothing has used it yet.
const std::map<std::int64_t, CustomKeyCode>& AppParam::KeyCodeDict() {
    static const std::map<std::int64_t, CustomKeyCode> table = makeKeyCodeTable();
    return table;
}

// Holds the same entries as KeyCodeDict, since both come from makeKeyCodeTable, but in a separate
// map. An edit to the shared list changes both; entries meant for one table alone would have to be
// added after that call. Iterators from one map must not be compared with the end of the other.
const std::map<std::int64_t, CustomKeyCode>& AppParam::KeyCodeUsDict() {
    static const std::map<std::int64_t, CustomKeyCode> table = makeKeyCodeTable();
    return table;
}

// Turns one entry of the parameter list into an assignment. The type argument goes unused because
// the members already exist, and the semicolon belongs to the macro so that the expansions can
// follow one another.
#define KALVERO_Q2_APP_PARAM_RESET(type, name, initial) name = initial;

// Keeps values set by one test from reaching the next. The members are assigned one by one without
// a lock, so no other thread may use them meanwhile. device_ is released separately, after the
// listed members have their initial values back.
void AppParam::resetForTesting() {
    // Expands to one assignment per listed member, in list order, so a parameter added to the list
    // is reset without an edit here. Each initial expression is evaluated anew at every reset.
    KALVERO_Q2_APP_PARAM_MEMBERS(KALVERO_Q2_APP_PARAM_RESET)
    device_.reset();
}

}  // namespace kalvero::q2
