/*
 * Turns parser callbacks into the reader's own hooks: text gathers in a buffer while a key is set,
 * and every start or end tag delivers it before the key changes.
 */
#include "CommonSource/XML/XmlRecordReader.h"

#include "platform/files/XmlParser.h"

namespace kalvero {

bool XmlRecordReader::parse(std::string_view bytes) {
    platform::XmlParser parser(bytes);
    parser.setDelegate(this);
    return parser.parse();
}

void XmlRecordReader::didStartElement(platform::XmlParser& /*parser*/,
                                      std::string_view elementName) {
    flushText();
    startElement(elementName);
}

void XmlRecordReader::didEndElement(platform::XmlParser& /*parser*/, std::string_view elementName) {
    flushText();
    // The flush needs the key, so it comes first; clearing it makes whitespace between elements
    // fall away.
    tmpKey.reset();
    endElement(elementName);
}

void XmlRecordReader::foundCharacters(platform::XmlParser& /*parser*/, std::string_view string) {
    if (tmpKey) {
        text_ += string;
        hasText_ = true;
    }
}

void XmlRecordReader::flushText() {
    if (tmpKey && hasText_) {
        elementText(*tmpKey, text_);
    }
    text_.clear();
    hasText_ = false;
}

}  // namespace kalvero
