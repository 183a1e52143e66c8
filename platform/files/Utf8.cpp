/*
 * Walks text one UTF-8 sequence at a time. sequenceAt judges the front of the text, and the public
 * methods drop the length it returns until nothing is left. They differ in how they take a length
 * of 0: isValid and scalars stop at once, while repaired substitutes and goes on. Empty text is
 * valid and gives an empty result.
 */
#include "platform/files/Utf8.h"

#include <cstdint>

namespace kalvero::platform {

namespace {

// Length of the well-formed sequence at the start of `text`, and its scalar
// value; length 0 when there is none.
std::size_t sequenceAt(std::string_view text, std::uint32_t& scalar) {
    // The first byte is read unchecked, so callers must pass text that is not empty.
    const auto lead = static_cast<unsigned char>(text[0]);
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and
    // leads above 0xF4 would exceed U+10FFFF.
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    // The mask strips the length bits from the lead. For E2 82 AC it leaves 2; the next bytes make
    // it 0x82, then 0x20AC.
    std::uint32_t codePoint = length == 1 ? lead : lead & (0xFFU >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0U) != 0x80U) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3FU);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // E0 80 80 passes the checks above but decodes to 0, below the 0x800 that three bytes must
    // reach, so it is refused as overlong.
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    scalar = codePoint;
    return length;
}

std::size_t sequenceAt(std::string_view text) {
    std::uint32_t scalar = 0;
    return sequenceAt(text, scalar);
}

}  // namespace

bool Utf8::isValid(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = sequenceAt(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

std::optional<std::vector<std::uint32_t>> Utf8::scalars(std::string_view text) {
    std::vector<std::uint32_t> values;
    while (!text.empty()) {
        std::uint32_t scalar = 0;
        const std::size_t length = sequenceAt(text, scalar);
        if (length == 0) {
            return std::nullopt;
        }
        values.push_back(scalar);
        text.remove_prefix(length);
    }
    return values;
}

std::string Utf8::repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = sequenceAt(text);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Dropping a single byte keeps good text behind a broken sequence: E2 82 41 becomes
            // two replacement characters and "A".
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

}  // namespace kalvero::platform
