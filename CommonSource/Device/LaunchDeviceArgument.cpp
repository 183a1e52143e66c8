/*
 * Turns a chosen device into two command-line options and reads them back in the started program.
 * Parsing looks up both option values first, then turns away repeats, a missing partner, a bad
 * location and an unaccepted type, in that order. Each of these goes through one helper that logs
 * the reason and yields nothing, while a command line with neither option yields nothing silently.
 */
#include "CommonSource/Device/LaunchDeviceArgument.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "CommonSource/Utility/Logger.h"

namespace kalvero {

namespace {

// A location ID is never 0 and always fits in 31 bits.
constexpr std::int64_t kLargestLocation = std::numeric_limits<std::int32_t>::max();

std::optional<std::int64_t> locationFrom(std::string_view text) {
    std::int64_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // The whole text must be the number: "12x" stops before the end, and "2147483648" parses but
    // exceeds the limit. A minus sign parses too, so the lower bound is needed.
    if (text.empty() || error != std::errc() || end != last || value < 1 ||
        value > kLargestLocation) {
        return std::nullopt;
    }
    return value;
}

// The value of the only argument that begins with `option`; nothing when
// none does, and `repeated` set when more than one does.
std::optional<std::string_view> valueOf(const std::vector<std::string>& arguments,
                                        std::string_view option, bool& repeated) {
    std::optional<std::string_view> value;
    for (const std::string& argument : arguments) {
        // The equals sign ending the location option keeps it from matching the type option, which
        // begins with the same letters.
        if (argument.starts_with(option)) {
            // The flag is never lowered here, so one variable can serve both searches in parse.
            repeated = repeated || value.has_value();
            value = std::string_view(argument).substr(option.size());
        }
    }
    return value;
}

std::optional<LaunchDeviceArgument> ignored(const char* why) {
    KALVERO_LOG_INFO(std::string("Ignored the device on the command line: ") + why);
    return std::nullopt;
}

}  // namespace

std::vector<std::string> LaunchDeviceArgument::arguments(std::int64_t location, DeviceType type) {
    return {kLocationOption + std::to_string(location), kTypeOption + std::string(toName(type))};
}

std::optional<LaunchDeviceArgument> LaunchDeviceArgument::parse(
    const std::vector<std::string>& arguments, const std::vector<DeviceType>& accepted) {
    bool repeated = false;
    const auto locationText = valueOf(arguments, kLocationOption, repeated);
    const auto typeText = valueOf(arguments, kTypeOption, repeated);
    // An ordinary start has neither option, so it leaves no log line.
    if (!locationText && !typeText) {
        return std::nullopt;
    }
    if (repeated) {
        return ignored("an option is given more than once");
    }
    if (!locationText || !typeText) {
        return ignored("the location and the type go together");
    }
    const auto location = locationFrom(*locationText);
    if (!location) {
        return ignored("the location is not a decimal location ID");
    }
    const auto type = fromName<DeviceType>(*typeText);
    if (!type || std::find(accepted.begin(), accepted.end(), *type) == accepted.end()) {
        return ignored("the type is not one this program serves");
    }
    return LaunchDeviceArgument{*location, *type};
}

}  // namespace kalvero
