#pragma once

#include "CommonSource/XML/DefaultProfile.h"
#include "CommonSource/XML/XmlRecordReader.h"

namespace kalvero {

// Reads the member "profile.xml" of Application.def: the groups
// "LocalizeList" and "StanderdColor", each of "string" elements.
class DefaultProfileXML : public XmlRecordReader {
  public:
    DefaultProfile profile;
    bool isParseLocalizeListGroup = false;
    bool isParseStanderdColorGroup = false;

  protected:
    void startElement(std::string_view elementName) override;
    void endElement(std::string_view elementName) override;
    void elementText(const std::string& key, const std::string& text) override;
};

}  // namespace kalvero
