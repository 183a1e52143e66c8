#pragma once

#include "CommonSource/XML/RerirezProfile.h"
#include "CommonSource/XML/SettingsXMLReader.h"

namespace kalvero {

// Reads the member "profile.xml" of KALVERO_RERIREZ.ini, root "RerirezProfile".
class RerirezProfileXML : public SettingsXMLReader<RerirezProfile> {
  protected:
    void readOwn(const std::string& key, const std::string& text) override;
};

}  // namespace kalvero
