#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "devsim/KeyboardQ3Model.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/SimHidBackend.h"

namespace kalvero::test {

// A simulated newer keyboard served in this process, opened and loaded as the
// main window does it, with access to the simulator's ROM and frame log.
class SimKeyboard {
  public:
    static constexpr std::int64_t kLocation = 0x01100000;
    static constexpr std::uint8_t kWriteRom = 0xC2;

    explicit SimKeyboard(const std::string& modelNumber) {
        std::string error;
        const auto spec = devsim::DeviceSpec::parseLine(
            "keyboard-q3 " + modelNumber + " 0x01100000 usb 01.05", error);
        EXPECT_TRUE(spec && server_->plug(*spec, error)) << error;
        platform::HidBackend::setCurrent(std::make_shared<platform::SimHidBackend>(
            std::make_shared<devsim::InProcessLink>(server_)));
        // The entry's HID manager takes the backend current when it is made.
        keyboard = std::make_shared<KeyboardEntryQ3>();
        EXPECT_EQ(keyboard->open(kLocation), AppError::NoError);
        EXPECT_EQ(keyboard->loadDeviceParam(), AppError::NoError);
        clearLog();
    }

    ~SimKeyboard() {
        keyboard->close(true);
        platform::HidBackend::setCurrent(nullptr);
    }

    // The simulator's working ROM page.
    std::vector<std::uint8_t> romPage(int page) {
        std::vector<std::uint8_t> bytes;
        server_->device(kLocation)->withModel([&](devsim::DeviceModel& model) {
            const auto& rom = dynamic_cast<devsim::KeyboardQ3Model&>(model).workingRom();
            bytes.assign(rom.begin() + page * 32, rom.begin() + page * 32 + 32);
        });
        return bytes;
    }

    // The simulator's stored ROM page: what the keyboard keeps after a send.
    std::vector<std::uint8_t> storedRomPage(int page) {
        std::vector<std::uint8_t> bytes;
        server_->device(kLocation)->withModel([&](devsim::DeviceModel& model) {
            const auto& rom = dynamic_cast<devsim::KeyboardQ3Model&>(model).storedRom();
            bytes.assign(rom.begin() + page * 32, rom.begin() + page * 32 + 32);
        });
        return bytes;
    }

    std::uint16_t romWord(int page, int index) {
        const std::vector<std::uint8_t> p = romPage(page + index / 16);
        return static_cast<std::uint16_t>(p[(index % 16) * 2] << 8 | p[(index % 16) * 2 + 1]);
    }

    // The pages the host wrote since the log was last cleared, in order.
    std::vector<int> writtenPages() { return firstDataBytes(kWriteRom); }

    // The first data byte (a page, a request id) of every frame of one
    // command the host sent since the log was last cleared, in order.
    std::vector<int> firstDataBytes(std::uint8_t command) {
        std::vector<int> bytes;
        for (const auto& record : server_->device(kLocation)->frameLog().records()) {
            // USB frame: report ID, AA AA, command, flag, length, data.
            if (record.fromHost && record.bytes.size() > 6 && record.bytes[3] == command) {
                bytes.push_back(record.bytes[6]);
            }
        }
        return bytes;
    }

    void clearLog() { server_->device(kLocation)->frameLog().clear(); }

    // The next command frame is answered with an error status.
    void failNextCommand() {
        server_->device(kLocation)->addFault(devsim::Fault{devsim::FaultKind::WrongStatus, 1});
    }

    // The next `count` command frames meet the fault.
    void addFault(devsim::FaultKind kind, int count = 1) {
        server_->device(kLocation)->addFault(devsim::Fault{kind, count});
    }

  private:
    std::shared_ptr<devsim::DeviceServer> server_ = std::make_shared<devsim::DeviceServer>();

  public:
    std::shared_ptr<KeyboardEntryQ3> keyboard;
};

}  // namespace kalvero::test
