/*
 * Walks a source tree, resolves the #include lines of its .h and .cpp files to files of that tree,
 * and reports those that the including folder's layer does not permit. The constructor indexes the
 * layers by folder and gathers the names of the Qt GUI headers; check() picks the files, and
 * checkFile() tests each against the set that reachable() works out for its folder. Nothing is
 * changed after construction, so one object can check several trees.
 */
#include "layers/LayerCheck.h"

#include <fstream>
#include <regex>
#include <utility>

namespace kalvero::test {

namespace fs = std::filesystem;

LayerCheck::LayerCheck(std::vector<Layer> layers, std::set<std::string> anything,
                       fs::path qtHeaders)
    : anything_(std::move(anything)) {
    for (Layer& layer : layers) {
        // Copied first, because the layer is moved from in the same call that needs its folder as
        // the key. If two layers name one folder, the first stays.
        const std::string folder = layer.folder;
        layers_.emplace(folder, std::move(layer));
    }
    for (const std::string& module : qtGuiModules()) {
        // With the error code, a module folder that cannot be opened yields no entries instead of
        // throwing.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(qtHeaders / module, error)) {
            guiHeaders_.insert(entry.path().filename().string());
        }
        guiHeaders_.insert(module);
    }
}

const std::vector<std::string>& LayerCheck::qtGuiModules() {
    static const std::vector<std::string> modules = {
        "QtGui",        "QtWidgets", "QtPrintSupport", "QtSvg",
        "QtSvgWidgets", "QtOpenGL",  "QtOpenGLWidgets"};
    return modules;
}

// Follows `below` from folder to folder, starting with the folder itself. `seen` lets each name be
// queued only once, so layers that refer to each other still end the walk. With mid above "low"
// and "top/Hook.h", the result is mid, low and top/Hook.h, but not top.
std::set<std::string> LayerCheck::reachable(const std::string& folder) const {
    std::set<std::string> seen{folder};
    std::vector<std::string> open{folder};
    while (!open.empty()) {
        const std::string next = open.back();
        open.pop_back();
        const auto layer = layers_.find(next);
        if (layer == layers_.end()) {
            continue;
        }
        for (const std::string& below : layer->second.below) {
            const bool header = below.ends_with(".h");
            if (seen.insert(below).second && !header) {
                open.push_back(below);
            }
        }
    }
    return seen;
}

bool LayerCheck::isQtGuiHeader(const std::string& name) const {
    // "QtGui/QImage" is recognised by its module, "QtGui"; a plain "QImage" has no slash, so the
    // whole name is looked up.
    const std::string first = name.substr(0, name.find('/'));
    return guiHeaders_.contains(first) || guiHeaders_.contains(name);
}

std::vector<LayerViolation> LayerCheck::check(const fs::path& root) const {
    std::vector<LayerViolation> found;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string relative = fs::relative(it->path(), root).generic_string();
        if (it->is_directory()) {
            const std::string name = it->path().filename().string();
            // Only folders directly under the root count as build trees: "build-debug" is skipped,
            // "low/build" is still walked.
            const bool buildTree = it.depth() == 0 && name.starts_with("build");
            if (anything_.contains(relative) || name.starts_with(".") || buildTree) {
                it.disable_recursion_pending();
            }
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (extension == ".h" || extension == ".cpp") {
            checkFile(root, it->path(), fs::path(relative).parent_path().generic_string(), found);
        }
    }
    return found;
}

void LayerCheck::checkFile(const fs::path& root, const fs::path& file, const std::string& folder,
                           std::vector<LayerViolation>& found) const {
    // Anchored at the start of the line, so an #include behind "//" does not match, while spaces
    // around the "#" do no harm.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const std::string where = fs::relative(file, root).generic_string();
    const auto layer = layers_.find(folder);
    if (layer == layers_.end()) {
        found.push_back({where, 0, "", "its folder " + folder + " has no layer"});
        return;
    }
    const std::set<std::string> allowed = reachable(folder);
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (text.find('#') == std::string::npos || !std::regex_search(text, match, includeLine)) {
            continue;
        }
        const std::string name = match[2];
        fs::path target;
        if (match[1] == "\"" && fs::exists(file.parent_path() / name)) {
            // The canonical path removes "..": from mid, "../top/Window.h" comes out as
            // top/Window.h, so its owner is top however the include is spelt.
            target = fs::weakly_canonical(file.parent_path() / name);
        } else if (fs::exists(root / name)) {
            target = fs::weakly_canonical(root / name);
        }
        if (target.empty()) {
            if (!layer->second.qtGui && isQtGuiHeader(name)) {
                found.push_back({where, line, name, folder + " may not use Qt's GUI modules"});
            }
            continue;
        }
        const std::string header =
            fs::relative(target, fs::weakly_canonical(root)).generic_string();
        const std::string owner = fs::path(header).parent_path().generic_string();
        // Either the whole folder is permitted or this one header is. With "top/Hook.h" in its
        // `below`, mid may include that header, while top/Window.h fails on both counts.
        if (!allowed.contains(owner) && !allowed.contains(header)) {
            found.push_back({where, line, name, folder + " may not include " + owner});
        }
    }
}

}  // namespace kalvero::test
