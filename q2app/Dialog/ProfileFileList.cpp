/*
 * Builds the list of profiles that a dialog shows, as paths and matching display names. Each
 * folder is filtered and sorted on its own by listed; build then drops ready-made files whose name
 * a user file also has, and puts the user group after the rest. File system errors count as "not a
 * file" and do not throw.
 */
#include "q2app/Dialog/ProfileFileList.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "CommonSource/Device/AppUtilFiles.h"
#include "platform/core/Folders.h"
#include "q2app/XML/UserProfileArchive.h"

namespace kalvero::q2 {
namespace {

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The folder's files of that extension (letter case counts) that hold the member.
std::vector<std::string> listed(const std::string& folder, const std::string& extension,
                                const ProfileFileList::HoldsMember& holdsMember) {
    std::vector<std::string> paths;
    if (folder.empty()) {
        return paths;
    }
    for (std::string& path : kalvero::AppUtil::getFiles(folder)) {
        // The member test comes last, so it is run only on regular files with the right extension.
        if (std::filesystem::path(path).extension().string() == extension && isRegularFile(path) &&
            holdsMember(path)) {
            paths.push_back(std::move(path));
        }
    }
    ProfileFileList::sortPaths(paths);
    return paths;
}

}  // namespace

void ProfileFileList::sortPaths(std::vector<std::string>& paths) {
    // UTF-8 bytes order as the scalar values they encode.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(paths.size());
    for (std::string& path : paths) {
        // The key is composed so that "e" plus a combining acute sorts like the single letter "é".
        // Bytes then decide: "B" (0x42) comes before "a" (0x61), and "é" (0xC3 0xA9) after "z".
        std::string key =
            QString::fromStdString(path).normalized(QString::NormalizationForm_C).toStdString();
        keyed.emplace_back(std::move(key), std::move(path));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // The original spelling goes back into the list, not the key, since the path must still
        // open the file.
        paths[i] = std::move(keyed[i].second);
    }
}

std::string ProfileFileList::resourceFolder() {
    const auto resources = platform::Folders::resources();
    return resources ? *resources + "/Profile/" : std::string();
}

ProfileFileList ProfileFileList::build(const std::string& userFolder,
                                       const std::string& resourceFolder,
                                       const std::string& extension,
                                       const HoldsMember& holdsMember) {
    std::vector<std::string> user;
    if (kalvero::AppUtil::isEnableFoldrWrite(userFolder)) {
        user = listed(userFolder, extension, holdsMember);
    }
    // Holds only user files that passed the filter, so a user file without this model's member
    // hides nothing. With "Game" in both folders, only the user's "Game" remains.
    std::set<std::string> userNames;
    for (const std::string& path : user) {
        userNames.insert(UserProfileArchive::profileName(path));
    }
    std::vector<std::string> resources = listed(resourceFolder, extension, holdsMember);
    std::erase_if(resources, [&userNames](const std::string& path) {
        return userNames.contains(UserProfileArchive::profileName(path));
    });

    ProfileFileList list;
    list.filePathList = std::move(resources);
    list.filePathList.insert(list.filePathList.end(), user.begin(), user.end());
    // Names are taken from the finished path list, which keeps both lists the same length and in
    // the same order.
    for (const std::string& path : list.filePathList) {
        list.fileNameList.push_back(UserProfileArchive::profileName(path));
    }
    return list;
}

}  // namespace kalvero::q2
