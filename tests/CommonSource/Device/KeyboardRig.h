#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "devsim/KeyboardQ3Model.h"
#include "devsim/SimRig.h"
#include "platform/core/Folders.h"
#include "platform/hid/HidBackend.h"
#include "resources/keyboards/LayoutCatalog.h"

namespace kalvero::test {

constexpr std::int64_t kRigLocation = 0x01100000;

// Simulated newer keyboards served in process as the program's HID backend,
// with the frames they received and their working ROM for assertions.
class KeyboardRig {
  public:
    explicit KeyboardRig(const std::string& model, const std::string& firmware = "01.05")
        : KeyboardRig(
              std::vector<std::string>{"keyboard-q3 " + model + " 0x01100000 usb " + firmware}) {}
    // Several keyboards, one device-file line each.
    explicit KeyboardRig(const std::vector<std::string>& lines) : sim_(lines) {
        platform::HidBackend::setCurrent(sim_.backend);
        DeviceLockFile::deletefolder();
    }
    ~KeyboardRig() {
        platform::HidBackend::setCurrent(nullptr);
        DeviceLockFile::deletefolder();
    }
    std::shared_ptr<devsim::SimulatedDevice> device(std::int64_t location = kRigLocation) {
        return sim_.server->device(location);
    }
    // The pages (or items) of the frames of one command the keyboard received.
    std::vector<int> pages(std::uint8_t command, std::int64_t location = kRigLocation) {
        std::vector<int> list;
        for (const auto& record : device(location)->frameLog().records()) {
            // Reports arrive laid out as the frame: report ID, AA AA, command, flag, length, page.
            if (record.fromHost && record.bytes.size() > 6 && record.bytes[3] == command) {
                list.push_back(record.bytes[6]);
            }
        }
        return list;
    }
    void clearLog(std::int64_t location = kRigLocation) { device(location)->frameLog().clear(); }
    std::vector<std::uint8_t> workingPage(int page, std::int64_t location = kRigLocation) {
        std::vector<std::uint8_t> bytes;
        device(location)->withModel([&](devsim::DeviceModel& model) {
            const auto& rom = dynamic_cast<devsim::KeyboardQ3Model&>(model).workingRom();
            bytes.assign(rom.begin() + page * 32, rom.begin() + (page + 1) * 32);
        });
        return bytes;
    }

  private:
    devsim::test::SimRig sim_;
};

// The definition the enumeration binds a model number to, by file name.
inline std::string definitionPath(const std::string& model) {
    const auto* family = layouts::LayoutCatalog::familyOfModel(model);
    return *platform::Folders::resources() + "/Profile/" + family->code + model.substr(3, 1) +
           ".q3k";
}

// Binds, opens and loads the keyboard as the main window does.
inline void connect(KeyboardEntryQ3& entry, const std::string& model,
                    std::int64_t location = kRigLocation) {
    ASSERT_EQ(entry.loadProfile(definitionPath(model)), AppError::NoError);
    ASSERT_EQ(entry.open(location), AppError::NoError);
    ASSERT_EQ(entry.loadDeviceParam(), AppError::NoError);
}

}  // namespace kalvero::test
