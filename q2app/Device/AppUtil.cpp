/*
 * Answers questions about attached devices, the keyboard layout and the built-in definition files.
 * Nothing is cached: each call looks at the HID system, the settings or the disk again.
 */
#include "q2app/Device/AppUtil.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Folders.h"
#include "platform/hid/HidManager.h"
#include "q2app/Device/HidDevice.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

bool AppUtil::isRerirezedDevice(std::int32_t location) {
    platform::HidManager manager;
    manager.setDeviceMatching({platform::HidMatching{
        .locationID = location, .usagePage = HidDevice::kUsagePage, .usage = HidDevice::kUsage}});
    return !manager.copyDevices().empty();
}

bool AppUtil::isJisKeyboardLayout(std::uint32_t, std::uint32_t) {
    return AppParam::appLanguage == AppLanguage::Japanese;
}

std::vector<std::string> AppUtil::getApplicationProfilePaths() {
    namespace fs = std::filesystem;
    const auto resources = platform::Folders::resources();
    if (!resources) {
        return {};
    }
    std::vector<std::string> entries;
    std::error_code ec;
    const std::string folder = *resources + "/Profile";
    // The error_code overloads do not throw: a missing folder ends the loop at once and gives an
    // empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        entries.push_back(folder + "/" + it->path().filename().string());
    }
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> paths;
    // One pass over the sorted names for each extension keeps the groups apart: b.mou, c.key and
    // a.key come out as a.key, c.key, b.mou. The comparison is case-sensitive, so a name ending in
    // .KEY is left out.
    for (const char* extension : {".key", ".mou"}) {
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(paths),
                     [&](const std::string& p) { return fs::path(p).extension() == extension; });
    }
    return paths;
}

}  // namespace kalvero::q2
