#include "CommonSource/Controls/EditModeFilter.h"

#include <QList>

namespace kalvero {
namespace {

bool isHexDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

}  // namespace

bool EditModeFilter::characterAllowed(std::int64_t editMode, char32_t c) {
    switch (editMode) {
        case 2:
        case 4:
            return isHexDigit(c);
        case 16:
        case 32:
            // Printable ASCII. DEL (U+007F) stays out with the other control
            // characters: it shows as nothing in a name and can only be pasted.
            return c >= 0x20 && c <= 0x7E;
        case 64:
            return c >= U'0' && c <= U'9';
        default:
            return true;
    }
}

bool EditModeFilter::accepts(std::int64_t editMode, std::uint64_t maxChar,
                             const QString& candidate) {
    const QList<uint> characters = candidate.toUcs4();
    if (maxChar != 0 && static_cast<std::uint64_t>(characters.size()) > maxChar) {
        return false;
    }
    for (const uint c : characters) {
        if (!characterAllowed(editMode, static_cast<char32_t>(c))) {
            return false;
        }
    }
    return true;
}

}  // namespace kalvero
