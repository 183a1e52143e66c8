#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppError.h"

namespace kalvero {

class DeviceProfile;

// The rules both programs' device enumerations keep for definition files:
// how a definition's version reads, which of two definitions of one model
// stays, and which files of a folder are definitions.
class DefinitionCatalog {
  public:
    DefinitionCatalog() = delete;

    // "<name>_<a>_<b>_<c>..." → the number a, b, c formatted "%d%03d.%03d".
    // None when the text has not three version numbers, or when b or c has
    // more than three digits and would run into its neighbour.
    static std::optional<double> profileVersionNumber(const std::string& profileVersion);
    // Adds a definition unless the list holds a newer one of the same model;
    // an older or equal one of the same model gives way.
    static void addNewest(std::vector<std::shared_ptr<DeviceProfile>>& list,
                          const std::shared_ptr<DeviceProfile>& definition);
    // Loads each of `paths` with `load` and keeps, per model, the newest
    // definition whose version reads and is at least `minimumVersion`, with
    // its version number and path filled in. `result` keeps what `load` says.
    using Loader =
        std::function<std::shared_ptr<DeviceProfile>(const std::string& path, AppError& result)>;
    static std::vector<std::shared_ptr<DeviceProfile>> newestDefinitions(
        const std::vector<std::string>& paths, double minimumVersion, const Loader& load,
        AppError& result);
    // One series' definitions: its program's own definition files, the
    // computer-wide folder where further ones are dropped, the oldest version
    // it reads, how one file loads, and whether a loaded definition's
    // pictures load.
    struct Series {
        std::vector<std::string> applicationPaths;
        std::string computerFolder;
        double minimumVersion = 0.0;
        Loader load;
        std::function<bool(const DeviceProfile&)> picturesLoad;
    };
    // The definition scan of both enumerations: the program's own files in
    // name order, then the computer-wide folder's; per model the newest that
    // loads (newestDefinitions); with `verifyProfile` only those whose
    // pictures load. `result` keeps what the last load said.
    static std::vector<std::shared_ptr<DeviceProfile>> enumDeviceProfile(const Series& series,
                                                                         bool verifyProfile,
                                                                         AppError& result);
    // The ".key" and ".mou" files of a folder (the extension exactly so), in
    // ascending order; none when the folder cannot be listed.
    static std::vector<std::string> definitionPaths(const std::string& folder);
    // The first definition of `list` whose model number, in upper case, begins
    // `model` in upper case; a definition without a model number claims nothing.
    static std::shared_ptr<DeviceProfile> definitionByPrefix(
        const std::string& model, const std::vector<std::shared_ptr<DeviceProfile>>& list);
};

}  // namespace kalvero
