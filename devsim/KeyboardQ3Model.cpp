/*
 * Simulates a keyboard that answers each well-formed command frame with exactly one reply and
 * ignores everything else. A report is parsed, then execute() either passes the frame to the
 * updater, when that is active, or works on three ROM images and one flat RAM array. Page writes
 * reach the working ROM only; a save copies it to the stored ROM, a discard copies it back, and
 * group resets take their bytes from the factory image. control() plays the part of the physical
 * world by changing RAM items and updater behaviour. A reboot leaves a plug request behind, which
 * the caller must fetch with takePlugRequest().
 */
#include "devsim/KeyboardQ3Model.h"

#include <algorithm>
#include <utility>

namespace kalvero::devsim {
namespace {

// Page 0 begins with the six model characters and the two model bytes.
std::array<std::uint8_t, 8> modelPageOf(const std::vector<std::uint8_t>& rom) {
    // Bytes that a short ROM does not supply stay zero.
    std::array<std::uint8_t, 8> page{};
    std::copy_n(rom.begin(), std::min<std::size_t>(page.size(), rom.size()), page.begin());
    return page;
}

constexpr std::size_t kPage = KeyboardQ3Image::kPageSize;
constexpr int kRomPages = static_cast<int>(KeyboardQ3Image::kRomPages);
// The press counters start here: 128 keys of 4 bytes fill 512 bytes, which is items 128 to 143.
constexpr int kCounterItem = 128;
constexpr int kFeatureItem = 157;
constexpr int kPairingItem = 158;
constexpr int kBatteryItem = 159;
constexpr int kSlotItem = 160;
// Keys are numbered from 1, and key k has its status in RAM item k - 1, so items 0 to 127 belong
// to keys.
constexpr int kKeyCount = 128;

// Both ends are inclusive; {52, 52} is a single page.
struct PageRange {
    int first;
    int last;
};

// The groups a reset request restores, by request id.
struct ResetGroup {
    // Ids 1, 2 and 7 are handled in generalRequest() before the table is searched, so an entry
    // with one of them would never be reached.
    std::uint8_t id;
    std::vector<PageRange> pages;
};

// Groups may overlap: id 10 covers the pages of ids 3, 4, 24 and 25 as well as pages of its own.
// restoreFactory() does not check the ranges, so a new entry must stay within pages 0 to 191.
const std::vector<ResetGroup>& resetGroups() {
    static const std::vector<ResetGroup> groups = {
        {3, {{56, 59}}},                                 // APC set 1
        {4, {{60, 63}}},                                 // APC set 2
        {5, {{64, 79}}},                                 // keymap A
        {6, {{80, 95}}},                                 // keymap B
        {9, {{50, 51}}},                                 // LED
        {10, {{4, 6}, {48, 48}, {56, 63}, {138, 145}}},  // APC mode and everything APC
        {11, {{49, 49}}},                                // keymap surface
        {12, {{52, 52}, {54, 54}}},                      // eco mode
        {13, {{40, 44}}},                                // device and slot names
        {14, {{53, 53}}},                                // spacer
        {15, {{7, 39}}},                                 // macro switch and macros
        {16, {{8, 39}}},                                 // macros
        {23, {{45, 45}}},                                // shortcut keys
        {24, {{138, 141}}},                              // APC set 3
        {25, {{142, 145}}},                              // APC set 4
        {26, {{146, 161}}},                              // keymap C
        {27, {{162, 177}}},                              // keymap D
    };
    return groups;
}

// Fills the field from its last byte backwards, taking the low byte of the value each time: 400
// with width 2 becomes 0x01, 0x90. Bits that do not fit the width are dropped, so callers limit
// the value first. The index is signed because the loop ends at -1.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value,
                  int width) {
    for (int i = width - 1; i >= 0; --i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

}  // namespace

// Members are initialised in the order the class declares them, and factory_ comes before the ROM
// copies and the updater. They read factory_ rather than the image parameter, which has already
// been moved from.
KeyboardQ3Model::KeyboardQ3Model(std::string modelNumber, std::array<std::uint8_t, 4> firmware,
                                 bool bluetooth, KeyboardQ3Image image, std::uint16_t productID)
    : identity_{modelNumber.substr(0, 6), firmware},
      bluetooth_(bluetooth),
      productID_(productID),
      factory_(std::move(image)),
      working_(factory_.rom),
      stored_(factory_.rom),
      ram_(kRamItems * kPage, 0),
      updater_(modelPageOf(factory_.rom)) {
    // An image with fewer than 192 pages is filled up with zeros in both copies.
    working_.resize(KeyboardQ3Image::kRomPages * kPage, 0);
    stored_.resize(working_.size(), 0);
    for (int key = 0; key < kKeyCount; ++key) {
        // Within a key's item, byte 0 is the on flag, bytes 2 and 3 the raw value and bytes 6 and
        // 7 this maximum; control("key") leaves the maximum alone.
        putBigEndian(ram_, key * kPage + 6, 400, 2);  // max travel of the sensor
    }
    ram_[kFeatureItem * kPage] = factory_.featureBits;
    ram_[kPairingItem * kPage] = 1;  // slot 1 paired
    ram_[kBatteryItem * kPage] = 100;
    ram_[kSlotItem * kPage] = 1;
}

platform::HidDeviceProperties KeyboardQ3Model::interfaceProperties() const {
    platform::HidDeviceProperties p;
    p.vendorID = 0x4B56;
    p.productID = productID_;
    p.maxInputReportSize = CommandFrame::kReportSize;
    p.maxOutputReportSize = CommandFrame::kReportSize;
    p.product = "KALVERO " + identity_.modelNumber;
    if (bluetooth_) {
        // Over Bluetooth the command reports share the interface with the key
        // and consumer input reports, so reports are numbered.
        p.numberedReports = true;
        p.usages = {{0xFF01, 1}, {0x01, 6}, {0x0C, 1}};
    } else {
        p.usages = {{0xFF00, 1}};
    }
    return p;
}

// Only judges a report: it changes no state, and handleOutputReport() does not consult it. The 33
// bytes of 0xC2, for example, are one page number and 32 bytes of page content.
std::string KeyboardQ3Model::offProtocol(std::span<const std::uint8_t> report) const {
    // Its commands and the length bytes they allow; the firmware-update
    // commands belong to the updater, which answers them, and are refused
    // outside it.
    static constexpr CommandFrame::Known kCommands[] = {
        {0x01, 1, 1},   {0x02, 0, 0}, {0x03, 0, 0}, {0x04, 0, 0}, {0xC0, 1, 1},  {0xC1, 1, 1},
        {0xC2, 33, 33}, {0xC3, 1, 1}, {0xE0, 0, 0}, {0xE1, 8, 8}, {0xE2, 2, 59}, {0xE3, 0, 0}};
    return CommandFrame::offProtocol(report, bluetooth_, kCommands);
}

std::vector<std::vector<std::uint8_t>> KeyboardQ3Model::handleOutputReport(
    std::span<const std::uint8_t> report) {
    // parse() requires a place for its reason, but an ignored report produces no answer that could
    // carry it.
    std::string reason;
    const auto frame = CommandFrame::parse(report, bluetooth_, reason);
    if (!frame) {
        return {};  // not a command: a real keyboard ignores it
    }
    return {execute(*frame)};
}

std::vector<std::uint8_t> KeyboardQ3Model::inputReport(std::uint8_t reportID) {
    return CommandFrame::emptyInputReport(bluetooth_, reportID);
}

std::vector<std::uint8_t> KeyboardQ3Model::reply(std::uint8_t command, std::uint8_t status,
                                                 std::span<const std::uint8_t> data) const {
    return CommandFrame::reply(bluetooth_, command, status, data);
}

// Carries out one command and builds its reply, refusals included. Commands that change settings
// touch the working ROM unless noted, so a host must save before a discard if it wants to keep
// them.
std::vector<std::uint8_t> KeyboardQ3Model::execute(const CommandFrame& frame) {
    const std::uint8_t command = frame.command;
    // A missing byte gives -1, which keeps it apart from a real 0; command 0x01 without its
    // argument is therefore not taken as a start.
    const auto arg = [&](std::size_t i) -> int {
        return i < frame.data.size() ? frame.data[i] : -1;
    };
    // This check has to come before the switch: in the updater even shared commands such as 0x01
    // and 0x02 get the updater's answer, and ROM and RAM are out of reach.
    if (updater_.isActive()) {
        const auto answer = updater_.handle(frame, identity_.deviceInfo());
        // A finished installation changes the reported firmware version at once and asks for a
        // replug. A delay of -1.0 stands for a keyboard that does not come back.
        if (answer.installed) {
            identity_.firmware = *answer.installed;
            plugRequest_ = PlugRequest{comesBack_ ? restartDelay_ : -1.0};
        }
        return reply(command, answer.status, answer.data);
    }
    switch (command) {
        case 0xE0:  // reboot into the updater, after the answer
            // From the next frame on the updater answers; this one still gets its status 0 from
            // here.
            updater_.enter();
            plugRequest_ = PlugRequest{comesBack_ ? rebootDelay_ : -1.0};
            return reply(command, 0);
        case 0x01:  // start (0) or end (1) of communication
            return reply(command, arg(0) == 0 ? startStatus_ : 0);
        case 0x02:
            return reply(command, 0, identity_.deviceInfo());
        case 0x03:  // factory setting
            // Unlike the group resets, this leaves the stored ROM alone, so general request 2 can
            // still bring the stored settings back.
            working_ = factory_.rom;
            return reply(command, 0);
        case 0x04:  // save settings
            stored_ = working_;
            return reply(command, 0);
        case 0xC0:
            if (frame.length < 1) {
                return reply(command, CommandFrame::kStatusBadParameter);
            }
            return reply(command, generalRequest(frame.data[0]));
        case 0xC1: {
            // Reads come from the working ROM, so a host sees its unsaved writes. Page 40, for
            // example, is bytes 1280 to 1311.
            const int page = arg(0);
            if (frame.length < 1 || page >= kRomPages) {
                return reply(command, CommandFrame::kStatusBadParameter);
            }
            return reply(command, 0, std::span(working_).subspan(page * kPage, kPage));
        }
        case 0xC2: {
            // The length must be exactly 0x21, the page number plus 32 bytes, so a page is written
            // whole or not at all. The size of the data is checked separately from the stated
            // length because the copy reads the actual bytes.
            const int page = arg(0);
            // Pages 2 and 3 hold the serial numbers, which only the factory writes.
            if (frame.length != 0x21 || page < 0 || page >= kRomPages || page == 2 || page == 3 ||
                frame.data.size() < 1 + kPage) {
                return reply(command, CommandFrame::kStatusBadParameter);
            }
            std::copy_n(frame.data.begin() + 1, kPage, working_.begin() + page * kPage);
            return reply(command, 0);
        }
        case 0xC3: {
            const int item = arg(0);
            if (frame.length < 1 || item >= static_cast<int>(kRamItems)) {
                return reply(command, CommandFrame::kStatusBadParameter);
            }
            // The item's own length decides the size of the answer, not the 32 bytes each item
            // occupies in ram_.
            const std::size_t length = ramItemLength(item);
            std::vector<std::uint8_t> data(length, 0);
            std::copy_n(ram_.begin() + item * kPage, std::min(length, kPage), data.begin());
            return reply(command, 0, data);
        }
        default:
            return reply(command, CommandFrame::kStatusUnknownCommand);
    }
}

// Key items answer with the first 24 of their 32 bytes. Items without a case of their own answer
// in full; a counter item thus carries the counts of eight keys.
std::size_t KeyboardQ3Model::ramItemLength(int item) const {
    if (item < 128) {
        return 24;
    }
    switch (item) {
        case 152:
        case kFeatureItem:
        case kSlotItem:
            return 1;
        case 154:
        case kPairingItem:
            return 4;
        case kBatteryItem:
            // The W1 series reports a longer battery record.
            return identity_.modelNumber.starts_with('W') ? 14 : 1;
        default:
            return kPage;
    }
}

// Ids 1, 2 and 7 act on whole memories and the rest name a reset group. An id found in neither
// place changes nothing and gets the bad-parameter status.
std::uint8_t KeyboardQ3Model::generalRequest(std::uint8_t id) {
    switch (id) {
        case 1:  // store the working ROM
            stored_ = working_;
            return 0;
        case 2:  // discard what was not stored
            working_ = stored_;
            return 0;
        case 7:  // clear the press counters
            // Sixteen items of 32 bytes are the 128 four-byte counters; the key items before them
            // keep their state.
            std::fill_n(ram_.begin() + kCounterItem * kPage, 16 * kPage, 0);
            return 0;
        default:
            break;
    }
    const auto& groups = resetGroups();
    const auto group = std::find_if(groups.begin(), groups.end(),
                                    [id](const ResetGroup& g) { return g.id == id; });
    if (group == groups.end()) {
        return CommandFrame::kStatusBadParameter;
    }
    for (const PageRange& range : group->pages) {
        restoreFactory(range.first, range.last);
    }
    return 0;
}

// The last page is included, hence the + 1: pages 50 to 51 copy bytes 1600 up to, but not
// including, 1664. Unsaved changes on other pages stay unsaved.
void KeyboardQ3Model::restoreFactory(int firstPage, int lastPage) {
    // A reset is carried out at once and kept: both ROM copies take the
    // factory bytes of the group.
    const auto from = factory_.rom.begin() + firstPage * kPage;
    const auto to = factory_.rom.begin() + (lastPage + 1) * kPage;
    std::copy(from, to, working_.begin() + firstPage * kPage);
    std::copy(from, to, stored_.begin() + firstPage * kPage);
}

// Key 1 is read at byte 4096 (128 × 32), and key 9 at 4128, where the next item begins. A key
// number outside 1 to 128 counts as never pressed.
std::uint32_t KeyboardQ3Model::pressCount(int keyNumber) const {
    if (keyNumber < 1 || keyNumber > kKeyCount) {
        return 0;
    }
    const std::size_t at = kCounterItem * kPage + (keyNumber - 1) * 4;
    return std::uint32_t{ram_[at]} << 24 | std::uint32_t{ram_[at + 1]} << 16 |
           std::uint32_t{ram_[at + 2]} << 8 | ram_[at + 3];
}

// Every branch checks its arguments before it writes, so a refused control leaves the state as it
// was and puts the expected form into error. On success error is not touched.
bool KeyboardQ3Model::control(std::string_view name, std::span<const std::int64_t> args,
                              std::string& error) {
    const auto inRange = [](std::int64_t v, std::int64_t low, std::int64_t high) {
        return v >= low && v <= high;
    };
    const auto fail = [&error](std::string text) {
        error = std::move(text);
        return false;
    };
    if (name == "key") {
        if (args.size() != 3 || !inRange(args[0], 1, kKeyCount) || !inRange(args[1], 0, 1) ||
            !inRange(args[2], 0, 0xFFFF)) {
            return fail("key <key 1-128> <on 0|1> <raw 0-65535>");
        }
        const std::size_t at = static_cast<std::size_t>(args[0] - 1) * kPage;
        ram_[at] = static_cast<std::uint8_t>(args[1]);
        putBigEndian(ram_, at + 2, static_cast<std::uint64_t>(args[2]), 2);
        return true;
    }
    if (name == "press") {
        if (args.empty() || args.size() > 2 || !inRange(args[0], 1, kKeyCount) ||
            (args.size() == 2 && !inRange(args[1], 0, 0xFFFFFFFF))) {
            return fail("press <key 1-128> [count]");
        }
        // The sum is formed in 64 bits and capped when written, so a counter at 0xFFFFFFFF stays
        // there instead of wrapping to 0. Without a count, one press is added.
        const std::uint64_t count =
            pressCount(static_cast<int>(args[0])) + (args.size() == 2 ? args[1] : 1);
        putBigEndian(ram_, kCounterItem * kPage + static_cast<std::size_t>(args[0] - 1) * 4,
                     std::min<std::uint64_t>(count, 0xFFFFFFFF), 4);
        return true;
    }
    if (name == "battery") {
        if (args.size() != 1 || !inRange(args[0], 0, 255)) {
            return fail("battery <percent 0-255>");
        }
        // Only the first byte is set; in the 14-byte record of a W model the others remain zero.
        ram_[kBatteryItem * kPage] = static_cast<std::uint8_t>(args[0]);
        return true;
    }
    if (name == "pairing") {
        if (args.size() != 4 || !std::all_of(args.begin(), args.end(),
                                             [&](std::int64_t v) { return inRange(v, 0, 255); })) {
            return fail("pairing <slot1> <slot2> <slot3> <slot4> (0-255 each)");
        }
        for (std::size_t i = 0; i < 4; ++i) {
            ram_[kPairingItem * kPage + i] = static_cast<std::uint8_t>(args[i]);
        }
        return true;
    }
    if (name == "slot" || name == "start-status") {
        if (args.size() != 1 || !inRange(args[0], 0, 255)) {
            return fail(std::string(name) + " <0-255>");
        }
        if (name == "slot") {
            ram_[kSlotItem * kPage] = static_cast<std::uint8_t>(args[0]);
        } else {
            // This changes only the status returned for a start outside the updater; it does not
            // activate updater_.
            startStatus_ = static_cast<std::uint8_t>(args[0]);
        }
        return true;
    }
    if (name == "firmware-delays") {
        if (args.size() != 2 || !inRange(args[0], 0, 600000) || !inRange(args[1], 0, 600000)) {
            return fail("firmware-delays <reboot ms> <restart ms>");
        }
        // Milliseconds become the seconds a PlugRequest holds: 200 gives 0.2, the default. The
        // delay is read when the request is made, so a request already waiting keeps its old one.
        rebootDelay_ = static_cast<double>(args[0]) / 1000.0;
        restartDelay_ = static_cast<double>(args[1]) / 1000.0;
        return true;
    }
    if (name == "firmware-wrong-echo") {
        if (args.size() != 1 || !inRange(args[0], -1, 0xFFFF)) {
            return fail("firmware-wrong-echo <block index> (-1: none)");
        }
        updater_.setWrongEchoBlock(args[0]);
        return true;
    }
    if (name == "firmware-return") {
        if (args.size() != 1 || !inRange(args[0], 0, 1)) {
            return fail("firmware-return <0|1>");
        }
        // Takes effect with the next reboot or installation, whose request then carries -1.0
        // instead of a delay.
        comesBack_ = args[0] == 1;
        return true;
    }
    return fail("unknown control for a keyboard: " + std::string(name));
}

std::optional<DeviceModel::PlugRequest> KeyboardQ3Model::takePlugRequest() {
    // Taking the request also clears it, so one reboot is reported once. Only one can wait; a
    // later one replaces it.
    return std::exchange(plugRequest_, std::nullopt);
}

}  // namespace kalvero::devsim
