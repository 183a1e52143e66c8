#pragma once

#include <string>
#include <vector>

namespace kalvero::platform {

// The system's current locale, as far as the layers below the user interface
// need it.
class SystemLocale {
  public:
    // The ISO 639 language code of the current locale ("ja", "en"), or "C"
    // for the plain C locale.
    static std::string languageCode();
    // The user's preferred languages, most preferred first ("ja-JP", "en-US").
    static std::vector<std::string> preferredLanguages();
};

}  // namespace kalvero::platform
