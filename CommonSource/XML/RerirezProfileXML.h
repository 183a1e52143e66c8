#pragma once

#include <optional>
#include <string>

#include "CommonSource/XML/RerirezProfile.h"
#include "CommonSource/XML/SettingsXMLReader.h"

namespace kalvero {

// The member "profile.xml" of KALVERO_RERIREZ.ini, root "RerirezProfile".
class RerirezProfileXML : public SettingsXMLReader<RerirezProfile> {
  public:
    // The document with LF line ends.
    static std::optional<std::string> construct(const RerirezProfile& profile);

  protected:
    void readOwn(const std::string& key, const std::string& text) override;
};

}  // namespace kalvero
