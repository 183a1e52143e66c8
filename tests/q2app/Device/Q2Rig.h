#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devsim/Fault.h"
#include "devsim/KeyboardQ2Model.h"
#include "devsim/SimRig.h"
#include "platform/hid/HidBackend.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2::test {

constexpr std::uint32_t kKeyboardLocation = 0x01400000;
constexpr std::uint32_t kNewerMouseLocation = 0x01500000;  // firmware 10.14
constexpr std::uint32_t kOlderMouseLocation = 0x01600000;  // firmware 10.09
constexpr std::uint32_t kEmptyLocation = 0x01700000;

// An older keyboard and two mice served in process and made the process's HID backend, so
// that device objects made afterwards find it as they would a real one.
struct Q2Rig {
    devsim::test::SimRig sim{{"keyboard-q2 TX1234AB 0x01400000 usb 12.10",
                              "mouse KM10A14B 0x01500000 usb 10.14",
                              "mouse X04U0912 0x01600000 usb 10.09"}};
    std::shared_ptr<devsim::SimulatedDevice> keyboard = sim.server->device(kKeyboardLocation);

    Q2Rig() {
        AppParam::resetForTesting();
        platform::HidBackend::setCurrent(sim.backend);
    }
    ~Q2Rig() {
        platform::HidBackend::setCurrent(nullptr);
        AppParam::resetForTesting();
    }

    // The keyboard, also after it has been unplugged.
    std::shared_ptr<devsim::SimulatedDevice> device() { return keyboard; }
    void addFault(devsim::FaultKind kind, int count = 1, double delay = 1.5, int value = 1) {
        device()->addFault(devsim::Fault{kind, count, delay, value});
    }
    void control(std::string_view name, std::vector<std::int64_t> arguments) {
        std::string error;
        EXPECT_TRUE(device()->control(name, arguments, error)) << error;
    }
    // The frames the keyboard received, in order.
    std::vector<devsim::FrameLog::Record> hostRecords() {
        std::vector<devsim::FrameLog::Record> records;
        for (auto& record : device()->frameLog().records()) {
            if (record.fromHost) {
                records.push_back(std::move(record));
            }
        }
        return records;
    }
    std::vector<std::vector<std::uint8_t>> hostFrames() {
        std::vector<std::vector<std::uint8_t>> frames;
        for (auto& record : hostRecords()) {
            frames.push_back(std::move(record.bytes));
        }
        return frames;
    }
    template <typename Task>
    void withModel(Task task) {
        device()->withModel([&](devsim::DeviceModel& model) {
            task(dynamic_cast<devsim::KeyboardQ2Model&>(model));
        });
    }
};

}  // namespace kalvero::q2::test
