/*
 * Looks up how long a value or key name may be, with otherLength standing in for undefined keys.
 */
#include "platform/ipc/PayloadLimits.h"

#include <algorithm>

namespace kalvero::platform {

std::size_t PayloadLimits::longestValue(const std::string& key) const {
    const auto defined = valueLength.find(key);
    return defined == valueLength.end() ? otherLength : defined->second;
}

std::size_t PayloadLimits::longestKey() const {
    // With otherLength 8 and keys of 2 and 12 bytes the result is 12.
    std::size_t longest = otherLength;
    for (const auto& [key, length] : valueLength) {
        longest = std::max(longest, key.size());
    }
    return longest;
}

}  // namespace kalvero::platform
