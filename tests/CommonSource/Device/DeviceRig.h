#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Device/DeviceLockFile.h"
#include "devsim/Fault.h"
#include "devsim/KeyboardQ3Model.h"
#include "devsim/SimRig.h"
#include "platform/hid/HidBackend.h"
#include "support/QtMainLoop.h"

namespace kalvero::test {

constexpr std::int64_t kUsbLocation = 0x01100000;
constexpr std::int64_t kBluetoothLocation = 0x3A5B7C01;

// Waits until `path` exists (a lock marker a transaction under way holds);
// false when it did not come within a bound generous for a loaded machine.
inline bool waitForPath(const std::string& path) {
    return pumpUntil([&] { return std::filesystem::exists(path); },
                     WaitBound{0, std::chrono::seconds(120)});
}

// Two simulated newer keyboards (one on USB, one over Bluetooth) served in
// process and made the process's HID backend, so that device objects made
// afterwards find them as they would find real ones.
struct DeviceRig {
    devsim::test::SimRig sim{{"keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05",
                              "keyboard-q3 Q4HA1E1102 0x3A5B7C01 bluetooth 01.05"}};

    DeviceRig() {
        platform::HidBackend::setCurrent(sim.backend);
        DeviceLockFile::deletefolder();
    }
    ~DeviceRig() {
        platform::HidBackend::setCurrent(nullptr);
        DeviceLockFile::deletefolder();
    }

    std::shared_ptr<devsim::SimulatedDevice> device(std::int64_t location) {
        return sim.server->device(location);
    }
    void addFault(std::int64_t location, devsim::FaultKind kind, int count = 1, double delay = 1.5,
                  int value = 1) {
        device(location)->addFault(devsim::Fault{kind, count, delay, value});
    }
    // The output reports the device received, in order.
    std::vector<std::vector<std::uint8_t>> hostFrames(std::int64_t location) {
        std::vector<std::vector<std::uint8_t>> frames;
        for (const auto& record : device(location)->frameLog().records()) {
            if (record.fromHost) {
                frames.push_back(record.bytes);
            }
        }
        return frames;
    }
    // Sends now what the device would have answered to the last frame it
    // took: the answer of a device that was told not to answer it and is
    // late instead.
    void answerLastFrame(std::int64_t location) {
        const auto frames = hostFrames(location);
        ASSERT_FALSE(frames.empty());
        std::vector<std::vector<std::uint8_t>> answers;
        device(location)->withModel(
            [&](devsim::DeviceModel& model) { answers = model.handleOutputReport(frames.back()); });
        for (auto& answer : answers) {
            sim.server->inject(location, {0, platform::HidStatus::Success, std::move(answer)});
        }
    }
    // One key input report from the device (report ID 1, a key pressed).
    void keyInput(std::int64_t location) {
        sim.server->inject(location,
                           {0, platform::HidStatus::Success, {1, 0, 0, 0x04, 0, 0, 0, 0, 0}});
    }
    std::vector<std::uint8_t> romPage(std::int64_t location, int page) {
        std::vector<std::uint8_t> bytes;
        device(location)->withModel([&](devsim::DeviceModel& model) {
            const auto& rom = dynamic_cast<devsim::KeyboardQ3Model&>(model).workingRom();
            bytes.assign(rom.begin() + page * 32, rom.begin() + (page + 1) * 32);
        });
        return bytes;
    }
};

}  // namespace kalvero::test
