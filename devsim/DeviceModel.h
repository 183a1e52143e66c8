#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hid/HidTypes.h"

namespace kalvero::devsim {

// The firmware of one kind of simulated device. The server wraps each model in
// a SimulatedDevice, which adds its place on the bus, the frame log and fault
// injection; a model only turns the host's output reports into the device's
// input reports. To add a kind of device, implement this interface and name
// the kind in DeviceFactory.
class DeviceModel {
  public:
    virtual ~DeviceModel() = default;

    // The HID interface the device shows: IDs, usage pairs, report sizes,
    // numbered reports. Location and transport are filled in by the caller.
    virtual platform::HidDeviceProperties interfaceProperties() const = 0;

    // Why an output report (report ID byte first) is not a frame the device
    // answers: the wrong report ID for the transport, size, signature, an
    // unknown command or a length byte the command does not allow. Empty for
    // a frame of the protocol. The device takes no notice of a frame off the
    // protocol: no reply, no change (the frame log notes the reason).
    virtual std::string offProtocol(std::span<const std::uint8_t> report) const = 0;

    // One output report of the protocol from the host, report ID byte first.
    // Returns the input reports the device sends back, each as the device
    // sends it (a numbered report begins with its ID).
    virtual std::vector<std::vector<std::uint8_t>> handleOutputReport(
        std::span<const std::uint8_t> report) = 0;

    // The answer to a get-report for input report `reportID`, as the device
    // sends it.
    virtual std::vector<std::uint8_t> inputReport(std::uint8_t reportID) = 0;

    // A test's or the server console's control of the device state ("press",
    // "battery" …, see devsim/README.md). False, with a reason, when the model
    // does not know the control or the arguments are wrong.
    virtual bool control(std::string_view name, std::span<const std::int64_t> arguments,
                         std::string& error) = 0;

    // What the last frame did to the device's presence on the bus (a reboot
    // or restart): it leaves, and comes back after `delay` seconds unless the
    // delay is negative. Asked once after every frame.
    struct PlugRequest {
        double delay = 0;
    };
    virtual std::optional<PlugRequest> takePlugRequest() { return std::nullopt; }
};

}  // namespace kalvero::devsim
