/*
 * Pins down the text conversions behind the profile documents: numbers, percent-encoded names,
 * archive member names, line endings and signs. The parse functions answer bad text with an empty
 * optional, while readInteger leaves its target alone, so a field keeps its earlier value. Tables
 * pair an input with its expected result, and a failing input is printed. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CommonSource/XML/ProfileText.h"

namespace pt = kalvero::ProfileText;

TEST(ProfileText, IntegersAreWholeDecimalsWithAnOptionalSign) {
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"0", 0},
        {"-3", -3},
        {"+25", 25},
        {"9223372036854775807", INT64_MAX},
        {"", std::nullopt},
        {"1.5", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"abc", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(pt::parseInteger(text), expected) << text;
    }
    // The target type sets the range. 200 parses as a number but exceeds the int8_t maximum of
    // 127, so 7 stays, while -128 is the lowest value that fits.
    std::int8_t narrow = 7;
    pt::readInteger("200", narrow);
    EXPECT_EQ(narrow, 7);  // out of the field's range: kept
    pt::readInteger("-128", narrow);
    EXPECT_EQ(narrow, -128);
    std::uint8_t byte = 1;
    pt::readInteger("-1", byte);
    EXPECT_EQ(byte, 1);
    pt::readInteger("255", byte);
    EXPECT_EQ(byte, 255);
}

TEST(ProfileText, HexadecimalNumbersAreNonNegative) {
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"4B56", 0x4B56}, {"00ff", 0xFF},     {"0x1F", 0x1F},        {"0X1f", 0x1F},
        {"", std::nullopt}, {"0x", std::nullopt}, {"-1", std::nullopt}, {"+1", std::nullopt},
        {"1g", std::nullopt}, {" 1", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(pt::parseHex(text), expected) << text;
    }
}

TEST(ProfileText, RealsReadFiniteAndWriteShortestWithPointZero) {
    EXPECT_EQ(pt::parseReal("2.5"), 2.5);
    EXPECT_EQ(pt::parseReal("+1e3"), 1000.0);
    EXPECT_EQ(pt::parseReal("-0.25"), -0.25);
    for (const char* bad : {"", "nan", "inf", "-inf", "1e999", "1,5", "x"}) {
        EXPECT_EQ(pt::parseReal(bad), std::nullopt) << bad;
    }
    // Whole values gain ".0" unless the shortest form already has an exponent: 2.0 gives "2.0",
    // 1e20 gives "1e+20". NaN and infinity become "0.0", since parseReal would refuse their names.
    const std::pair<double, const char*> written[] = {
        {2.0, "2.0"},          {0.0, "0.0"},
        {0.1, "0.1"},          {-1.5, "-1.5"},
        {1e20, "1e+20"},       {123456789012.0, "123456789012.0"},
        {std::nan(""), "0.0"}, {std::numeric_limits<double>::infinity(), "0.0"}};
    for (const auto& [value, text] : written) {
        EXPECT_EQ(pt::formatReal(value), text) << value;
    }
    // The sum is 0.30000000000000004, not 0.3, so this fails if formatReal rounds to fewer digits
    // than the exact value needs.
    EXPECT_EQ(pt::parseReal(pt::formatReal(0.1 + 0.2)), 0.1 + 0.2);
}

TEST(ProfileText, WindowCoordinatesAreCutTowardZeroAndGuarded) {
    // Values beyond the int64_t range end at its nearest limit, and NaN becomes 0. Converting such
    // doubles with a plain cast is undefined behaviour in C++.
    const std::pair<double, std::int64_t> cases[] = {
        {100.7, 100},
        {1280.4, 1280},
        {-0.5, 0},
        {-10.9, -10},
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), INT64_MAX},
        {-std::numeric_limits<double>::infinity(), INT64_MIN},
        {1e300, INT64_MAX},
        {-9223372036854775808.0, INT64_MIN}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(pt::windowCoordinate(value), expected) << value;
    }
}

TEST(ProfileText, UserNamesUseTheQueryCharacterSet) {
    EXPECT_EQ(pt::percentEncodeQuery("A B%\xC3\xA9"), "A%20B%25%C3%A9");
    const std::string kept = "azAZ09-._~!$&'()*+,;=:@/?";
    EXPECT_EQ(pt::percentEncodeQuery(kept), kept);
    EXPECT_EQ(pt::percentEncodeQuery("#[]\"<>\\^`{|}"), "%23%5B%5D%22%3C%3E%5C%5E%60%7B%7C%7D");
    for (const std::string& name : {std::string("A B%\xC3\xA9"), std::string("tab\there"), kept}) {
        EXPECT_EQ(pt::percentDecode(pt::percentEncodeQuery(name)), name);
    }
    EXPECT_EQ(pt::percentDecode("%e3%81%82"), "\xE3\x81\x82");
    // The last two are well-formed escapes but decode to bytes that are not valid UTF-8: C3 lacks
    // its second byte, and FF never occurs.
    for (const char* bad : {"%", "%2", "%zz", "100%", "%C3", "%FF"}) {
        EXPECT_EQ(pt::percentDecode(bad), std::nullopt) << bad;
    }
}

TEST(ProfileText, MemberNamesFromDataAreChecked) {
    for (const char* good : {"profile.xml", "Profile.Q4_1.xml", "key board.png", "a..b"}) {
        EXPECT_TRUE(pt::isSafeMemberName(good)) << good;
    }
    // Separators, the two dot names, a leading hyphen and control bytes are refused. Dots inside a
    // name pass, as "a..b" shows above.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "-x", "a\nb", "a\x7F"}) {
        EXPECT_FALSE(pt::isSafeMemberName(bad)) << bad;
    }
}

TEST(ProfileText, StoredFormAndSign) {
    EXPECT_EQ(pt::toCRLF("a\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(pt::signOf("123456789"), "6F91");
    EXPECT_EQ(pt::signOf(""), "FFFF");
    EXPECT_EQ(pt::signOf("abc"), "61DA");
}
