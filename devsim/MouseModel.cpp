/*
 * Simulates a mouse that keeps its settings in one structure and answers each well-formed command
 * frame with one reply. handleOutputReport() sorts the frames: identity, firmware update, settings
 * block and macro reads are answered with data, and everything else goes to execute(), which
 * changes settings_ and yields only a status. The firmware version decides which commands exist
 * and how long the short block is. Saving copies settings_ to stored_. control() changes a few
 * values from outside, after the updater has had the first chance to recognise the name.
 */
#include "devsim/MouseModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    // Both connections offer the same usage; only the numbering of the reports differs.
    p.numberedReports = bluetooth_;
    p.usages = {{0xFF00, 1}};
    p.product = "KALVERO " + identity_.modelNumber;
    return p;
}

// The longer lengths follow from the payloads: 0x21 takes an index and 16 name bytes (0x11), and
// 0x22 an index, a page and 24 two-byte words (0x32).
std::string MouseModel::offProtocol(std::span<const std::uint8_t> report) const {
    // Its commands and the length bytes they allow.
    static constexpr CommandFrame::Known kCommands[] = {
        {0x01, 1, 1}, {0x02, 0, 0}, {0x03, 0, 0},       {0x04, 0, 0},       {0x05, 0, 0},
        {0x06, 0, 0}, {0x07, 1, 1}, {0x08, 0x3A, 0x3A}, {0x10, 1, 1},       {0x11, 2, 2},
        {0x12, 3, 3}, {0x13, 1, 1}, {0x20, 1, 1},       {0x21, 0x11, 0x11}, {0x22, 0x32, 0x32},
        {0x30, 4, 4}, {0x31, 4, 4}, {0x50, 3, 3},       {0x51, 1, 1},       {0x52, 1, 1},
        {0xE0, 0, 0}, {0xE1, 8, 8}, {0xE2, 2, 59},      {0xE3, 0, 0}};
    return CommandFrame::offProtocol(report, bluetooth_, kCommands);
}

// The order of the checks matters. Identity and update commands are answered before the test for
// newer functions, so they work with any firmware version, and execute() only sees what no earlier
// branch has claimed.
std::vector<std::vector<std::uint8_t>> MouseModel::handleOutputReport(
    std::span<const std::uint8_t> report) {
    std::string reason;
    const auto frame = CommandFrame::parse(report, bluetooth_, reason);
    if (!frame) {
        return {};
    }
    const std::uint8_t command = frame->command;
    if (command == 0x02) {
        // The updater reports its identity in the length-8 layout.
        const std::vector<std::uint8_t> info = identity_.deviceInfo();
        return {CommandFrame::reply(
            bluetooth_, command, 0,
            updater_.isActive() ? OlderFirmwareUpdater::shortDeviceInfo(info) : info)};
    }
    if (OlderFirmwareUpdater::isUpdateCommand(command)) {
        // The updater gets just the bytes the length byte covers, or fewer if the report holds
        // fewer, while the untrimmed frame goes along beside them.
        const std::vector<std::uint8_t> data(
            frame->data.begin(),
            frame->data.begin() + std::min<std::size_t>(frame->length, frame->data.size()));
        const OlderFirmwareUpdater::Answer answer = updater_.handle(*frame, data, identity_);
        return {CommandFrame::reply(bluetooth_, command, answer.status, answer.data)};
    }
    // Older firmware answers these as if it did not know them, whatever their arguments. A newly
    // added command that older mice lack has to be listed here too.
    const bool newerOnly = command == 0x06 || command == 0x07 || command == 0x08 ||
                           command == 0x13 || command == 0x20 || command == 0x21 ||
                           command == 0x22 || command == 0x31;
    if (newerOnly && !hasNewFunctions()) {
        return {CommandFrame::reply(bluetooth_, command, CommandFrame::kStatusUnknownCommand, {})};
    }
    if (command == 0x05) {
        // The stated length covers the block's first 21 bytes; from minor 10
        // up the surface A custom keys follow beyond it.
        std::vector<std::uint8_t> data = block();
        // The 29 bytes end just before the surface B functions of the full block; the reply still
        // states 21 in both cases.
        data.resize(firmwareMinor() >= 10 ? 29 : 21);
        return {CommandFrame::reply(bluetooth_, command, 0, data, 21)};
    }
    if (command == 0x06) {
        std::vector<std::uint8_t> data = block();
        // This gives the same order as command 0x31 takes, colour before time. With the closing
        // zero the answer is 50 bytes long.
        std::swap(data[47], data[48]);  // the idle colour goes before the idle time
        data.push_back(0);
        return {CommandFrame::reply(bluetooth_, command, 0, data)};
    }
    if (command == 0x07 || command == 0x08) {
        return macroReply(*frame);
    }
    return {CommandFrame::reply(bluetooth_, command, execute(*frame), {})};
}

// Last bytes 1 and 0 print as "10" and give 10, while 0 and 0x0A print as "0A", which is not all
// digits, and give 0. Such a version therefore gets the 21-byte answer to 0x05. Two bytes print as
// at most four characters, so the buffer is large enough.
int MouseModel::firmwareMinor() const {
    const auto& f = identity_.firmware;
    // "%X%X" of the last two bytes, read as a decimal number.
    char text[8];
    std::snprintf(text, sizeof text, "%X%X", f[2], f[3]);
    return std::all_of(text, text + std::strlen(text), [](char c) { return std::isdigit(c); })
               ? std::atoi(text)
               : 0;
}

// Builds the 49-byte image that 0x05 cuts short and 0x06 sends whole. The offsets are the wire
// layout, and both callers rely on them: 0x05 on the cuts at 21 and 29, 0x06 on the idle pair at
// 47 and 48.
std::vector<std::uint8_t> MouseModel::block() const {
    const Settings& s = settings_;
    std::vector<std::uint8_t> b(49, 0);
    std::copy(s.buttonFunction.begin(), s.buttonFunction.end(), b.begin());
    std::copy(s.led.begin(), s.led.end(), b.begin() + 6);
    for (std::size_t i = 0; i < 4; ++i) {
        // Each stage takes two bytes, so stage 2 is at 14 and 15 and the four end at 17.
        b[10 + 2 * i] = s.dpi[i].enabled;
        b[11 + 2 * i] = s.dpi[i].value;
    }
    b[18] = s.lastDpiStage;
    b[19] = s.liftOff;
    b[20] = s.reportInterval;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        // Only custom keys 2 to 5 are reported; entries 0 and 1 can be set with 0x12 but do not
        // appear. Slot 1, which is key 3, goes to bytes 23 and 24 for surface A and 37 and 38 for
        // B.
        b[21 + 2 * slot] = s.customKeys[2 + slot].modifier;
        b[22 + 2 * slot] = s.customKeys[2 + slot].keyCode;
        b[35 + 2 * slot] = s.customKeysB[2 + slot].modifier;
        b[36 + 2 * slot] = s.customKeysB[2 + slot].keyCode;
    }
    // The surface B functions lie between the two groups of custom keys, at 29 to 34.
    std::copy(s.buttonFunctionB.begin(), s.buttonFunctionB.end(), b.begin() + 29);
    b[43] = s.surface;
    b[44] = s.macroEnable;
    b[45] = s.indicatorA;
    b[46] = s.indicatorB;
    b[47] = s.idleSeconds;
    b[48] = s.idleColor;
    return b;
}

// Answers 0x07 with a macro's name and 0x08 with one half of its words. Both replies begin with
// the macro index, so the host can match them to its request.
std::vector<std::vector<std::uint8_t>> MouseModel::macroReply(const CommandFrame& frame) const {
    const auto& d = frame.data;
    const bool names = frame.command == 0x07;
    // The second byte is a page number only for 0x08, so it is not checked when a name is
    // requested.
    if (d[0] >= settings_.macros.size() || (!names && d[1] > 1)) {
        return {
            CommandFrame::reply(bluetooth_, frame.command, CommandFrame::kStatusBadParameter, {})};
    }
    const Macro& macro = settings_.macros[d[0]];
    std::vector<std::uint8_t> data{d[0]};
    if (names) {
        data.insert(data.end(), macro.name.begin(), macro.name.end());
    } else {
        // Index, page, then the page's 24 words high byte first, padded to 58.
        data.resize(58, 0);
        data[1] = d[1];
        for (std::size_t k = 0; k < 24; ++k) {
            // Page 0 covers words 0 to 23 and page 1 words 24 to 47. They fill bytes 2 to 49 of
            // the answer, and the last eight stay zero.
            const std::uint16_t word = macro.words[24 * d[1] + k];
            data[2 + 2 * k] = static_cast<std::uint8_t>(word >> 8);
            data[3 + 2 * k] = static_cast<std::uint8_t>(word & 0xFF);
        }
    }
    return {CommandFrame::reply(bluetooth_, frame.command, 0, data)};
}

std::vector<std::uint8_t> MouseModel::inputReport(std::uint8_t reportID) {
    return CommandFrame::emptyInputReport(bluetooth_, reportID);
}

// Each case checks its arguments before changing settings_, so a refused command leaves no partial
// change. Nothing reaches stored_ except through 0x04.
std::uint8_t MouseModel::execute(const CommandFrame& frame) {
    const auto& d = frame.data;
    // Both the stated length and the bytes present must suffice; extra bytes are accepted.
    const auto has = [&](std::size_t count) { return frame.length >= count && d.size() >= count; };
    switch (frame.command) {
        case 0x01:  // the updater runs no session
            // In the updater a start (0) is refused, but ending a session still succeeds.
            return updater_.isActive() && d[0] == 0 ? CommandFrame::kStatusBadParameter : 0;
        case 0x03:
            // Returns to the default values of Settings without touching the stored copy.
            settings_ = Settings{};
            return 0;
        case 0x04:
            stored_ = settings_;
            return 0;
        case 0x13:
            if (d[0] > 1) {
                return CommandFrame::kStatusBadParameter;
            }
            // Besides being reported, this value selects the set that 0x10, 0x11 and 0x12 write to
            // from now on: 0 for the first, 1 for the B set.
            settings_.surface = d[0];
            return 0;
        case 0x20:
            if (d[0] > 1) {
                return CommandFrame::kStatusBadParameter;
            }
            settings_.macroEnable = d[0];
            return 0;
        case 0x21:
            if (d[0] >= settings_.macros.size()) {
                return CommandFrame::kStatusBadParameter;
            }
            std::copy_n(d.begin() + 1, 16, settings_.macros[d[0]].name.begin());
            return 0;
        case 0x22:
            if (d[0] >= settings_.macros.size() || d[1] > 1) {
                return CommandFrame::kStatusBadParameter;
            }
            for (std::size_t k = 0; k < 24; ++k) {
                // The reverse of macroReply(): bytes 0x12 and 0x34 become the word 0x1234. One
                // command replaces 24 words and keeps the other half, so a complete macro takes
                // two.
                settings_.macros[d[0]].words[24 * d[1] + k] =
                    static_cast<std::uint16_t>(d[2 + 2 * k] << 8 | d[3 + 2 * k]);
            }
            return 0;
        case 0x31:
            // The length byte says 4; the mouse takes eight bytes.
            std::copy_n(d.begin(), 4, settings_.led.begin());
            // The colour comes before the time here, while block() holds them the other way round.
            settings_.indicatorA = d[4];
            settings_.indicatorB = d[5];
            settings_.idleColor = d[6];
            settings_.idleSeconds = d[7];
            return 0;
        case 0x52:
            if (d[0] != 1 && d[0] != 2 && d[0] != 8) {
                return CommandFrame::kStatusBadParameter;
            }
            settings_.reportInterval = d[0];
            return 0;
        case 0x10:
            if (!has(1) || d[0] > 1) {
                return CommandFrame::kStatusBadParameter;
            }
            // The choice is kept once for the mouse, but the functions derived from it go only to
            // the current surface.
            settings_.buttons12 = d[0];
            {
                // The block reports buttons 1 and 2 by the clicks they make.
                auto& functions =
                    settings_.surface == 0 ? settings_.buttonFunction : settings_.buttonFunctionB;
                // A value of 0 gives functions 1 and 2 for the first two buttons, and a value of 1
                // gives 2 and 1.
                functions[0] = d[0] == 1 ? 2 : 1;
                functions[1] = d[0] == 1 ? 1 : 2;
            }
            return 0;
        case 0x11:
            // Only the button index is checked; the function number is stored as it comes. Setting
            // button 0 or 1 this way does not update buttons12.
            if (!has(2) || d[0] >= settings_.buttonFunction.size()) {
                return CommandFrame::kStatusBadParameter;
            }
            (settings_.surface == 0 ? settings_.buttonFunction : settings_.buttonFunctionB)[d[0]] =
                d[1];
            return 0;
        case 0x12:
            if (!has(3) || d[0] >= settings_.customKeys.size()) {
                return CommandFrame::kStatusBadParameter;
            }
            (settings_.surface == 0 ? settings_.customKeys : settings_.customKeysB)[d[0]] =
                CustomKey{d[1], d[2]};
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
            // Writing a stage also makes it the last used one, even when the command disables it.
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

std::optional<double> MouseModel::takeRestart() {
    return updater_.takeRestart();
}

// The mouse holds no plug request of its own; unplugging comes only from the updater.
std::optional<DeviceModel::PlugRequest> MouseModel::takePlugRequest() {
    return updater_.takePlugRequest();
}

bool MouseModel::control(std::string_view name, std::span<const std::int64_t> arguments,
                         std::string& error) {
    // The updater sets known when the name is one of its own. Its result and error text are then
    // final, even if it refused the arguments.
    bool known = false;
    const bool applied = updater_.control(name, arguments, error, known);
    if (known) {
        return applied;
    }
    const bool stage = name == "stage";
    if (!stage && name != "color") {
        error = "unknown control for a mouse: " + std::string(name);
        return false;
    }
    // Stages are 0 to 3, matching the four DPI entries; a colour from 0 to 7 goes into the first
    // LED byte. The host sees them in the block at bytes 18 and 6.
    const std::int64_t highest = stage ? 3 : 7;
    if (arguments.size() != 1 || arguments[0] < 0 || arguments[0] > highest) {
        error = std::string(name) + " takes one number from 0 to " + std::to_string(highest);
        return false;
    }
    (stage ? settings_.lastDpiStage : settings_.led[0]) = static_cast<std::uint8_t>(arguments[0]);
    return true;
}

}  // namespace kalvero::devsim
