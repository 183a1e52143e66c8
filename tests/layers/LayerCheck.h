#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kalvero::test {

// One layer of the tree: a folder (relative to the source root), the folders
// directly below it that it may include, and whether it may use Qt's GUI
// modules. What a folder below may include, the folder may include too. An
// entry of `below` naming a header (".h") permits that header alone and is
// not followed further: an interface a lower folder calls up through.
struct Layer {
    std::string folder;
    std::vector<std::string> below;
    bool qtGui = false;
};

// An #include against the layers: where it is and why it is refused.
struct LayerViolation {
    std::string file;
    int line = 0;
    std::string include;
    std::string reason;
};

// Reads every #include of the C++ files under `root` and checks each against
// `layers`. An include is resolved as the compiler would: beside the file for
// a quoted name, then against the source root (every library has it on its
// include path, so angle brackets reach the tree too); names found in neither
// are outside the tree; of those, a folder without `qtGui` may name none from
// the Qt GUI modules (qtGuiModules(), found below `qtHeaders`).
// Folders listed in `anything` (tests, benchmarks) may include anything; every
// other folder holding C++ files must have a layer.
class LayerCheck {
  public:
    LayerCheck(std::vector<Layer> layers, std::set<std::string> anything,
               std::filesystem::path qtHeaders);

    std::vector<LayerViolation> check(const std::filesystem::path& root) const;

    static const std::vector<std::string>& qtGuiModules();

  private:
    std::set<std::string> reachable(const std::string& folder) const;
    void checkFile(const std::filesystem::path& root, const std::filesystem::path& file,
                   const std::string& folder, std::vector<LayerViolation>& found) const;
    bool isQtGuiHeader(const std::string& name) const;

    std::map<std::string, Layer> layers_;
    std::set<std::string> anything_;
    std::set<std::string> guiHeaders_;
};

}  // namespace kalvero::test
