#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kalvero::q2 {

// The profiles the save and load dialogs list for the connected model: the
// ready-made archives of the resources' "Profile/" folder, then those of the
// user's profile folder, each group in the order of its paths (Unicode scalar
// values of the composed text, letter case kept). A file is listed when its
// extension is exactly `extension` and it holds the model's member; a user
// profile hides a ready-made one of the same name.
class ProfileFileList {
  public:
    using HoldsMember = std::function<bool(const std::string& filePath)>;

    // The user group only when a file can be written into `userFolder`.
    static ProfileFileList build(const std::string& userFolder, const std::string& resourceFolder,
                                 const std::string& extension, const HoldsMember& holdsMember);
    // The resources' "Profile/" folder; empty without resources.
    static std::string resourceFolder();
    // Sorts paths as the lists show them; stable.
    static void sortPaths(std::vector<std::string>& paths);

    std::vector<std::string> filePathList;
    // The file names without extension, in the same order.
    std::vector<std::string> fileNameList;
};

}  // namespace kalvero::q2
