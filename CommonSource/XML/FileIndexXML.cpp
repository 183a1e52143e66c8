/*
 * Converts between index.xml and lists of name and sign. On reading, the start of a FileIndexEntry
 * opens a fresh entry, elementText fills it, and the end tag moves it into fileIndex, so entries
 * keep document order. An entry without a "Sign" is still kept, with an empty sign.
 */
#include "CommonSource/XML/FileIndexXML.h"

#include "platform/files/XmlElement.h"

namespace kalvero {

std::string FileIndexXML::construct(const std::vector<std::array<std::string, 2>>& fileList) {
    platform::XmlElement root("FileIndex");
    platform::XmlElement& list = root.addGroup("List");
    for (const auto& [name, sign] : fileList) {
        list.addGroup("FileIndexEntry").add("Name", name).add("Sign", sign);
    }
    return root.document();
}

void FileIndexXML::startElement(std::string_view elementName) {
    if (elementName == "FileIndexEntry") {
        isParseEntryGroup = true;
        entry = FileIndex::FileIndexEntry{};
    } else {
        tmpKey = std::string(elementName);
    }
}

void FileIndexXML::endElement(std::string_view elementName) {
    if (elementName == "FileIndexEntry") {
        if (entry) {
            fileIndex.fileIndexEntry.push_back(std::move(*entry));
            // Moving the value out leaves the optional engaged, so this reset is what marks that
            // no entry is open.
            entry.reset();
        }
        isParseEntryGroup = false;
    }
}

void FileIndexXML::elementText(const std::string& key, const std::string& text) {
    if (!isParseEntryGroup || !entry) {
        return;
    }
    if (key == "Name") {
        entry->name = text;
    } else if (key == "Sign") {
        entry->sign = text;
    }
}

}  // namespace kalvero
