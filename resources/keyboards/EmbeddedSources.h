#pragma once

#include <string_view>
#include <vector>

namespace kalvero::layouts {

struct EmbeddedSource {
    const char* name;
    std::string_view text;
};

// Generated at build time from layouts/*.layout and families.txt.
const std::vector<EmbeddedSource>& embeddedLayouts();
std::string_view embeddedFamilies();

}  // namespace kalvero::layouts
