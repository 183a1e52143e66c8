#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Text forms of the profile and settings files, shared by their readers and
// writers.
namespace kalvero::ProfileText {

// The document with every LF turned into CR LF, as every member is stored.
std::string toCRLF(std::string_view document);

// A member's sign: the CRC-16 of its stored bytes as four upper-case hex digits.
std::string signOf(std::string_view bytes);

// Whether a member name taken from data may be used: not empty, no path
// separator, not "." or "..", no leading "-", no control character.
bool isSafeMemberName(std::string_view name);

// A whole decimal integer with an optional sign; none for anything else.
std::optional<std::int64_t> parseInteger(std::string_view text);
// A non-negative hexadecimal number, "0x" prefix optional, digits of either
// case ("4B56", "00ff", "1F"); none for anything else.
std::optional<std::int64_t> parseHex(std::string_view text);
// A finite decimal real with an optional sign; none for anything else.
std::optional<double> parseReal(std::string_view text);

// The shortest text that reads back as the same real, whole values with ".0";
// a value that is not finite is written as "0.0".
std::string formatReal(double value);
// A flag as the profile files write it: "true" or "false".
const char* formatFlag(bool value);
// A window coordinate: the value cut toward zero, clamped to the 64-bit range
// (a value that is not a number gives 0).
std::int64_t windowCoordinate(double value);

// Percent-encodes text for a URL query: ASCII letters and digits and
// - . _ ~ ! $ & ' ( ) * + , ; = : @ / ? stay, every other byte of the UTF-8
// text is written as "%" and two upper-case hex digits.
std::string percentEncodeQuery(std::string_view text);
// Undoes percent-encoding; none when an escape is malformed or the result is
// not valid UTF-8.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace kalvero::ProfileText

namespace kalvero::ProfileText {

// Stores the decimal integer `text` into `field` when it is one and fits the
// field's type; otherwise leaves `field` as it was.
template <typename Integer>
void readInteger(std::string_view text, Integer& field) {
    const std::optional<std::int64_t> value = parseInteger(text);
    if (value && *value >= static_cast<std::int64_t>(std::numeric_limits<Integer>::min()) &&
        (*value < 0 || static_cast<std::uint64_t>(*value) <=
                           static_cast<std::uint64_t>(std::numeric_limits<Integer>::max()))) {
        field = static_cast<Integer>(*value);
    }
}

// Stores the real `text` into `field` when it is a finite number.
inline void readReal(std::string_view text, double& field) {
    if (const std::optional<double> value = parseReal(text)) {
        field = *value;
    }
}

}  // namespace kalvero::ProfileText
