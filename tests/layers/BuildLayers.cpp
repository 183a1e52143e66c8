/*
 * Turns the build's tab-separated target lines into targets_, kept in file order, and answers two
 * questions from them. layers() merges targets by folder and ignores their order, while
 * upwardLinks() rests on it, taking a library's line number as its height.
 */
#include "layers/BuildLayers.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace kalvero::test {

namespace {

// Empty parts in the middle are kept but one at the end is lost: "a,,b" gives three parts, "a,"
// gives one. Hence an empty last field must be written "-", or its line would come out a field
// short.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

// A field's items; "-" stands for none.
std::vector<std::string> items(const std::string& field) {
    return field == "-" ? std::vector<std::string>() : splitOn(field, ',');
}

}  // namespace

BuildLayers::BuildLayers(std::istream& text) {
    for (std::string line; std::getline(text, line);) {
        const std::vector<std::string> fields = splitOn(line, '\t');
        // Lines of any other shape are skipped silently; if none fits, empty() stays true.
        if (fields.size() != 6) {
            continue;
        }
        targets_.push_back({fields[0] == "library", fields[1], items(fields[2]), fields[3] == "1",
                            items(fields[4]), items(fields[5])});
    }
}

// The pointer leads into targets_, which is filled in the constructor alone.
const BuildLayers::Target* BuildLayers::library(const std::string& name) const {
    const auto found = std::find_if(targets_.begin(), targets_.end(), [&](const Target& target) {
        return target.library && target.name == name;
    });
    return found == targets_.end() ? nullptr : &*found;
}

std::vector<Layer> BuildLayers::layers() const {
    std::map<std::string, Layer> byFolder;
    for (const Target& target : targets_) {
        for (const std::string& folder : target.folders) {
            // Several targets may have sources in one folder. They share this entry: one that
            // links a Qt GUI module sets qtGui for the folder, and their lists in `below` are
            // joined, duplicates included.
            Layer& layer = byFolder[folder];
            layer.folder = folder;
            layer.qtGui = layer.qtGui || target.qtGui;
            for (const std::string& name : target.links) {
                // Only direct links are entered here, as LayerCheck::reachable() follows them
                // further. Names that are no library of the tree add nothing.
                if (const Target* linked = library(name)) {
                    layer.below.insert(layer.below.end(), linked->folders.begin(),
                                       linked->folders.end());
                }
            }
            layer.below.insert(layer.below.end(), target.callsUp.begin(), target.callsUp.end());
        }
    }
    std::vector<Layer> layers;
    for (auto& [folder, layer] : byFolder) {
        layers.push_back(std::move(layer));
    }
    return layers;
}

std::vector<std::string> BuildLayers::upwardLinks() const {
    std::vector<std::string> found;
    std::set<std::string> below;
    for (const Target& target : targets_) {
        if (!target.library) {
            continue;
        }
        for (const std::string& name : target.links) {
            // `below` holds the libraries of earlier lines, so a link passes only if it names one
            // of those.
            if (!below.contains(name)) {
                found.push_back(target.name + " links " + name + ", a library above it");
            }
        }
        below.insert(target.name);
    }
    return found;
}

}  // namespace kalvero::test
