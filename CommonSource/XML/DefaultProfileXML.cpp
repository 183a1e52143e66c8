/*
 * Collects the "string" texts of two groups into two lists. The start and end handlers switch a
 * flag for each group, and elementText uses the flags to pick the list, so document order is kept
 * and duplicates stay.
 */
#include "CommonSource/XML/DefaultProfileXML.h"

namespace kalvero {

void DefaultProfileXML::startElement(std::string_view elementName) {
    if (elementName == "LocalizeList") {
        isParseLocalizeListGroup = true;
    } else if (elementName == "StanderdColor") {
        isParseStanderdColorGroup = true;
    } else {
        tmpKey = std::string(elementName);
    }
}

void DefaultProfileXML::endElement(std::string_view elementName) {
    if (elementName == "LocalizeList") {
        isParseLocalizeListGroup = false;
    } else if (elementName == "StanderdColor") {
        isParseStanderdColorGroup = false;
    }
}

void DefaultProfileXML::elementText(const std::string& key, const std::string& text) {
    // A "string" outside both groups passes this test but reaches neither list.
    if (key != "string") {
        return;
    }
    if (isParseLocalizeListGroup) {
        profile.localizeList.push_back(text);
    }
    if (isParseStanderdColorGroup) {
        profile.standerdColor.push_back(text);
    }
}

}  // namespace kalvero
