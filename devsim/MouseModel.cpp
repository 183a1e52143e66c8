#include "devsim/MouseModel.h"

namespace kalvero::devsim {

MouseModel::MouseModel(std::string modelNumber, std::array<std::uint8_t, 4> firmware,
                       bool bluetooth, std::uint16_t productID)
    : identity_{std::move(modelNumber), firmware}, bluetooth_(bluetooth), productID_(productID) {}

platform::HidDeviceProperties MouseModel::interfaceProperties() const {
    platform::HidDeviceProperties p;
    p.vendorID = 0x4B56;
    p.productID = productID_;
    p.maxInputReportSize = CommandFrame::kReportSize;
    p.maxOutputReportSize = CommandFrame::kReportSize;
    p.numberedReports = bluetooth_;
    p.usages = {{0xFF00, 1}};
    p.product = "KALVERO " + identity_.modelNumber;
    return p;
}

std::string MouseModel::offProtocol(std::span<const std::uint8_t> report) const {
    // Its commands and the length bytes they allow; the firmware-update
    // commands belong to the updater, which answers them, and are refused
    // outside it.
    static constexpr CommandFrame::Known kCommands[] = {
        {0x01, 1, 1}, {0x02, 0, 0},  {0x04, 0, 0}, {0x10, 1, 1}, {0x11, 2, 2},
        {0x12, 3, 3}, {0x30, 4, 4},  {0x50, 3, 3}, {0x51, 1, 1}, {0xE0, 0, 0},
        {0xE1, 8, 8}, {0xE2, 2, 59}, {0xE3, 0, 0}};
    return CommandFrame::offProtocol(report, bluetooth_, kCommands);
}

std::vector<std::vector<std::uint8_t>> MouseModel::handleOutputReport(
    std::span<const std::uint8_t> report) {
    std::string reason;
    const auto frame = CommandFrame::parse(report, bluetooth_, reason);
    if (!frame) {
        return {};
    }
    if (frame->command == 0x02) {
        return {CommandFrame::reply(bluetooth_, frame->command, 0, identity_.deviceInfo())};
    }
    return {CommandFrame::reply(bluetooth_, frame->command, execute(*frame), {})};
}

std::vector<std::uint8_t> MouseModel::inputReport(std::uint8_t reportID) {
    return CommandFrame::emptyInputReport(bluetooth_, reportID);
}

std::uint8_t MouseModel::execute(const CommandFrame& frame) {
    const auto& d = frame.data;
    const auto has = [&](std::size_t count) { return frame.length >= count && d.size() >= count; };
    switch (frame.command) {
        case 0x01:
            return 0;
        case 0x04:
            stored_ = settings_;
            return 0;
        case 0x10:
            if (!has(1) || d[0] > 1) {
                return CommandFrame::kStatusBadParameter;
            }
            settings_.buttons12 = d[0];
            return 0;
        case 0x11:
            if (!has(2) || d[0] >= settings_.buttonFunction.size()) {
                return CommandFrame::kStatusBadParameter;
            }
            settings_.buttonFunction[d[0]] = d[1];
            return 0;
        case 0x12:
            if (!has(3) || d[0] >= settings_.customKeys.size()) {
                return CommandFrame::kStatusBadParameter;
            }
            settings_.customKeys[d[0]] = CustomKey{d[1], d[2]};
            return 0;
        case 0x30:
            if (!has(4)) {
                return CommandFrame::kStatusBadParameter;
            }
            for (std::size_t i = 0; i < 4; ++i) {
                settings_.led[i] = d[i];
            }
            return 0;
        case 0x50:
            if (!has(3) || d[0] >= settings_.dpi.size() || d[1] > 1) {
                return CommandFrame::kStatusBadParameter;
            }
            settings_.dpi[d[0]] = DpiStage{d[1], d[2]};
            settings_.lastDpiStage = d[0];
            return 0;
        case 0x51:
            if (!has(1) || (d[0] != 2 && d[0] != 3)) {
                return CommandFrame::kStatusBadParameter;
            }
            settings_.liftOff = d[0];
            return 0;
        default:
            return CommandFrame::kStatusUnknownCommand;
    }
}

bool MouseModel::control(std::string_view name, std::span<const std::int64_t>, std::string& error) {
    error = "unknown control for a mouse: " + std::string(name);
    return false;
}

}  // namespace kalvero::devsim
