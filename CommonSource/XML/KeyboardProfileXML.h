#pragma once

#include <optional>

#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/XmlRecordReader.h"

namespace kalvero {

// Reads the XML document of a keyboard definition. Elements are recognised by
// name at any depth; inside a "KeytopEntry" only the key's own names count.
class KeyboardProfileXML : public XmlRecordReader {
  public:
    KeyboardProfile keyboardProfile;
    bool isParseKeytopGroup = false;
    std::optional<KeyboardProfile::KeytopEntry> keytop;

  protected:
    void startElement(std::string_view elementName) override;
    void endElement(std::string_view elementName) override;
    void elementText(const std::string& key, const std::string& text) override;

  private:
    void keytopText(const std::string& key, const std::string& text);
};

}  // namespace kalvero
