/*
 * Feeds one table of texts to InterAppNotification::decimal under three rule sets and compares the
 * optional numbers. A missing key yields the rules' missing value, while text that is present but
 * malformed yields none under all three.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "CommonSource/Device/InterAppNotification.h"

namespace kalvero {
namespace {

// The programs' rules (plain digits, a missing key is no location) beside the
// hub's (a leading "+", the caller's value for a missing key).
constexpr std::optional<std::int64_t> kNone;
const DecimalRules kPrograms{};
const DecimalRules kHub{.acceptsPlus = true, .missing = 0};
const DecimalRules kHubMinusOne{.acceptsPlus = true, .missing = -1};

struct DecimalCase {
    std::optional<std::string> text;  // none: the key is missing
    std::optional<std::int64_t> programs;
    std::optional<std::int64_t> hub;
    std::optional<std::int64_t> hubMinusOne;
};

TEST(InterAppNotificationDecimal, EachReaderKeepsItsRules) {
    // Only the missing key and the leading plus separate the columns. A plus counts once and
    // directly before a digit, so "+-42" and "++42" fail. The last three rows mark the int64
    // range: 9223372036854775807 is read, one more is refused, not wrapped or clamped.
    const DecimalCase cases[] = {
        {std::nullopt, kNone, 0, -1},
        {"", kNone, kNone, kNone},
        {"305419896", 305419896, 305419896, 305419896},
        {"-1", -1, -1, -1},
        {"+42", kNone, 42, 42},
        {"+", kNone, kNone, kNone},
        {"+-42", kNone, kNone, kNone},
        {"++42", kNone, kNone, kNone},
        {" 42", kNone, kNone, kNone},
        {"42 ", kNone, kNone, kNone},
        {"0x10", kNone, kNone, kNone},
        {"9223372036854775807", INT64_MAX, INT64_MAX, INT64_MAX},
        {"-9223372036854775808", INT64_MIN, INT64_MIN, INT64_MIN},
        {"9223372036854775808", kNone, kNone, kNone},
    };
    for (const DecimalCase& c : cases) {
        // The unrelated key keeps the map non-empty, so the missing case tests the lookup of the
        // name.
        platform::UserInfo info{{"Other", "7"}};
        if (c.text) {
            info["DeviceLocation"] = *c.text;
        }
        SCOPED_TRACE(c.text.value_or("(missing)"));
        EXPECT_EQ(InterAppNotification::decimal(info, "DeviceLocation", kPrograms), c.programs);
        EXPECT_EQ(InterAppNotification::decimal(info, "DeviceLocation", kHub), c.hub);
        EXPECT_EQ(InterAppNotification::decimal(info, "DeviceLocation", kHubMinusOne),
                  c.hubMinusOne);
    }
}

}  // namespace
}  // namespace kalvero
