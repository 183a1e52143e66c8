#pragma once

#include <string>
#include <vector>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/WINDOWPLACEMENT.h"
#include "platform/files/XmlElement.h"

namespace kalvero {

// Groups the settings documents of the three programs write alike.
class SettingsXMLWriter {
  public:
    SettingsXMLWriter() = delete;

    // "WindowPlacement": "length", "flags", "showCmd", "minPosition" and
    // "maxPosition" ("X", "Y") and "normalPosition" ("Left", "Top", "Right",
    // "Bottom" for x, y, width, height), coordinates as whole numbers.
    static void addWindowPlacement(platform::XmlElement& parent, const WINDOWPLACEMENT& placement);
    // A group of one "string" element per entry, in order.
    static void addStringList(platform::XmlElement& parent, const std::string& name,
                              const std::vector<std::string>& list);
    // The name of a setting tab (ApcSetting to MOtherSetting); "None" for
    // any other tab, which the older programs do not know.
    static std::string settingTabName(FunctionTab tab);
};

}  // namespace kalvero
