#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kalvero::devsim {

// The command frames of the newer devices, from the device's side. The host
// sends "AA AA <command> <flag> <length> <data…>" (over Bluetooth preceded by
// the report ID 0x12); the device answers with one input report
// "55 55 <command> <status> <flag> <length> <data…>", 64 bytes over USB and
// 0x12 plus 63 bytes over Bluetooth.
struct CommandFrame {
    static constexpr std::uint8_t kBluetoothReportID = 0x12;
    static constexpr std::size_t kReportSize = 64;
    // Reply status bytes of the simulated firmware.
    static constexpr std::uint8_t kStatusBadParameter = 0x01;
    static constexpr std::uint8_t kStatusUnknownCommand = 0x02;

    std::uint8_t command = 0;
    std::uint8_t flag = 0;
    std::uint8_t length = 0;
    std::vector<std::uint8_t> data;  // the bytes after the length byte, as received

    // The length byte a command allows: from `minLength` to `maxLength`.
    struct Known {
        std::uint8_t command;
        std::uint8_t minLength;
        std::uint8_t maxLength;
    };

    // The frame in an output report as the transport carries it: over USB
    // report ID 0 and the 64 frame bytes, over Bluetooth report ID 0x12 and
    // 63 bytes. Nothing, and why in `offProtocol`, for a report of the wrong
    // size or report ID or without the signature.
    static std::optional<CommandFrame> parse(std::span<const std::uint8_t> report, bool bluetooth,
                                             std::string& offProtocol);
    // As parse(), and the command must be one of `known` with a length byte
    // it allows. Empty when the report is a frame a device answers.
    static std::string offProtocol(std::span<const std::uint8_t> report, bool bluetooth,
                                   std::span<const Known> known);

    // The reply report; data beyond the report's room is cut off.
    static std::vector<std::uint8_t> reply(bool bluetooth, std::uint8_t command,
                                           std::uint8_t status, std::span<const std::uint8_t> data,
                                           std::optional<std::uint8_t> lengthByte = std::nullopt);
    // The answer to a get-report: an empty report of the transport's form.
    static std::vector<std::uint8_t> emptyInputReport(bool bluetooth, std::uint8_t reportID);
    // The little-endian number of `bytes` bytes (at most 4) at `at` in a
    // frame's data; bytes past the end count as zero.
    static std::uint32_t littleEndian(std::span<const std::uint8_t> data, std::size_t at,
                                      std::size_t bytes);
    // Offset of the first reply byte (0x55) in a reply report of this transport.
    static std::size_t replyOffset(bool bluetooth) { return bluetooth ? 1 : 0; }
};

}  // namespace kalvero::devsim
