#pragma once

#include <string>

namespace kalvero {

// What a program says about itself in its About window: its name, its short
// version and its copyright notice, for the running program
// (AppParam::applicationType).
class BundleInfo {
  public:
    static std::string bundleName();
    static std::string shortVersionString();
    static std::string humanReadableCopyright();
};

}  // namespace kalvero
