/*
 * Converts a 16-bit code to decimal text for dragging and strictly back again.
 */
#include "q3app/KeyboardView/KeyCodeDrag.h"

#include <algorithm>

namespace kalvero::q3 {

QByteArray KeyCodeDrag::encode(std::uint16_t code) {
    return QByteArray::number(code);
}

std::optional<std::uint16_t> KeyCodeDrag::decode(const QByteArray& bytes) {
    // Checked first because toUInt alone would also take a leading plus sign.
    const bool digits = !bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    bool ok = false;
    const unsigned value = digits ? bytes.toUInt(&ok) : 0;
    if (!ok || value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace kalvero::q3
