#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "CommonSource/XML/MouseProfile.h"
#include "CommonSource/XML/XmlRecordReader.h"

namespace kalvero {

// Reads the XML document of a mouse definition. Elements are recognised by
// name at any depth; inside "TabBodyImages" only picture names count, inside a
// "ButtonEntry" only the button's own names.
class MouseProfileXML : public XmlRecordReader {
  public:
    MouseProfile mouseProfile;
    bool isParseTabBodyImages = false;
    bool isParseButtonGroup = false;
    std::optional<MouseProfile::ButtonEntry> buttonEntry;

  protected:
    void startElement(std::string_view elementName) override;
    void endElement(std::string_view elementName) override;
    void elementText(const std::string& key, const std::string& text) override;

  private:
    void tabBodyImageText(const std::string& key, const std::string& text);
    void buttonText(const std::string& key, const std::string& text);
};

}  // namespace kalvero
