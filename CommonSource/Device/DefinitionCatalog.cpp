/*
 * Turns definition file paths into a list that holds one definition per model. A scan joins the
 * program's sorted paths with those of a shared folder, loads them in turn, skips what does not
 * load or is too old, and lets addNewest settle duplicates; picture checks run last, on the
 * survivors. The prefix lookup is a separate step that works on a finished list. No state is kept
 * here between calls.
 */
#include "CommonSource/Device/DefinitionCatalog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "CommonSource/XML/DeviceProfile.h"

namespace kalvero {
namespace {

// Reads the whole of `text` as a number from 0 to `limit`. Trailing characters, a plus sign or an
// int overflow give none; leading zeros are accepted, so "007" reads as 7.
std::optional<int> decimalComponent(std::string_view text, int limit) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > limit) {
        return std::nullopt;
    }
    return value;
}

std::string upper(std::string text) {
    // std::toupper is undefined for negative values other than EOF, hence the unsigned char
    // parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

std::optional<double> DefinitionCatalog::profileVersionNumber(const std::string& profileVersion) {
    std::vector<std::string_view> parts;
    std::string_view rest = profileVersion;
    for (std::size_t at = rest.find('_'); at != std::string_view::npos; at = rest.find('_')) {
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    parts.push_back(rest);
    if (parts.size() < 4) {
        return std::nullopt;
    }
    const auto a = decimalComponent(parts[1], 999999);
    const auto b = decimalComponent(parts[2], 999);
    const auto c = decimalComponent(parts[3], 999);
    if (!a || !b || !c) {
        return std::nullopt;
    }
    char text[32];
    // Zero padding keeps the numeric order right: "KB_1_2_3" gives 1002.003 and "KB_1_10_0" gives
    // 1010.000. The limits above cap the text at 13 characters, which fits the buffer.
    std::snprintf(text, sizeof text, "%d%03d.%03d", *a, *b, *c);
    return std::strtod(text, nullptr);
}

void DefinitionCatalog::addNewest(std::vector<std::shared_ptr<DeviceProfile>>& list,
                                  const std::shared_ptr<DeviceProfile>& definition) {
    bool keepOlder = false;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->modelNumber != definition->modelNumber) {
            continue;
        }
        if ((*it)->dProfileVersion <= definition->dProfileVersion) {
            // The erase invalidates `it`, so the loop has to end here. One removal is enough,
            // because the list never holds two definitions of one model.
            list.erase(it);
            break;
        }
        keepOlder = true;
    }
    if (!keepOlder) {
        list.push_back(definition);
    }
}

std::vector<std::shared_ptr<DeviceProfile>> DefinitionCatalog::enumDeviceProfile(
    const Series& series, bool verifyProfile, AppError& result) {
    std::vector<std::string> paths = series.applicationPaths;
    std::sort(paths.begin(), paths.end());
    const std::vector<std::string> dropped = definitionPaths(series.computerFolder);
    // Order matters for ties: addNewest lets a later definition replace one of equal version, so a
    // file in the shared folder wins over the program's own.
    paths.insert(paths.end(), dropped.begin(), dropped.end());

    result = AppError::NoError;
    std::vector<std::shared_ptr<DeviceProfile>> list =
        newestDefinitions(paths, series.minimumVersion, series.load, result);
    if (verifyProfile) {
        std::erase_if(list,
                      [&](const auto& definition) { return !series.picturesLoad(*definition); });
    }
    return list;
}

std::vector<std::string> DefinitionCatalog::definitionPaths(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code ec;
    // With the error_code overloads a failure does not throw; it ends the loop, and the paths
    // found so far are returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = folder + "/" + it->path().filename().string();
        const std::string extension = fs::path(path).extension().string();
        if (extension == ".key" || extension == ".mou") {
            paths.push_back(path);
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::shared_ptr<DeviceProfile> DefinitionCatalog::definitionByPrefix(
    const std::string& model, const std::vector<std::shared_ptr<DeviceProfile>>& list) {
    const std::string wanted = upper(model);
    for (const auto& definition : list) {
        if (!definition->modelNumber.empty() &&
            wanted.starts_with(upper(definition->modelNumber))) {
            return definition;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<DeviceProfile>> DefinitionCatalog::newestDefinitions(
    const std::vector<std::string>& paths, double minimumVersion, const Loader& load,
    AppError& result) {
    std::vector<std::shared_ptr<DeviceProfile>> list;
    for (const std::string& path : paths) {
        const std::shared_ptr<DeviceProfile> definition = load(path, result);
        if (!definition) {
            continue;
        }
        const auto version = profileVersionNumber(definition->profileVersion);
        if (!version || *version < minimumVersion) {
            continue;
        }
        // addNewest compares dProfileVersion, so it must be set before the call.
        definition->dProfileVersion = *version;
        definition->profilePath = path;
        addNewest(list, definition);
    }
    return list;
}

}  // namespace kalvero
