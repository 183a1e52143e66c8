#pragma once

namespace kalvero::q3_rom {

// Where the newer keyboard keeps its macros and shortcut keys in ROM and how
// many of each it holds: the keyboard entry reads and writes them, and a user
// profile is checked against the same bounds before it is applied.
inline constexpr int kPageMacroSwitch = 7;
inline constexpr int kPageShortcuts = 45;
inline constexpr int kMacros = 8;
inline constexpr int kMacroWords = 48;
inline constexpr int kMacroNameLength = 16;
inline constexpr int kShortcuts = 16;

}  // namespace kalvero::q3_rom
