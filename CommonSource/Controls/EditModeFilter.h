#pragma once

#include <QString>
#include <cstdint>

namespace kalvero {

// The edit filter of the code and name fields: whether the text an edit would
// leave in the field passes the field's input mode and length limit.
//
// Modes: 2 and 4 hexadecimal digits, 16 and 32 printable ASCII (the names the
// keyboard stores one byte per character), 64 decimal digits; any other mode
// takes every character. Each code point is tested whole, so a combining mark
// or DEL cannot slip into a device name.
class EditModeFilter {
  public:
    EditModeFilter() = delete;

    // `maxChar` 0 means no length limit; the length counts characters (code points).
    static bool accepts(std::int64_t editMode, std::uint64_t maxChar, const QString& candidate);
    static bool characterAllowed(std::int64_t editMode, char32_t character);
};

}  // namespace kalvero
