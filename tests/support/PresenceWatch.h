#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/hid/SimProtocol.h"
#include "platform/hid/UnixLineSocket.h"
#include "support/ProgramLaunch.h"

namespace kalvero::test {

// Whether the simulated device at a location is on the bus, and how often it
// has left it since the watch began, from the simulator's word of devices
// coming and leaving (its ADDED and REMOVED lines). While a device is away
// its frame log cannot be read: its leaving is what tells that it restarts.
class PresenceWatch {
  public:
    PresenceWatch(const std::string& socketPath, std::int64_t location) : location_(location) {
        std::string error;
        socket_ = platform::UnixLineSocket::connect(socketPath, error);
        EXPECT_TRUE(socket_) << error;
        // The devices there now come first, before the answer to SYNC.
        sync();
    }

    // Whether the device is on the bus now: the simulator tells every coming
    // and leaving before its answer to SYNC.
    bool isPresent() {
        sync();
        return handle_.has_value();
    }

    // Waits until the device has left `count` times since the watch began;
    // whether it did.
    bool awaitDepartures(int count) {
        return waitForReal([&] {
            takeArrived();
            return departures_ >= count;
        });
    }

    // Waits until the device is on the bus; whether it came.
    bool awaitPresent() {
        return waitForReal([&] {
            takeArrived();
            return handle_.has_value();
        });
    }

  private:
    void sync() {
        std::string error;
        if (socket_ && socket_->sendLine("SYNC")) {
            while (auto line = socket_->readLine(error)) {
                if (line->starts_with("OK")) {
                    break;
                }
                note(*line);
            }
        }
    }

    void takeArrived() {
        std::string error;
        while (socket_ && socket_->fill(0, error) == platform::UnixLineSocket::Fill::Data) {
        }
        while (auto line = socket_ ? socket_->takeLine(error) : std::nullopt) {
            note(*line);
        }
    }

    void note(const std::string& line) {
        const auto words = platform::SimProtocol::split(line, 4);
        const auto handle =
            words.size() > 1 ? platform::SimProtocol::parseNumber(words[1]) : std::nullopt;
        if (!handle) {
            return;
        }
        if (words[0] == "ADDED" && words.size() > 2 &&
            platform::SimProtocol::parseNumber(words[2]) == location_) {
            handle_ = *handle;
        } else if (words[0] == "REMOVED" && handle == handle_) {
            handle_.reset();
            ++departures_;
        }
    }

    std::int64_t location_;
    std::unique_ptr<platform::UnixLineSocket> socket_;
    // The device's handle while it is on the bus (a new one for every coming).
    std::optional<std::int64_t> handle_;
    int departures_ = 0;
};

}  // namespace kalvero::test
