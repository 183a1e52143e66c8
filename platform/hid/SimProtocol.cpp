/*
 * Converts device descriptions, numbers and report bytes to and from the words of a protocol line.
 * describeDevice builds its text with usagesText; parseDevice takes it apart with split, then
 * hands the words to parseNumber and parseUsages. toHex and fromHex are the matching pair for
 * bytes. No state is kept between calls, and malformed text is reported through the return value:
 * false, or an empty optional.
 */
#include "platform/hid/SimProtocol.h"

#include <charconv>
#include <limits>

namespace kalvero::platform {
namespace {

// Takes either letter case, though toHex writes lower case; -1 marks a character that is no hex
// digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Joins the pairs as page:usage in hex without a prefix: (1, 6) and (12, 1) become "1:6,c:1".
std::string usagesText(const std::vector<HidUsagePair>& usages) {
    std::string text;
    for (const HidUsagePair& pair : usages) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s%x:%x", text.empty() ? "" : ",", pair.usagePage,
                      pair.usage);
        text += buffer;
    }
    return text.empty() ? "-" : text;
}

// Reverses usagesText. The list is cleared first, so after a failure it may hold the pairs read
// before the bad one.
bool parseUsages(std::string_view text, std::vector<HidUsagePair>& usages) {
    usages.clear();
    if (text == "-") {
        return true;
    }
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) {
            return false;
        }
        HidUsagePair pair;
        const std::string_view page = item.substr(0, colon);
        const std::string_view usage = item.substr(colon + 1);
        // from_chars stops at the first character it can't use, so its end must be the word's end:
        // "1x:6" fails. An empty word would pass that comparison and needs its own test.
        if (std::from_chars(page.data(), page.data() + page.size(), pair.usagePage, 16).ptr !=
                page.data() + page.size() ||
            std::from_chars(usage.data(), usage.data() + usage.size(), pair.usage, 16).ptr !=
                usage.data() + usage.size() ||
            page.empty() || usage.empty()) {
            return false;
        }
        usages.push_back(pair);
        // Without the npos case, comma + 1 would wrap to 0 and the last item would be parsed
        // forever.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return true;
}

}  // namespace

std::string SimProtocol::toHex(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return "-";
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> SimProtocol::fromHex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    if (text == "-") {
        return bytes;
    }
    // Empty text is an error, since no bytes are spelled "-".
    if (text.empty() || text.size() % 2 != 0) {
        return std::nullopt;
    }
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

// The words are views into the caller's line and last only as long as its characters. With
// maxWords 2, "7 Foo Bar" gives "7" and "Foo Bar"; two spaces in a row give an empty word.
std::vector<std::string_view> SimProtocol::split(std::string_view line, std::size_t maxWords) {
    std::vector<std::string_view> words;
    while (!line.empty() && words.size() + 1 < maxWords) {
        const std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) {
            return words;
        }
        line = line.substr(space + 1);
    }
    if (!line.empty()) {
        words.push_back(line);
    }
    return words;
}

// The sign comes off before the prefix, so "-0x10" is read as -16.
std::optional<std::int64_t> SimProtocol::parseNumber(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    // Digits only from here: from_chars would take a second sign.
    if (text.empty() || hexValue(text.front()) < 0 || (base == 10 && text.front() > '9')) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // Rejects both a magnitude beyond 64 bits and trailing characters, such as the "a" in "12a".
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    constexpr std::uint64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (!negative) {
        return magnitude <= kMax ? std::optional<std::int64_t>(static_cast<std::int64_t>(magnitude))
                                 : std::nullopt;
    }
    // The negative range reaches one further than the positive, to 2^63; the sum is unsigned and
    // can't overflow.
    if (magnitude > kMax + 1) {
        return std::nullopt;
    }
    // -(2^63) has no positive counterpart: negate one less, then step down.
    return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
}

std::string SimProtocol::describeDevice(std::int64_t handle, const HidDeviceProperties& device) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%lld %lld 0x%04x 0x%04x %s %lld %lld %d ",
                  static_cast<long long>(handle), static_cast<long long>(device.locationID),
                  device.vendorID, device.productID, device.transport.c_str(),
                  static_cast<long long>(device.maxInputReportSize),
                  static_cast<long long>(device.maxOutputReportSize),
                  device.numberedReports ? 1 : 0);
    // The buffer holds the first eight words and a closing space. An empty product is sent as "-",
    // because parseDevice insists on ten words.
    return buffer + usagesText(device.usages) + " " +
           (device.product.empty() ? "-" : device.product);
}

// The handle and the other fields are assigned only after every check has passed, but
// device.usages is filled during the checks and may change even when the result is false.
bool SimProtocol::parseDevice(std::string_view words, std::int64_t& handle,
                              HidDeviceProperties& device) {
    const std::vector<std::string_view> w = split(words, 10);
    if (w.size() != 10) {
        return false;
    }
    const auto h = parseNumber(w[0]);
    const auto location = parseNumber(w[1]);
    const auto vendor = parseNumber(w[2]);
    const auto product = parseNumber(w[3]);
    const auto maxIn = parseNumber(w[5]);
    const auto maxOut = parseNumber(w[6]);
    if (!h || !location || !vendor || !product || !maxIn || !maxOut ||
        (w[7] != "0" && w[7] != "1") ||
        (w[4] != kHidTransportUSB && w[4] != kHidTransportBluetooth) ||
        !parseUsages(w[8], device.usages)) {
        return false;
    }
    handle = *h;
    device.locationID = *location;
    device.vendorID = static_cast<std::uint32_t>(*vendor);
    device.productID = static_cast<std::uint32_t>(*product);
    device.transport = std::string(w[4]);
    device.maxInputReportSize = *maxIn;
    device.maxOutputReportSize = *maxOut;
    device.numberedReports = w[7] == "1";
    device.product = w[9] == "-" ? std::string() : std::string(w[9]);
    // The path comes from the handle, not from the line: handle 7 gives "sim:7".
    device.path = "sim:" + std::to_string(handle);
    return true;
}

}  // namespace kalvero::platform
