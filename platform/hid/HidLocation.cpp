/*
 * Turns a USB port chain, a Bluetooth address or a physical path into one positive number, keeping
 * no state, so the same input gives the same number in every run. fromUsbSysPath() finds the
 * device name in the path and passes its numbers to fromUsbPorts(), which packs them into bit
 * fields when they fit and otherwise spells them out as text for fromPhysicalPath() to hash.
 */
#include "platform/hid/HidLocation.h"

#include <cctype>
#include <charconv>
#include <string>
#include <vector>

namespace kalvero::platform {
namespace {

constexpr std::int64_t kHashedFlag = 1 << 30;

// FNV-1a: stable across runs, machines and compilers.
std::uint32_t fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // Goes through unsigned char so that bytes from 0x80 up give the same hash whether char is
        // signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::optional<unsigned> parseUnsigned(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "3:1", an empty part and a value too large for unsigned
    // are refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "<bus>-<port>[.<port>...]" → bus and ports.
bool parseUsbName(std::string_view name, unsigned& bus, std::vector<unsigned>& ports) {
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) {
        return false;
    }
    const auto b = parseUnsigned(name.substr(0, dash));
    if (!b) {
        return false;
    }
    bus = *b;
    ports.clear();
    std::string_view chain = name.substr(dash + 1);
    while (true) {
        const std::size_t dot = chain.find('.');
        const auto port = parseUnsigned(chain.substr(0, dot));
        if (!port) {
            return false;
        }
        ports.push_back(*port);
        if (dot == std::string_view::npos) {
            return true;
        }
        chain = chain.substr(dot + 1);
    }
}

}  // namespace

std::optional<std::int64_t> HidLocation::fromUsbSysPath(std::string_view sysPath) {
    std::optional<std::int64_t> found;
    while (!sysPath.empty()) {
        const std::size_t slash = sysPath.find('/');
        const std::string_view component = sysPath.substr(0, slash);
        unsigned bus = 0;
        std::vector<unsigned> ports;
        // Interfaces ("1-2.3:1.0") and the roots ("usb1") do not parse; the
        // deepest device in the path is the one the node belongs to.
        if (parseUsbName(component, bus, ports)) {
            // Later matches overwrite earlier ones: "usb1/1-2/1-2.3/1-2.3:1.0" ends with bus 1 and
            // ports 2 and 3.
            found = fromUsbPorts(bus, ports);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        sysPath = sysPath.substr(slash + 1);
    }
    return found;
}

std::int64_t HidLocation::fromUsbPorts(unsigned bus, std::span<const unsigned> ports) {
    bool fits = bus <= 127 && ports.size() <= 6 && !ports.empty();
    for (const unsigned port : ports) {
        fits = fits && port <= 15;
    }
    if (fits) {
        // Bus 1 with ports 2 and 3 gives 0x01000000 | 0x00200000 | 0x00030000 = 0x01230000. A
        // sixth port lands at shift 0.
        std::int64_t location = std::int64_t{bus} << 24;
        int shift = 20;
        for (const unsigned port : ports) {
            location |= std::int64_t{port} << shift;
            shift -= 4;
        }
        // Bus 0 with only zero ports would give 0, which is outside the range, so it is hashed as
        // well.
        if (location != 0) {
            return location;
        }
    }
    std::string key = "usb:" + std::to_string(bus) + "-";
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (i != 0) {
            key += '.';
        }
        key += std::to_string(ports[i]);
    }
    return fromPhysicalPath(key);
}

std::int64_t HidLocation::fromBluetoothAddress(std::string_view address) {
    std::string lower(address);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::int64_t location = fnv1a("bt:" + lower) & 0x7FFFFFFF;
    // Zero is outside the range, so a masked hash of 0 becomes 1.
    return location == 0 ? 1 : location;
}

std::int64_t HidLocation::fromPhysicalPath(std::string_view path) {
    return kHashedFlag | (fnv1a(path) & (kHashedFlag - 1));
}

}  // namespace kalvero::platform
