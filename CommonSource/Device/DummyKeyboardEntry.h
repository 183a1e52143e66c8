#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Device/DummyMemMap.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"

namespace kalvero {

// One simulated keyboard's files under <Application Support>/Danovik.
class DummyFile {
  public:
    std::string deviceFolderName;
    std::string devicefileName;  // a property list holding one dictionary
    std::string romfileName;
    std::string ramfileName;
    std::int64_t index = 0;  // the location it is opened under
};

// A keyboard entry that takes its device from files instead of a HID device.
// It opens no device and copies nothing into the memory map.
class DummyKeyboardEntry : public KeyboardEntryQ3 {
  public:
    int OFFSET_DATA = 0;
    std::optional<DummyMemMap> rom;
    std::optional<DummyMemMap> ram;
    std::vector<DummyFile> dummyFiles;
    std::optional<std::map<std::string, std::string>> memorymap;
    bool isOpened = false;
    std::int64_t targetFileIndex = 0;
    std::optional<std::map<std::string, std::string>> deviceData;

    // BadDevice when no file set has this location or its device file is not
    // a property list; NoError otherwise, also when a dump is missing.
    AppError open(std::int64_t location) override;
};

}  // namespace kalvero
