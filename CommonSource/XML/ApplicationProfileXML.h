#pragma once

#include "CommonSource/XML/ApplicationProfile.h"
#include "CommonSource/XML/SettingsXMLReader.h"

namespace kalvero {

// Reads the member "profile.xml" of Application.ini, root "ApplicationProfile";
// it takes the fields the record has and ignores the rest.
class ApplicationProfileXML : public SettingsXMLReader<ApplicationProfile> {};

}  // namespace kalvero
