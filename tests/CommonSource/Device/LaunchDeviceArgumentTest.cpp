// The device the hub names on a program's command line: what the hub writes
// reads back, and anything else a caller may pass is ignored with one log
// line that does not repeat the caller's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Device/LaunchDeviceArgument.h"

namespace kalvero {
namespace {

const std::vector<DeviceType> kBoth = {DeviceType::Keyboard, DeviceType::Mouse};

TEST(LaunchDeviceArgumentTest, WhatTheHubWritesReadsBack) {
    for (const std::int64_t location :
         {std::int64_t{1}, std::int64_t{0x01300000}, std::int64_t{0x7FFFFFFF}}) {
        for (const DeviceType type : {DeviceType::Keyboard, DeviceType::Mouse}) {
            auto arguments = LaunchDeviceArgument::arguments(location, type);
            // Qt's own options, left for the toolkit, stand around them.
            arguments.insert(arguments.begin(), "-style=fusion");
            const auto device = LaunchDeviceArgument::parse(arguments, kBoth);
            ASSERT_TRUE(device) << location;
            EXPECT_EQ(device->location, location);
            EXPECT_EQ(device->type, type);
        }
    }
}

TEST(LaunchDeviceArgumentTest, AnythingElseIsIgnoredWithOneLogLine) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<DeviceType> accepted;
        bool logged;
    };
    const std::string mouse = "--select-device-type=Mouse";
    const std::string keyboard = "--select-device-type=Keyboard";
    const std::vector<Case> cases = {
        {{}, kBoth, false},
        {{"--other"}, kBoth, false},
        // A type the program does not serve: KALVERO Q3 Software has no mouse.
        {{"--select-device=19922944", mouse}, {DeviceType::Keyboard}, true},
        {{"--select-device=19922944", "--select-device-type=Unknown"}, kBoth, true},
        {{"--select-device=19922944", "--select-device-type=mouse"}, kBoth, true},
        {{"--select-device=19922944", "--select-device-type="}, kBoth, true},
        // Locations: 0, negative, beyond 31 bits, not wholly decimal.
        {{"--select-device=0", keyboard}, kBoth, true},
        {{"--select-device=-19922944", keyboard}, kBoth, true},
        {{"--select-device=2147483648", keyboard}, kBoth, true},
        {{"--select-device=99999999999999999999999", keyboard}, kBoth, true},
        {{"--select-device=0x1300000", keyboard}, kBoth, true},
        {{"--select-device= 19922944", keyboard}, kBoth, true},
        {{"--select-device=19922944\nInjected line", keyboard}, kBoth, true},
        {{"--select-device=", keyboard}, kBoth, true},
        // Half of the pair, or either half twice.
        {{"--select-device=19922944"}, kBoth, true},
        {{keyboard}, kBoth, true},
        {{"--select-device=19922944", keyboard, "--select-device=20971520"}, kBoth, true},
        {{"--select-device=19922944", keyboard, mouse}, kBoth, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        ::testing::internal::CaptureStdout();
        const auto device = LaunchDeviceArgument::parse(c.arguments, c.accepted);
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(device);
        if (!c.logged) {
            EXPECT_EQ(log, "");
            continue;
        }
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("Ignored the device on the command line"), std::string::npos) << log;
        EXPECT_EQ(log.find("Injected"), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace kalvero
