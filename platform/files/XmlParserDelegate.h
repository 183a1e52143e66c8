#pragma once

#include <string_view>

namespace kalvero::platform {

class XmlParser;

// Receives the events of an XmlParser as it reads a document. The text of one
// element may arrive in several pieces (around entity references and line
// ends); delegates that need it whole join the pieces themselves.
class XmlParserDelegate {
  public:
    virtual ~XmlParserDelegate() = default;
    virtual void parserDidStartDocument(XmlParser& /*parser*/) {}
    virtual void didStartElement(XmlParser& parser, std::string_view elementName) = 0;
    virtual void didEndElement(XmlParser& parser, std::string_view elementName) = 0;
    virtual void foundCharacters(XmlParser& parser, std::string_view string) = 0;
    // Called only when the whole document was read without a fault.
    virtual void parserDidEndDocument(XmlParser& /*parser*/) {}
};

}  // namespace kalvero::platform
