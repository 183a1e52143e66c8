/*
 * Walks the items of a HID report descriptor to find its outermost collections, whether its
 * reports are numbered, and the largest input and output report sizes. parse() cuts the bytes into
 * items and hands them to Parser, whose globals last until changed or popped, while usages last
 * until the next main item. A truncated item, a pop without a push or an unmatched end of
 * collection gives no result.
 */
#include "platform/hid/HidReportDescriptor.h"

#include <algorithm>
#include <map>

namespace kalvero::platform {
namespace {

enum ItemType { kMain = 0, kGlobal = 1, kLocal = 2 };

enum MainTag {
    kInput = 0x8,
    kOutput = 0x9,
    kCollection = 0xA,
    kFeature = 0xB,
    kEndCollection = 0xC
};
enum GlobalTag {
    kUsagePage = 0x0,
    kReportSize = 0x7,
    kReportID = 0x8,
    kReportCount = 0x9,
    kPush = 0xA,
    kPop = 0xB
};
enum LocalTag { kUsage = 0x0, kUsageMinimum = 0x1 };

struct Globals {
    std::uint32_t usagePage = 0;
    std::uint32_t reportSize = 0;
    std::uint32_t reportID = 0;
    std::uint32_t reportCount = 0;
};

struct Parser {
    HidReportDescriptor result;
    Globals globals;
    std::vector<Globals> stack;
    std::vector<std::uint32_t> usages;  // local usages, page in the high 16 bits when given
    int depth = 0;
    // Bits per report ID, for input and output.
    std::map<std::uint32_t, std::uint64_t> inputBits;
    std::map<std::uint32_t, std::uint64_t> outputBits;

    std::uint32_t fullUsage(std::uint32_t usage, std::size_t size) const {
        // A 4-byte usage brings its own page; a shorter one gets the current page, so usage 6 on
        // page 1 becomes 0x00010006.
        return size == 4 ? usage : (globals.usagePage << 16 | usage);
    }

    bool main(std::uint8_t tag) {
        switch (tag) {
            case kCollection:
                // Only outermost collections are listed; nested ones just change the depth. With
                // no usage given, the entry has the current page and usage 0.
                if (depth == 0) {
                    const std::uint32_t usage =
                        usages.empty() ? globals.usagePage << 16 : usages.front();
                    result.collections.push_back({usage >> 16, usage & 0xFFFF});
                }
                ++depth;
                break;
            case kEndCollection:
                if (depth == 0) {
                    return false;
                }
                --depth;
                break;
            case kInput:
                // Items with the same report ID add up. The 64-bit factor keeps the product of two
                // 32-bit values from overflowing.
                inputBits[globals.reportID] +=
                    std::uint64_t{globals.reportSize} * globals.reportCount;
                break;
            case kOutput:
                outputBits[globals.reportID] +=
                    std::uint64_t{globals.reportSize} * globals.reportCount;
                break;
            default:
                break;
        }
        // Local usages belong to one main item, so they are cleared after features and unknown
        // tags too.
        usages.clear();
        return true;
    }

    bool global(std::uint8_t tag, std::uint32_t value) {
        switch (tag) {
            case kUsagePage:
                globals.usagePage = value & 0xFFFF;
                break;
            case kReportSize:
                globals.reportSize = value;
                break;
            case kReportID:
                globals.reportID = value;
                // Kept outside Globals, so a later pop does not take it back.
                result.numberedReports = true;
                break;
            case kReportCount:
                globals.reportCount = value;
                break;
            case kPush:
                stack.push_back(globals);
                break;
            case kPop:
                if (stack.empty()) {
                    return false;
                }
                globals = stack.back();
                stack.pop_back();
                break;
            default:
                break;
        }
        return true;
    }

    std::int64_t largest(const std::map<std::uint32_t, std::uint64_t>& bits) const {
        // The largest report counts, not the sum over the IDs. With 63 fields of 8 bits, 504 bits
        // make 63 bytes, or 64 with the ID byte; 9 bits round up to 2 bytes. A direction without
        // data stays at 0.
        std::uint64_t bytes = 0;
        for (const auto& [id, count] : bits) {
            bytes = std::max(bytes, (count + 7) / 8);
        }
        if (bytes > 0 && result.numberedReports) {
            ++bytes;
        }
        return static_cast<std::int64_t>(bytes);
    }
};

}  // namespace

std::optional<HidReportDescriptor> HidReportDescriptor::parse(std::span<const std::uint8_t> bytes) {
    Parser parser;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t prefix = bytes[i];
        if (prefix == 0xFE) {  // long item: skipped, it carries nothing we use
            if (i + 2 >= bytes.size()) {
                return std::nullopt;
            }
            // Three header bytes, then as many data bytes as the second one says: with a 2 there,
            // 5 bytes are skipped.
            i += 3 + bytes[i + 1];
            if (i > bytes.size()) {
                return std::nullopt;
            }
            continue;
        }
        // The two low bits code 0, 1, 2 or 4 data bytes. Prefix 0x75 thus has one data byte, type
        // kGlobal and tag kReportSize.
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (i + 1 + size > bytes.size()) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < size; ++k) {
            value |= std::uint32_t{bytes[i + 1 + k]} << (8 * k);
        }
        const std::uint8_t type = (prefix >> 2) & 3;
        const std::uint8_t tag = prefix >> 4;
        bool ok = true;
        if (type == kMain) {
            ok = parser.main(tag);
        } else if (type == kGlobal) {
            ok = parser.global(tag, value);
        } else if (type == kLocal && (tag == kUsage || tag == kUsageMinimum)) {
            parser.usages.push_back(parser.fullUsage(value, size));
        }
        if (!ok) {
            return std::nullopt;
        }
        i += 1 + size;
    }
    // Waits for the end of the walk, since a report ID item found anywhere adds the ID byte to
    // both sizes.
    parser.result.maxInputReportSize = parser.largest(parser.inputBits);
    parser.result.maxOutputReportSize = parser.largest(parser.outputBits);
    return parser.result;
}

}  // namespace kalvero::platform
