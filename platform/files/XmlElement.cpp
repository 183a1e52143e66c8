#include "platform/files/XmlElement.h"

#include <algorithm>
#include <string_view>

#include "platform/files/Utf8.h"

namespace kalvero::platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Whether the (well-formed) text at `at` starts with U+FFFE or U+FFFF, the two
// characters of the Basic Multilingual Plane that XML 1.0 forbids.
bool isNonCharacterAt(std::string_view text, std::size_t at) {
    return text.substr(at, 2) == "\xEF\xBF" && at + 2 < text.size() &&
           (text[at + 2] == '\xBE' || text[at + 2] == '\xBF');
}

// Whether the byte can be written as it stands: printable ASCII other than
// the three characters markup gives a meaning.
bool isPlain(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '&' && c != '<' && c != '>';
}

// Escapes text for element content. A CR is kept as a reference so that it
// survives the reader's line-end normalisation. Every character an XML 1.0
// document cannot hold in any form (bytes that are no UTF-8, control
// characters other than tab, LF and CR, U+FFFE and U+FFFF) is written as
// U+FFFD, so the document always reads back and shows where something was.
void appendEscaped(std::string& out, const std::string& text) {
    // Most settings are numbers, names and paths: printable ASCII, written
    // whole without the UTF-8 repair's copy.
    if (std::all_of(text.begin(), text.end(), isPlain)) {
        out += text;
        return;
    }
    const std::string repaired = Utf8::repaired(text);
    for (std::size_t i = 0; i < repaired.size(); ++i) {
        const char c = repaired[i];
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#xD;";
                break;
            case '\t':
            case '\n':
                out += c;
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += kReplacement;
                } else if (isNonCharacterAt(repaired, i)) {
                    out += kReplacement;
                    i += 2;
                } else {
                    out += c;
                }
        }
    }
}

}  // namespace

XmlElement::XmlElement(std::string name, std::string text)
    : name_(std::move(name)), text_(std::move(text)) {}

XmlElement& XmlElement::add(std::string name, std::string text) {
    children_.push_back(std::make_unique<XmlElement>(std::move(name), std::move(text)));
    return *this;
}

XmlElement& XmlElement::addGroup(std::string name) {
    children_.push_back(std::make_unique<XmlElement>(std::move(name)));
    return *children_.back();
}

std::string XmlElement::document() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    write(out, 0);
    return out;
}

void XmlElement::write(std::string& out, int depth) const {
    const std::size_t indent = static_cast<std::size_t>(depth) * 4;
    out.append(indent, ' ').append("<").append(name_).append(">");
    if (children_.empty()) {
        appendEscaped(out, text_);
    } else {
        out += '\n';
        for (const auto& child : children_) {
            child->write(out, depth + 1);
        }
        out.append(indent, ' ');
    }
    out.append("</").append(name_).append(">\n");
}

}  // namespace kalvero::platform
