#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "CommonSource/Utility/EnumTable.h"

namespace kalvero {

// The kind of an assignable key code. Only ALPHANUM, MODIFIER, MULTI, FUNCTION
// and MACRO occur in the tables; WIRED and WIRELESS hide an entry on keyboards
// of the other connection type.
// clang-format off
#define KALVERO_KEY_TYPE(KV_X, KV_E)                                                     \
    KV_X(KV_E, ALPHANUM, 0) KV_X(KV_E, MODIFIER) KV_X(KV_E, MULTI) KV_X(KV_E, FUNCTION) \
    KV_X(KV_E, DANOVIK) KV_X(KV_E, WIRED) KV_X(KV_E, WIRELESS) KV_X(KV_E, MACRO)        \
    KV_X(KV_E, OTHER) KV_X(KV_E, DANOVIK_ST) KV_X(KV_E, DANOVIK_W1)                     \
    KV_X(KV_E, DANOVIK_3GA) KV_X(KV_E, MAX)
// clang-format on
KALVERO_ENUM(KeyType, KALVERO_KEY_TYPE)

// One assignable 16-bit key code with its labels for Windows and Mac, Japanese
// and US layouts, and the macOS virtual key code the key produces, if any.
class KeyMapItem {
  public:
    KeyMapItem() = default;
    KeyMapItem(KeyType type, std::uint16_t usage, std::string nameJP, std::string nameUS,
               std::string nameMacJP, std::string nameMacUS,
               std::optional<std::int64_t> osKeyCode = std::nullopt, bool drawTop = false);

    KeyType type = KeyType::ALPHANUM;
    std::uint16_t usage = 0;
    std::string nameJP;
    std::string nameUS;
    std::string nameMacJP;
    std::string nameMacUS;
    std::array<std::string, 4> names;  // carried empty; nothing fills it
    std::optional<std::int64_t> osKeycode;
    bool drawTop = false;  // set for the 26 letter keys; the keytop renderer reads it
};

}  // namespace kalvero
