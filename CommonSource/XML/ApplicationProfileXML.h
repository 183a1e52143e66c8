#pragma once

#include <optional>
#include <string>

#include "CommonSource/XML/ApplicationProfile.h"
#include "CommonSource/XML/SettingsXMLReader.h"

namespace kalvero {

// The member "profile.xml" of Application.ini, root "ApplicationProfile"; the
// reader takes the fields the record has and ignores the rest.
class ApplicationProfileXML : public SettingsXMLReader<ApplicationProfile> {
  public:
    // The document with LF line ends, elements in the older program's order.
    static std::optional<std::string> construct(const ApplicationProfile& profile);
};

}  // namespace kalvero
