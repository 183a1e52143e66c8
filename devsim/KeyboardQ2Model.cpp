/*
 * Answers a keyboard's output reports from settings held in memory. handleOutputReport() parses a
 * report, answers reads from settings_, gives 0xE0 to 0xE3 to the updater and leaves the rest to
 * execute(), whose status becomes the reply. Per-key writes collect in pending_ and reach
 * settings_ only with their third packet. offProtocol() judges a report without changing anything,
 * and control() changes state from outside the protocol.
 */
#include "devsim/KeyboardQ2Model.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace kalvero::devsim {
namespace {

constexpr std::uint8_t kNotShown = 0x20;  // flag bit: the keyboard does not show the change
// Writes and replies both add up to 128 keys but split them differently: key 58, counted from 0,
// ends the first write packet and begins the second reply.
constexpr std::size_t kWritePacketKeys[] = {59, 59, 10};
constexpr std::size_t kReadReplyKeys[] = {58, 58, 12};
constexpr std::size_t kFlagOffset = 4;  // of a reply report

// The flag of packet `index` of three: 0x41, 0x82, 0xC3.
std::uint8_t packetFlag(std::size_t index) {
    static constexpr std::uint8_t kPosition[] = {0x40, 0x80, 0xC0};
    // For index 1 this is 0x80 + 1 + 1 = 0x82. None of the three sums has bit 0x20 set, so
    // kNotShown can be added and masked off without disturbing the packet number.
    return static_cast<std::uint8_t>(kPosition[index] + index + 1);
}

bool perKeyCommand(std::uint8_t command) {
    return command == 0x21 || command == 0x80;
}

}  // namespace

// Members are initialised in the order of their declaration, so settings_ must stay declared
// before stored_, which copies it.
KeyboardQ2Model::KeyboardQ2Model(std::string modelNumber, std::array<std::uint8_t, 4> firmware,
                                 std::uint16_t productID)
    : identity_{std::move(modelNumber), firmware},
      productID_(productID),
      settings_(factorySettings()),
      stored_(settings_) {}

KeyboardQ2Model::Settings KeyboardQ2Model::factorySettings() {
    Settings factory;
    // Factory actuation is Middle for each key; without the fill the array would start at 0, which
    // is High.
    factory.apc.fill(1);
    return factory;
}

platform::HidDeviceProperties KeyboardQ2Model::interfaceProperties() const {
    platform::HidDeviceProperties p;
    p.vendorID = 0x4B56;
    p.productID = productID_;
    p.maxInputReportSize = CommandFrame::kReportSize;
    p.maxOutputReportSize = CommandFrame::kReportSize;
    p.usages = {{0xFF00, 1}};
    p.product = "KALVERO " + identity_.modelNumber;
    return p;
}

std::string KeyboardQ2Model::offProtocol(std::span<const std::uint8_t> report) const {
    // Each row holds a command with its shortest and longest data: 0x21 runs from 10 to 59 because
    // its packets carry 59, 59 and 10 keys.
    static constexpr CommandFrame::Known kCommands[] = {
        {0x01, 1, 1}, {0x02, 0, 0},   {0x03, 0, 0}, {0x04, 0, 0},  {0x20, 1, 1},   {0x21, 10, 59},
        {0x22, 0, 0}, {0x23, 0, 0},   {0x42, 1, 1}, {0x43, 0, 0},  {0x44, 13, 13}, {0x45, 1, 1},
        {0x60, 0, 0}, {0x80, 10, 59}, {0x81, 0, 0}, {0x82, 1, 1},  {0x83, 0, 0},   {0x84, 1, 1},
        {0x85, 0, 0}, {0xE0, 0, 0},   {0xE1, 8, 8}, {0xE2, 2, 59}, {0xE3, 0, 0}};
    std::string reason = CommandFrame::offProtocol(report, false, kCommands);
    if (!reason.empty()) {
        return reason;
    }
    const std::uint8_t command = report[3];
    const std::uint8_t flag = report[4];
    const std::uint8_t base = static_cast<std::uint8_t>(flag & ~kNotShown);
    // A per-key command needs one of the three packet flags, with or without 0x20: 0xA2 is packet
    // two, not shown. Command 0x44 takes 0 or 0x20, and the others take 0 alone.
    const bool flagOk = perKeyCommand(command) ? (base == packetFlag(0) || base == packetFlag(1) ||
                                                  base == packetFlag(2))
                                               : (command == 0x44 ? base == 0 : flag == 0);
    if (!flagOk) {
        char text[64];
        std::snprintf(text, sizeof text, "flag 0x%02x for command 0x%02x", flag, command);
        return text;
    }
    return {};
}

KeyboardQ2Model::Report KeyboardQ2Model::single(std::uint8_t command, std::uint8_t status,
                                                std::span<const std::uint8_t> data) const {
    return CommandFrame::reply(false, command, status, data);
}

std::vector<KeyboardQ2Model::Report> KeyboardQ2Model::deviceInfo() const {
    // 8 model bytes, 4 firmware bytes.
    const std::vector<std::uint8_t> info = identityBytes_.value_or(identity_.deviceInfo());
    std::vector<std::uint8_t> data;
    switch (infoLayout_) {
        case InfoLayout::Standard:
            return {single(0x02, 0, info)};
        case InfoLayout::Length10:
            data.assign(info.begin(), info.begin() + 6);
            break;
        case InfoLayout::Length8:
        case InfoLayout::NoFlag:
            data.assign(info.begin(), info.begin() + 4);
            break;
    }
    // The four firmware bytes follow the shortened model number, which gives the layouts their
    // length: 6 + 4 = 10 or 4 + 4 = 8.
    data.insert(data.end(), info.begin() + 8, info.end());
    Report reply = single(0x02, 0, data);
    if (infoLayout_ == InfoLayout::NoFlag) {
        // Length where the flag belongs, the data one place earlier.
        reply.erase(reply.begin() + kFlagOffset);
        // The added zero restores the report size after the flag byte is taken out.
        reply.push_back(0);
    }
    return {reply};
}

std::vector<KeyboardQ2Model::Report> KeyboardQ2Model::perKeyRead(
    std::uint8_t command, const std::array<std::uint8_t, kKeys>& values) const {
    std::vector<Report> replies;
    std::size_t first = 0;
    // The replies start at keys 0, 58 and 116, and the last one ends at 116 + 12 = 128.
    for (std::size_t r = 0; r < std::size(kReadReplyKeys); ++r) {
        const auto begin = values.begin() + static_cast<std::ptrdiff_t>(first);
        Report reply = single(
            command, 0, std::span(begin, begin + static_cast<std::ptrdiff_t>(kReadReplyKeys[r])));
        // single() takes no flag, so the packet number is written in afterwards; it tells the host
        // which part of the keys a reply holds.
        reply[kFlagOffset] = packetFlag(r);
        replies.push_back(std::move(reply));
        first += kReadReplyKeys[r];
    }
    return replies;
}

std::uint8_t KeyboardQ2Model::perKeyWrite(const CommandFrame& frame) {
    const std::uint8_t base = static_cast<std::uint8_t>(frame.flag & ~kNotShown);
    // Whatever is neither of the first two flags counts as the third packet, which must still
    // follow two good ones and carry 10 keys.
    const std::size_t index = base == packetFlag(0) ? 0 : base == packetFlag(1) ? 1 : 2;
    // A packet out of order, of another command or of the wrong length
    // breaks the transfer; the keyboard keeps its values.
    const bool inSequence =
        index == 0 || (pending_.command == frame.command && pending_.packets == index);
    if (!inSequence || frame.length != kWritePacketKeys[index] ||
        std::any_of(frame.data.begin(), frame.data.begin() + frame.length,
                    [&](std::uint8_t v) { return v > (frame.command == 0x21 ? 2 : 1); })) {
        // One bad packet discards those before it as well, so the host has to begin again with the
        // first. Levels go up to 2 and locks up to 1.
        pending_ = PerKeyWrite{};
        return CommandFrame::kStatusBadParameter;
    }
    if (index == 0) {
        // A first packet starts afresh even when another transfer was still unfinished.
        pending_ = PerKeyWrite{frame.command, 0, {}};
    }
    // The packets land at keys 0, 59 and 118, and 118 + 10 fills the array exactly.
    std::copy_n(frame.data.begin(), frame.length,
                pending_.values.begin() + static_cast<std::ptrdiff_t>(59 * index));
    // The count of packets taken is also the index the next one must have.
    pending_.packets = index + 1;
    // The values take effect all at once here, so a broken transfer never leaves a mixture of old
    // and new keys. Only this last packet's flag decides lastWriteReflected_.
    if (index == 2) {
        (frame.command == 0x21 ? settings_.apc : settings_.locks) = pending_.values;
        lastWriteReflected_ = (frame.flag & kNotShown) == 0;
        pending_ = PerKeyWrite{};
    }
    return 0;
}

std::vector<std::vector<std::uint8_t>> KeyboardQ2Model::handleOutputReport(
    std::span<const std::uint8_t> report) {
    std::string reason;
    const auto frame = CommandFrame::parse(report, false, reason);
    // A report that cannot be parsed gets no reply at all, and the reason is dropped here;
    // offProtocol() is the way to learn it.
    if (!frame) {
        return {};
    }
    // Bytes past the stated length may hold an earlier packet's data.
    const std::vector<std::uint8_t> data(
        frame->data.begin(),
        frame->data.begin() + std::min<std::size_t>(frame->length, frame->data.size()));
    switch (frame->command) {
        case 0x02:
            return deviceInfo();
        case 0x22:
            return perKeyRead(0x22, settings_.apc);
        case 0x81:
            return perKeyRead(0x81, settings_.locks);
        case 0x23: {
            const bool same = std::all_of(settings_.apc.begin(), settings_.apc.end(),
                                          [&](std::uint8_t v) { return v == settings_.apc[0]; });
            // Level 3 stands for mixed keys: all keys at 1 answer 1, but a single key changed to 2
            // makes the answer 3.
            const std::uint8_t level[] = {same ? settings_.apc[0] : std::uint8_t{3}};
            return {single(0x23, 0, level)};
        }
        case 0x43:
            return {single(0x43, 0, std::span(&settings_.brightness, 1))};
        case 0x83:
            return {single(0x83, 0, std::span(&settings_.keyLock, 1))};
        case 0x85:
            return {single(0x85, 0, std::span(&settings_.codeChange, 1))};
        case 0x45: {
            std::array<std::uint8_t, 12> colors{};
            // find() is used because operator[] would add an entry on a mere read and make the
            // settings differ from the stored copy. An index never set reads as twelve zeros.
            if (const auto it = settings_.indicators.find(data[0]);
                it != settings_.indicators.end()) {
                colors = it->second;
            }
            return {single(0x45, data[0] == 0 ? CommandFrame::kStatusBadParameter : 0, colors)};
        }
        case 0xE0:
        case 0xE1:
        case 0xE2:
        case 0xE3:
            return {firmwareUpdate(*frame, data)};
        default:
            return {single(frame->command, execute(*frame, data))};
    }
}

KeyboardQ2Model::Report KeyboardQ2Model::firmwareUpdate(const CommandFrame& frame,
                                                        const std::vector<std::uint8_t>& data) {
    // Has to be read before handle(), which may switch the updater on or off; comparing the two
    // states shows the change.
    const bool wasActive = updater_.isActive();
    const OlderFirmwareUpdater::Answer answer = updater_.handle(frame, data, identity_);
    // The updater reports its identity in the length-8 layout; the restarted
    // firmware in the layout it had.
    if (!wasActive && updater_.isActive()) {
        // Saved only on the way in, so a further update command while the updater runs cannot
        // overwrite the remembered layout with Length8.
        layoutBeforeUpdater_ = infoLayout_;
        infoLayout_ = InfoLayout::Length8;
    } else if (wasActive && !updater_.isActive()) {
        infoLayout_ = layoutBeforeUpdater_;
    }
    return single(frame.command, answer.status, answer.data);
}

std::uint8_t KeyboardQ2Model::execute(const CommandFrame& frame,
                                      const std::vector<std::uint8_t>& data) {
    // For the two on/off settings: a value above 1 is refused and the old one stays.
    const auto setSwitch = [&](std::uint8_t& value) -> std::uint8_t {
        if (data[0] > 1) {
            return CommandFrame::kStatusBadParameter;
        }
        value = data[0];
        return 0;
    };
    switch (frame.command) {
        case 0x01:
            // Only parameter 0 while the updater runs is refused; in other cases the command
            // succeeds and changes nothing.
            return updater_.isActive() && data[0] == 0 ? CommandFrame::kStatusBadParameter : 0;
        case 0x03:
            // Resets the working copy alone; stored_ keeps its values until command 0x04 copies
            // the working ones over.
            settings_ = factorySettings();
            return 0;
        case 0x04:
            stored_ = settings_;
            return 0;
        case 0x20:
            if (data[0] > 2) {
                return CommandFrame::kStatusBadParameter;
            }
            // Gives each key the same level, so 0x23 then answers that level and not 3.
            settings_.apc.fill(data[0]);
            return 0;
        case 0x21:
        case 0x80:
            return perKeyWrite(frame);
        case 0x42:
            if (data[0] > 2) {
                return CommandFrame::kStatusBadParameter;
            }
            settings_.brightness = data[0];
            return 0;
        case 0x44:
            // Indicators are numbered from 1, so 0 names none.
            if (data[0] == 0) {
                return CommandFrame::kStatusBadParameter;
            }
            // The first byte is the indicator and the other twelve are its colours. operator[]
            // makes the entry on first use, and a later write replaces its colours.
            std::copy_n(data.begin() + 1, 12, settings_.indicators[data[0]].begin());
            return 0;
        case 0x60:
            return 0;
        case 0x82:
            return setSwitch(settings_.keyLock);
        case 0x84:
            return setSwitch(settings_.codeChange);
        default:
            return CommandFrame::kStatusUnknownCommand;
    }
}

std::vector<std::uint8_t> KeyboardQ2Model::inputReport(std::uint8_t reportID) {
    return CommandFrame::emptyInputReport(false, reportID);
}

std::optional<double> KeyboardQ2Model::takeRestart() {
    return updater_.takeRestart();
}

std::optional<DeviceModel::PlugRequest> KeyboardQ2Model::takePlugRequest() {
    return updater_.takePlugRequest();
}

bool KeyboardQ2Model::control(std::string_view name, std::span<const std::int64_t> arguments,
                              std::string& error) {
    if (name == "identity") {
        if (arguments.size() != 12 ||
            std::any_of(arguments.begin(), arguments.end(),
                        [](std::int64_t b) { return b < 0 || b > 0xFF; })) {
            error = "identity takes 12 bytes";
            return false;
        }
        // deviceInfo() prefers these bytes to identity_ from now on, and a firmware update does
        // not clear them.
        identityBytes_.emplace(arguments.begin(), arguments.end());
        return true;
    }
    bool known = false;
    const bool applied = updater_.control(name, arguments, error, known);
    // The flag separates a name the updater does not have from one whose arguments it refused.
    // Without it, a refusal would fall through to the table and its error text would be replaced
    // by "unknown control".
    if (known) {
        return applied;
    }
    const struct {
        std::string_view name;
        std::int64_t highest;
        std::function<void(std::uint8_t)> apply;
    } switches[] = {
        {"key-lock", 1, [this](std::uint8_t v) { settings_.keyLock = v; }},
        {"code-change", 1, [this](std::uint8_t v) { settings_.codeChange = v; }},
        {"info-layout", 3, [this](std::uint8_t v) { infoLayout_ = static_cast<InfoLayout>(v); }},
    };
    for (const auto& item : switches) {
        if (name != item.name) {
            continue;
        }
        // The count is tested first, so that arguments[0] exists when it is read. The upper limit
        // also keeps the cast to InfoLayout within its four values.
        if (arguments.size() != 1 || arguments[0] < 0 || arguments[0] > item.highest) {
            error =
                std::string(name) + " takes one number from 0 to " + std::to_string(item.highest);
            return false;
        }
        item.apply(static_cast<std::uint8_t>(arguments[0]));
        return true;
    }
    error = "unknown control for an older keyboard: " + std::string(name);
    return false;
}

}  // namespace kalvero::devsim
