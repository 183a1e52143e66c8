#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "platform/core/Clock.h"
#include "platform/hid/HidManager.h"
#include "platform/hid/SimHidBackend.h"

namespace kalvero::devsim::test {

using Bytes = std::vector<std::uint8_t>;

// A device server in this process with the simulator backend on top of it, as
// the programs see it.
struct SimRig {
    std::shared_ptr<DeviceServer> server = std::make_shared<DeviceServer>();
    std::shared_ptr<platform::SimHidBackend> backend;

    explicit SimRig(const std::vector<std::string>& specLines) {
        for (const auto& line : specLines) {
            std::string error;
            auto spec = DeviceSpec::parseLine(line, error);
            EXPECT_TRUE(spec && server->plug(*spec, error)) << error;
        }
        backend =
            std::make_shared<platform::SimHidBackend>(std::make_shared<InProcessLink>(server));
    }

    std::shared_ptr<platform::HidInterface> device(std::int64_t location) {
        platform::HidManager manager(backend);
        manager.setDeviceMatching({platform::HidMatching{.locationID = location}});
        auto devices = manager.copyDevices();
        return devices.empty() ? nullptr : devices.front();
    }

    std::shared_ptr<platform::HidInterface> open(std::int64_t location) {
        auto d = device(location);
        EXPECT_TRUE(d);
        if (d) {
            EXPECT_EQ(d->open(platform::HidOpenOption::Seize), platform::HidStatus::Success);
        }
        return d;
    }

    // Waits until the open `device` is told that it went away (a report with
    // status NoDevice), however briefly it stays away; false when that did not
    // come within `seconds` (scaled time, a bound generous for a busy machine).
    static bool awaitRemoval(platform::HidInterface& device, double seconds = 600.0) {
        const double end = platform::Clock::now() + seconds;
        for (double left = seconds; left > 0; left = end - platform::Clock::now()) {
            const auto report = device.waitInputReport(left);
            if (!report) {
                return false;
            }
            if (report->status == platform::HidStatus::NoDevice) {
                return true;
            }
        }
        return false;
    }
    // The host's 65-byte frame: report ID, AA AA, command, flag 0, length, data.
    static Bytes frame(bool bluetooth, std::uint8_t command, const Bytes& data, int length = -1) {
        Bytes f(65, 0);
        f[0] = bluetooth ? 0x12 : 0x00;
        f[1] = f[2] = 0xAA;
        f[3] = command;
        f[5] = static_cast<std::uint8_t>(length < 0 ? data.size() : length);
        std::copy(data.begin(), data.end(), f.begin() + 6);
        return f;
    }

    // Sends a frame as the transport does (USB: bytes 1-64 as report 0;
    // Bluetooth: bytes 0-63) and returns the reply report, empty when none came.
    static Bytes send(platform::HidInterface& device, bool bluetooth, std::uint8_t command,
                      const Bytes& data, int length = -1) {
        const Bytes f = frame(bluetooth, command, data, length);
        const auto status = bluetooth ? device.setOutputReport(0x12, std::span(f).subspan(0, 64))
                                      : device.setOutputReport(0, std::span(f).subspan(1, 64));
        EXPECT_EQ(status, platform::HidStatus::Success);
        auto reply = device.waitInputReport(1.0);
        return reply ? reply->bytes : Bytes();
    }

    // The reply a device should send: 55 55 cmd status flag len data, 64 bytes
    // over USB, 0x12 and 63 bytes over Bluetooth.
    static Bytes reply(bool bluetooth, std::uint8_t command, std::uint8_t status, const Bytes& data,
                       int length = -1) {
        Bytes r(64, 0);
        std::size_t at = 0;
        if (bluetooth) {
            r[at++] = 0x12;
        }
        r[at] = r[at + 1] = 0x55;
        r[at + 2] = command;
        r[at + 3] = status;
        r[at + 5] = static_cast<std::uint8_t>(length < 0 ? data.size() : length);
        std::copy(data.begin(), data.end(), r.begin() + static_cast<std::ptrdiff_t>(at + 6));
        return r;
    }
};

}  // namespace kalvero::devsim::test
