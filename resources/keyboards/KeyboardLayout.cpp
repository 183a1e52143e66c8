/*
 * Reads a layout from its line-based source and converts its key units into points of the keyboard
 * picture. The parser fills one layout object as the lines come, so a rect line extends the key
 * before it, and the first bad line discards everything. The geometry methods build on each other:
 * the body wraps the panel, and a key's top face is cut out of its frame. They share the constants
 * of the class, so changing one of these moves keys, LEDs and panel together.
 */
#include "resources/keyboards/KeyboardLayout.h"

#include <charconv>
#include <sstream>

namespace kalvero::layouts {
namespace {

// Splits at blanks into at most maxWords views of the line, which must outlive them. The last view
// takes the whole rest: "led 1 -0.5 0.5 0.2 Caps Lock" with 6 gives five single words and then
// "Caps Lock".
std::vector<std::string_view> splitWords(std::string_view line, std::size_t maxWords) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size() && words.size() + 1 < maxWords) {
        while (pos < line.size() && line[pos] == ' ') {
            ++pos;
        }
        const std::size_t end = line.find(' ', pos);
        if (pos >= line.size()) {
            break;
        }
        words.push_back(line.substr(pos, end == std::string_view::npos ? end : end - pos));
        pos = end == std::string_view::npos ? line.size() : end + 1;
    }
    while (pos < line.size() && line[pos] == ' ') {
        ++pos;
    }
    if (pos < line.size()) {
        words.push_back(line.substr(pos));  // the rest, a name with blanks
    }
    return words;
}

// The number must use up the whole word, so "1.5x" fails instead of being read as 1.5.
bool toDouble(std::string_view text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

bool toInt(std::string_view text, long& value, int base) {
    // from_chars does not accept a "0x" prefix, so it is cut off first: "0x1E" is read as "1E",
    // which is 30. A bare "0x" is left as it is and fails on the "x".
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc{} && end == text.data() + text.size();
}

// The size must be positive, but x and y may be negative, which LED windows above the key field
// rely on.
bool toRect(const std::vector<std::string_view>& words, std::size_t first, UnitRect& rect) {
    return words.size() >= first + 4 && toDouble(words[first], rect.x) &&
           toDouble(words[first + 1], rect.y) && toDouble(words[first + 2], rect.width) &&
           toDouble(words[first + 3], rect.height) && rect.width > 0 && rect.height > 0;
}

}  // namespace

std::optional<KeyboardLayout> KeyboardLayout::parse(std::string_view text, std::string& error) {
    KeyboardLayout layout;
    std::istringstream lines{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    // Captures the line number by reference, so the message names the line being read at the time
    // of the call.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, raw)) {
        ++lineNumber;
        const std::string_view line(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Only the first word is needed to choose the case. Each case then splits the line again
        // with its own word count, so that a name in last place keeps its blanks.
        const auto head = splitWords(line, 2);
        const std::string_view kind = head.front();
        if (kind == "layout") {
            const auto words = splitWords(line, 3);
            if (words.size() != 3 || words[1].size() != 1) {
                return fail("expected: layout <letter> <type>");
            }
            layout.letter_ = words[1].front();
            layout.layoutType_ = std::string(words[2]);
        } else if (kind == "family") {
            const auto words = splitWords(line, 2);
            if (words.size() != 2 || words[1].size() != 3) {
                return fail("expected: family <code>");
            }
            layout.family_ = std::string(words[1]);
        } else if (kind == "size") {
            const auto words = splitWords(line, 3);
            if (words.size() != 3 || !toDouble(words[1], layout.width_) ||
                !toDouble(words[2], layout.height_)) {
                return fail("expected: size <width> <height>");
            }
        } else if (kind == "key") {
            const auto words = splitWords(line, 8);
            LayoutKey key;
            long number = 0;
            long usage = 0;
            UnitRect rect;
            if (words.size() != 8 || !toInt(words[1], number, 10) || !toInt(words[2], usage, 16) ||
                !toRect(words, 3, rect)) {
                return fail("expected: key <number> <usage> <x> <y> <w> <h> <name>");
            }
            // Checked on the long values, before the casts below could change them.
            if (number < 1 || number > 127 || usage < 0 || usage > 0xFFFF) {
                return fail("key number must be 1..127 and usage 16 bits");
            }
            // Numbers stay unique, so keyByNumber has just one possible answer.
            if (layout.keyByNumber(static_cast<int>(number)) != nullptr) {
                return fail("key number " + std::to_string(number) + " is used twice");
            }
            key.number = static_cast<int>(number);
            key.usage = static_cast<unsigned>(usage);
            key.rects.push_back(rect);
            key.name = std::string(words[7]);
            layout.keys_.push_back(std::move(key));
        } else if (kind == "rect") {
            const auto words = splitWords(line, 5);
            UnitRect rect;
            if (layout.keys_.empty() || words.size() != 5 || !toRect(words, 1, rect)) {
                return fail("expected: rect <x> <y> <w> <h> after a key");
            }
            // Belongs to the latest key line, so moving a rect line in the source can attach it to
            // another key. The order of the rectangles is kept.
            layout.keys_.back().rects.push_back(rect);
        } else if (kind == "led") {
            const auto words = splitWords(line, 6);
            LayoutLed led;
            if (words.size() != 6 || !toRect(words, 1, led.rect)) {
                return fail("expected: led <x> <y> <w> <h> <name>");
            }
            led.name = std::string(words[5]);
            layout.leds_.push_back(std::move(led));
        } else {
            return fail("unknown line '" + std::string(kind) + "'");
        }
    }
    if (layout.letter_ == 0 || layout.width_ <= 0 || layout.height_ <= 0 || layout.keys_.empty()) {
        lineNumber = 0;
        return fail("a layout needs a layout line, a size line and keys");
    }
    return layout;
}

// The pointer leads into this layout's own key list, so it must not be used after the layout is
// gone.
const LayoutKey* KeyboardLayout::keyByNumber(int number) const {
    for (const LayoutKey& key : keys_) {
        if (key.number == number) {
            return &key;
        }
    }
    return nullptr;
}

// A field of 15 by 5 units gives a panel 15 * 32 + 1 = 481 points wide and 5 * 32 + 43 = 203 high.
PointRect KeyboardLayout::panel() const {
    return PointRect{kMarginX, kMarginY, width_ * kUnit + 2 * kPanelPad,
                     height_ * kUnit + kLedStrip};
}

PointRect KeyboardLayout::body() const {
    const PointRect p = panel();
    return PointRect{0, 0, p.width + 2 * kMarginX, p.height + 2 * kMarginY};
}

// The gap is taken off on all four sides, so neighbouring frames are two gaps apart. A 1 by 1 key
// at 0, 0 gets the frame 93.5, 84 with a size of 30 by 30.
PointRect KeyboardLayout::keyFrame(const UnitRect& r) const {
    const double originX = kMarginX + kPanelPad;
    const double originY = kMarginY + kLedStrip;
    return PointRect{originX + r.x * kUnit + kKeyGap, originY + r.y * kUnit + kKeyGap,
                     r.width * kUnit - 2 * kKeyGap, r.height * kUnit - 2 * kKeyGap};
}

// The face sits higher than the middle of its frame: 2 points are left above it and 4 below. The
// 30 by 30 frame at 93.5, 84 gets a face at 97.5, 86 of 22 by 24.
PointRect KeyboardLayout::keytop(const UnitRect& r) const {
    const PointRect frame = keyFrame(r);
    return PointRect{frame.x + kKeytopInset, frame.y + kKeytopInset / 2,
                     frame.width - 2 * kKeytopInset, frame.height - 1.5 * kKeytopInset};
}

PointRect KeyboardLayout::ledFrame(const UnitRect& r) const {
    // LED windows sit in the strip above the key field; their unit y is negative.
    return PointRect{kMarginX + kPanelPad + r.x * kUnit, kMarginY + kLedStrip + r.y * kUnit,
                     r.width * kUnit, r.height * kUnit};
}

}  // namespace kalvero::layouts
