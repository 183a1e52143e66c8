/*
 * Pairs each top-level key of the root dictionary with the value element that follows it. A key's
 * text waits in pendingKey_ until a value uses it up, and depth_ keeps the contents of nested
 * containers out.
 */
#include "CommonSource/XML/PropertyListXML.h"

namespace kalvero {

void PropertyListXML::startElement(std::string_view name) {
    if (name == "dict" || name == "array") {
        // Using up the key here, before depth_ grows, records the nested container as empty text.
        if (depth_ == 1 && !pendingKey_.empty()) {
            dictionary[pendingKey_] = std::string();
            pendingKey_.clear();
        }
        hasDictionary = hasDictionary || (depth_ == 0 && name == "dict");
        ++depth_;
        tmpKey.reset();
        return;
    }
    // Booleans carry their value in the element name, so they are stored at the start tag.
    if (depth_ == 1 && (name == "true" || name == "false") && !pendingKey_.empty()) {
        dictionary[pendingKey_] = std::string(name);
        pendingKey_.clear();
    }
    tmpKey = std::string(name);
}

void PropertyListXML::endElement(std::string_view name) {
    if (name == "dict" || name == "array") {
        --depth_;
    } else if (depth_ == 1 && name != "key" && !pendingKey_.empty()) {
        // A value element without text (an empty string) ends here.
        dictionary.try_emplace(pendingKey_, std::string());
        pendingKey_.clear();
    }
}

void PropertyListXML::elementText(const std::string& key, const std::string& text) {
    if (depth_ != 1) {
        return;
    }
    if (key == "key") {
        pendingKey_ = text;
    } else if (!pendingKey_.empty()) {
        dictionary[pendingKey_] = text;
        pendingKey_.clear();
    }
}

}  // namespace kalvero
