#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/XmlParserDelegate.h"

namespace kalvero {

// Base of the record readers. It keeps `tmpKey`, the element whose text is
// awaited, and joins the pieces in which the parser may deliver one element's
// text, so that a reader sees each text once and whole (a path holding "&"
// arrives in three pieces). An element without text delivers nothing.
class XmlRecordReader : public platform::XmlParserDelegate {
  public:
    // Parses `bytes` with this reader as delegate; true when well-formed.
    // What was read before a fault stays in the reader's record.
    bool parse(std::string_view bytes);

    std::optional<std::string> tmpKey;

  protected:
    // An element starts; by default it becomes tmpKey.
    virtual void startElement(std::string_view elementName) { tmpKey = std::string(elementName); }
    // An element ends, after tmpKey has been cleared.
    virtual void endElement(std::string_view /*elementName*/) {}
    // The whole text that arrived while `key` was tmpKey.
    virtual void elementText(const std::string& key, const std::string& text) = 0;

  private:
    void didStartElement(platform::XmlParser& parser, std::string_view elementName) final;
    void didEndElement(platform::XmlParser& parser, std::string_view elementName) final;
    void foundCharacters(platform::XmlParser& parser, std::string_view string) final;
    void flushText();

    std::string text_;
    bool hasText_ = false;
};

}  // namespace kalvero
