#pragma once

#include <map>
#include <string>

#include "CommonSource/XML/XmlRecordReader.h"

namespace kalvero {

// Reads the XML form of a property list whose root is one dictionary: the
// top-level keys with the text of their values ("true"/"false" for booleans).
// Values that are themselves dictionaries or arrays are kept as empty text.
class PropertyListXML : public XmlRecordReader {
  public:
    std::map<std::string, std::string> dictionary;
    // True once the root dictionary was seen.
    bool hasDictionary = false;

  protected:
    void startElement(std::string_view elementName) override;
    void endElement(std::string_view elementName) override;
    void elementText(const std::string& key, const std::string& text) override;

  private:
    int depth_ = 0;  // nesting of dict and array elements
    std::string pendingKey_;
};

}  // namespace kalvero
