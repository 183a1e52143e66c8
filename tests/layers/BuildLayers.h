#pragma once

#include <istream>
#include <string>
#include <vector>

#include "layers/LayerCheck.h"

namespace kalvero::test {

// The layers of the tree as the build defines them, read from the file the
// configure writes (kalvero-layers.txt, see kalvero_write_layers in
// cmake/Kalvero.cmake): each library and program of the tree, the folders of
// its sources, whether it links a Qt GUI module, the libraries it links and
// the headers above it that it calls up through. Libraries come bottom-up, in
// the order the build defines them.
class BuildLayers {
  public:
    explicit BuildLayers(std::istream& text);

    // One layer per folder holding a target's sources: it may include the
    // folders of the libraries its targets link (and, through them, what
    // those link), and the headers it calls up through.
    std::vector<Layer> layers() const;

    // Each link from a library to one defined after it, that is above it.
    std::vector<std::string> upwardLinks() const;

    bool empty() const { return targets_.empty(); }

  private:
    struct Target {
        bool library = false;
        std::string name;
        std::vector<std::string> folders;
        bool qtGui = false;
        std::vector<std::string> links;
        std::vector<std::string> callsUp;
    };

    const Target* library(const std::string& name) const;

    std::vector<Target> targets_;
};

}  // namespace kalvero::test
