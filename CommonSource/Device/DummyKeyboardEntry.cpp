/*
 * Opens a simulated keyboard from files: the location selects a file set, its property list
 * becomes the device data, and two dumps are loaded as ROM and RAM. The property list is checked
 * first, so a failed open leaves the earlier device data and dumps in place.
 */
#include "CommonSource/Device/DummyKeyboardEntry.h"

#include <fstream>
#include <sstream>

#include "CommonSource/XML/PropertyListXML.h"
#include "platform/core/Folders.h"

namespace kalvero {

AppError DummyKeyboardEntry::open(std::int64_t location) {
    isOpened = true;
    targetFileIndex = location;
    const DummyFile* files = nullptr;
    for (const DummyFile& candidate : dummyFiles) {
        if (candidate.index == location) {
            files = &candidate;  // the last one wins
        }
    }
    const auto support = platform::Folders::userApplicationSupport();
    if (files == nullptr || !support) {
        return AppError::BadDevice;
    }
    const std::string folder = *support + "/Danovik/" + files->deviceFolderName + "/";
    std::ifstream in(folder + files->devicefileName, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    PropertyListXML plist;
    if (!in.is_open() || !plist.parse(content.str()) || !plist.hasDictionary) {
        return AppError::BadDevice;
    }
    deviceData = plist.dictionary;
    // A new map starts without records, so an unreadable dump leaves it empty instead of showing
    // records from an earlier open.
    rom = DummyMemMap{folder + files->romfileName, {}};
    rom->loadRomFile();
    ram = DummyMemMap{folder + files->ramfileName, {}};
    ram->loadRomFile();
    return AppError::NoError;
}

}  // namespace kalvero
