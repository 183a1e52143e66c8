#include "devsim/CommandFrame.h"

#include <algorithm>

namespace kalvero::devsim {

std::optional<CommandFrame> CommandFrame::parse(std::span<const std::uint8_t> report) {
    std::size_t start = 1;
    if (report.size() >= 2 && report[0] == 0xAA && report[1] == 0xAA) {
        start = 0;
    }
    if (report.size() < start + 5 || report[start] != 0xAA || report[start + 1] != 0xAA) {
        return std::nullopt;
    }
    CommandFrame frame;
    frame.command = report[start + 2];
    frame.flag = report[start + 3];
    frame.length = report[start + 4];
    frame.data.assign(report.begin() + static_cast<std::ptrdiff_t>(start + 5), report.end());
    return frame;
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
    report[at++] = lengthByte.value_or(static_cast<std::uint8_t>(data.size()));
    const std::size_t room = report.size() - at;
    std::copy_n(data.begin(), std::min(room, data.size()),
                report.begin() + static_cast<std::ptrdiff_t>(at));
    return report;
}

std::vector<std::uint8_t> CommandFrame::emptyInputReport(bool bluetooth, std::uint8_t reportID) {
    std::vector<std::uint8_t> report(kReportSize, 0);
    if (bluetooth) {
        report[0] = reportID;
    }
    return report;
}

}  // namespace kalvero::devsim
