/*
 * Converts between raw HID reports and command frames without keeping any state between calls.
 * Incoming reports go through parse(), which checks the envelope; offProtocol() builds on it to
 * check the command and its length byte too. Replies are assembled in fixed-size, zero-filled
 * buffers, and the `bluetooth` flag decides whether a report ID takes the first byte.
 */
#include "devsim/CommandFrame.h"

#include <algorithm>
#include <cstdio>

namespace kalvero::devsim {

std::optional<CommandFrame> CommandFrame::parse(std::span<const std::uint8_t> report,
                                                bool bluetooth, std::string& offProtocol) {
    const std::uint8_t reportID = bluetooth ? kBluetoothReportID : 0x00;
    // Over USB the report ID comes on top of the 64 frame bytes, 65 in all; over Bluetooth it is
    // one of the 64. Either way the signature starts at index 1, so the indexes below serve both.
    const std::size_t size = bluetooth ? kReportSize : kReportSize + 1;
    char text[96];
    // The size is tested first because the later branches index into the report.
    if (report.size() != size) {
        std::snprintf(text, sizeof text, "%zu bytes where the transport carries %zu", report.size(),
                      size);
    } else if (report[0] != reportID) {
        std::snprintf(text, sizeof text, "report ID 0x%02x where the transport uses 0x%02x",
                      report[0], reportID);
    } else if (report[1] != 0xAA || report[2] != 0xAA) {
        std::snprintf(text, sizeof text, "signature %02x %02x, not aa aa", report[1], report[2]);
    } else {
        CommandFrame frame;
        frame.command = report[3];
        frame.flag = report[4];
        frame.length = report[5];
        // Takes the padding as well: 59 bytes over USB and 58 over Bluetooth, whatever the length
        // byte says.
        frame.data.assign(report.begin() + 6, report.end());
        // A string reused from an earlier failure must not keep its old reason.
        offProtocol.clear();
        return frame;
    }
    offProtocol = text;
    return std::nullopt;
}

std::string CommandFrame::offProtocol(std::span<const std::uint8_t> report, bool bluetooth,
                                      std::span<const Known> known) {
    std::string reason;
    const auto frame = parse(report, bluetooth, reason);
    if (!frame) {
        return reason;
    }
    const auto command = std::find_if(known.begin(), known.end(),
                                      [&](const Known& k) { return k.command == frame->command; });
    char text[96];
    if (command == known.end()) {
        std::snprintf(text, sizeof text, "unknown command 0x%02x", frame->command);
        return text;
    }
    // Both bounds are inclusive: with 2 to 4 allowed, 4 passes and 5 is refused. Equal bounds
    // demand one exact length.
    if (frame->length < command->minLength || frame->length > command->maxLength) {
        std::snprintf(text, sizeof text, "length byte %u for command 0x%02x", frame->length,
                      frame->command);
        return text;
    }
    return {};
}

std::vector<std::uint8_t> CommandFrame::reply(bool bluetooth, std::uint8_t command,
                                              std::uint8_t status,
                                              std::span<const std::uint8_t> data,
                                              std::optional<std::uint8_t> lengthByte) {
    std::vector<std::uint8_t> report(kReportSize, 0);
    std::size_t at = 0;
    if (bluetooth) {
        report[at++] = kBluetoothReportID;
    }
    report[at++] = 0x55;
    report[at++] = 0x55;
    report[at++] = command;
    report[at++] = status;
    report[at++] = 0;  // flag
    // `lengthByte` lets a caller announce a length other than that of the data given.
    report[at++] = lengthByte.value_or(static_cast<std::uint8_t>(data.size()));
    // Six header bytes leave 58 for data over USB, and the report ID brings that down to 57 over
    // Bluetooth. Shorter data leaves the zero fill behind it.
    const std::size_t room = report.size() - at;
    std::copy_n(data.begin(), std::min(room, data.size()),
                report.begin() + static_cast<std::ptrdiff_t>(at));
    return report;
}

// `reportID` is used over Bluetooth only; the USB form is 64 zero bytes.
std::vector<std::uint8_t> CommandFrame::emptyInputReport(bool bluetooth, std::uint8_t reportID) {
    std::vector<std::uint8_t> report(kReportSize, 0);
    if (bluetooth) {
        report[0] = reportID;
    }
    return report;
}

std::uint32_t CommandFrame::littleEndian(std::span<const std::uint8_t> data, std::size_t at,
                                         std::size_t bytes) {
    std::uint32_t value = 0;
    // The limit of 4 keeps the shift below the 32 bits of the result. Bytes 34 12 read as two give
    // 0x34 + 0x1200 = 0x1234.
    for (std::size_t i = 0; i < bytes && i < 4 && at + i < data.size(); ++i) {
        value |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
    }
    return value;
}

}  // namespace kalvero::devsim
