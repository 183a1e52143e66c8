/*
 * Turns values into the text kept in profile and settings files and back, holding no state between
 * calls. The parsers accept a text only when all of it is consumed and the value fits, which lets
 * readInteger and readReal leave a field untouched on bad input. percentEncodeQuery escapes "%"
 * itself, so percentDecode gives back any valid UTF-8 text unchanged.
 */
#include "CommonSource/XML/ProfileText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "CommonSource/Utility/AppUtil.h"
#include "platform/files/Utf8.h"

namespace kalvero::ProfileText {

namespace {

// Gives -1 for anything but a hex digit, which percentDecode takes as a malformed escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// "%", "#" and the space are not in the set and so get escaped; a bare "%" would otherwise read as
// the start of an escape.
bool isQueryAllowed(unsigned char c) {
    static constexpr std::string_view kMarks = "-._~!$&'()*+,;=:@/?";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

// Drops one leading "+", which from_chars does not take; "+-1" stays invalid.
std::string_view withoutPlus(std::string_view text) {
    // A lone "+" is kept, so the parsers still see a text without digits and reject it.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

// Expects bare LF line ends: a CR already there is kept, so "a\r\n" would become "a\r\r\n". Text
// after the last LF is copied without adding a line end.
std::string toCRLF(std::string_view document) {
    std::string out;
    out.reserve(document.size() + document.size() / 8);
    for (std::size_t line = 0; line < document.size();) {
        const std::size_t end = document.find('\n', line);
        if (end == std::string_view::npos) {
            out.append(document.substr(line));
            break;
        }
        out.append(document.substr(line, end - line)).append("\r\n");
        line = end + 1;
    }
    return out;
}

std::string signOf(std::string_view bytes) {
    char text[8];
    // Small values are padded with zeros, 0x1F giving "001F". The sign covers the bytes as stored,
    // so it has to be taken after toCRLF, not before.
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(AppUtil::calc_crc(bytes)));
    return text;
}

bool isSafeMemberName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.front() == '-') {
        return false;
    }
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    text = withoutPlus(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters such as "12a"; a number beyond 64 bits comes back
    // as an error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> parseHex(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars takes a minus sign in base 16 too, hence the explicit test. A bare "0x" is empty
    // by now and gives none.
    if (text.empty() || text.front() == '-' || error != std::errc{} ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseReal(std::string_view text) {
    text = withoutPlus(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which the finite test turns away.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

const char* formatFlag(bool value) {
    return value ? "true" : "false";
}

std::string formatReal(double value) {
    if (!std::isfinite(value)) {
        return "0.0";
    }
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc{} ? end : buffer);
    // Only plain whole numbers lack both characters: 3 becomes "3.0", while 0.5 and 1e+30 stay as
    // they are.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::int64_t windowCoordinate(double value) {
    // 2^63 is exactly representable; every double below it converts safely.
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // Casting a double outside the 64-bit range is undefined, so both ends are clamped first.
    // -2^63 itself fits, which is why this test is strict while the upper one is not.
    if (value < -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(std::trunc(value));
}

std::string percentEncodeQuery(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Unsigned, so that the shift below gives an index from 0 to 15: byte 0xC3 is written as
        // "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (isQueryAllowed(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" fails with 2 >= 2, while "%41" passes and
        // gives 4 * 16 + 1 = 65, "A".
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
    }
    // Checked on the whole result, since one character may be spread over several escapes, as in
    // "%C3%A9".
    if (!platform::Utf8::isValid(out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace kalvero::ProfileText
