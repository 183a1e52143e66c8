#include "platform/files/XmlElement.h"

#include "platform/files/Utf8.h"

namespace kalvero::platform {

namespace {

// Escapes text for element content. A CR is kept as a reference so that it
// survives the reader's line-end normalisation; the other control characters
// cannot appear in an XML 1.0 document at all and are left out, and bytes
// that are no UTF-8 are replaced, so the document always reads back.
void appendEscaped(std::string& out, const std::string& text) {
    for (const char c : Utf8::repaired(text)) {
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
            default:
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') {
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
    const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    out += indent + "<" + name_ + ">";
    if (children_.empty()) {
        appendEscaped(out, text_);
    } else {
        out += "\n";
        for (const auto& child : children_) {
            child->write(out, depth + 1);
        }
        out += indent;
    }
    out += "</" + name_ + ">\n";
}

}  // namespace kalvero::platform
