/*
 * Sets how much each notification between the programs may carry and reads decimal values out of
 * its text payload. limits() looks the name up in a constant table whose entries definedKeys()
 * derives from the key lengths, and decimal() parses a single value strictly.
 */
#include "CommonSource/Device/InterAppNotification.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <map>
#include <string_view>

namespace kalvero {
namespace {

// "-9223372036854775808"
constexpr std::size_t kLocation = 20;
// An unsigned 32-bit decimal.
constexpr std::size_t kId = 10;
// The device's name and its other texts, one ROM page each.
constexpr std::size_t kDeviceName = 32;
constexpr std::size_t kDeviceText = 16;
// "0105-0A1B"
constexpr std::size_t kFirmwareVersion = 9;
// "false"
constexpr std::size_t kFlag = 5;
// The hub's user-name field takes 16 characters.
constexpr std::size_t kUserName = 16;

// Derives the overall limits from the map: the number of keys and, as otherLength, the longest
// length listed. A location of 20 and a name of 32 give 2 keys and an otherLength of 32.
platform::PayloadLimits definedKeys(std::map<std::string, std::size_t> keys) {
    platform::PayloadLimits limits;
    limits.keys = keys.size();
    for (const auto& [key, length] : keys) {
        limits.otherLength = std::max(limits.otherLength, length);
    }
    // Moved last, because the count and the loop above still read the map.
    limits.valueLength = std::move(keys);
    return limits;
}

}  // namespace

platform::PayloadLimits InterAppNotification::limits(const std::string& name) {
    // Built on the first call; initialisation of a local static is thread-safe.
    static const std::map<std::string, platform::PayloadLimits> table = {
        {kAppLaunch, definedKeys({{"DeviceLocation", kLocation}})},
        {kResponseDeviceInfo, definedKeys({{"DeviceLocation", kLocation},
                                           {"productID", kId},
                                           {"vendorID", kId},
                                           {"hardNumber", kDeviceText},
                                           {"firmVersion", kFirmwareVersion},
                                           {"DeviceName", kDeviceName},
                                           {"ModelNumber", kDeviceText},
                                           {"findDeviceOnly", kFlag}})},
        {kChangeDeviceName,
         definedKeys({{"DeviceLocation", kLocation}, {"DeviceName", kDeviceName}})},
        {kChangeSettingQ3, definedKeys({{"UserName", kUserName}})},
    };
    const auto found = table.find(name);
    // kRequestDeviceInfo and kFirmupdateCompleted have no entry and so get the default limits.
    return found == table.end() ? platform::PayloadLimits{} : found->second;
}

std::optional<std::int64_t> InterAppNotification::decimal(const platform::UserInfo& userInfo,
                                                          const std::string& key,
                                                          const DecimalRules& rules) {
    const auto found = userInfo.find(key);
    if (found == userInfo.end()) {
        return rules.missing;
    }
    std::string_view text = found->second;
    // Only a sign before a digit: "+-1" and "++1" stay texts of another form.
    if (rules.acceptsPlus && text.size() > 1 && text.front() == '+' &&
        std::isdigit(static_cast<unsigned char>(text[1])) != 0) {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    // from_chars() skips no blanks and takes no plus sign, so " 12" fails, and "12x" is rejected
    // because parsing stops before the end. "9223372036854775808", one above the maximum, is
    // reported as out of range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace kalvero
