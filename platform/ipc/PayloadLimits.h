#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace kalvero::platform {

// How much one notification may carry, so that a receiver can refuse an
// oversized one before it does any other work: no more keys than the
// notification defines, and no key or value text longer than the protocol
// lets it be. Lengths count characters, as the devices and the programs'
// fields count them.
struct PayloadLimits {
    std::size_t keys = 0;
    // The longest value of each key the notification defines.
    std::map<std::string, std::size_t> valueLength;
    // A key the notification does not define: its name and its value.
    std::size_t otherLength = 0;

    // The longest value `key` may have: its own for a defined key,
    // otherLength for any other.
    std::size_t longestValue(const std::string& key) const;
    // The longest key name this notification can carry.
    std::size_t longestKey() const;
};

}  // namespace kalvero::platform
