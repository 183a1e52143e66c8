/*
 * Checks the small shared helpers: the CRC-16, log lines, timed waits, application-wide settings,
 * colour text, message boxes and the decoding of a key status block. Several of them keep
 * process-wide state, namely standard output, the static members of AppParam and the message box
 * presenter. The tests that change such state put it back before they end, because later tests in
 * the same process start from it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/Utility/Q3_KeyStatus.h"
#include "CommonSource/Utility/SmartWait.h"
#include "platform/core/Clock.h"
#include "support/TestMainController.h"

namespace kalvero {
namespace {

// With no input the result is the start value 0xFFFF, so nothing is inverted at the end. Stored
// file signs depend on these values; a change in the table or start value would make existing
// files fail their check.
TEST(Crc16, KnownValuesAndTable) {
    EXPECT_EQ(AppUtil::calc_crc(std::string_view("")), 0xFFFF);
    EXPECT_EQ(AppUtil::calc_crc(std::string_view("123456789")), 0x6F91);
    EXPECT_EQ(AppUtil::calc_crc(std::string_view("abc")), 0x61DA);
    EXPECT_EQ(AppUtil::crc_ccitt_tbl[0], 0x0000);
    EXPECT_EQ(AppUtil::crc_ccitt_tbl[1], 0x1189);
    EXPECT_EQ(AppUtil::crc_ccitt_tbl[2], 0x2312);
    EXPECT_EQ(AppUtil::crc_ccitt_tbl[255], 0x0F78);
}

// Inputs longer than one eight-byte step, with and without bytes left over.
TEST(Crc16, LongInputsMatchTheBitwiseDefinition) {
    std::string bytes;
    // 37 is odd, so the values run through all 256 bytes before they repeat; the first three are
    // 11, 48 and 85.
    for (int i = 0; i < 1000; ++i) {
        bytes += static_cast<char>((i * 37 + 11) & 0xFF);
    }
    // 16 bytes are two full steps, 17 leave one byte over, and 1000 are 125 full steps.
    EXPECT_EQ(AppUtil::calc_crc(std::string_view(bytes).substr(0, 16)), 0xEB5D);
    EXPECT_EQ(AppUtil::calc_crc(std::string_view(bytes).substr(0, 17)), 0x65DD);
    EXPECT_EQ(AppUtil::calc_crc(std::string_view(bytes)), 0xA707);
}

TEST(Logger, LinesInBothForms) {
    EXPECT_EQ(Logger::format("open", "/src/Device/HidDevice.cpp", 42, "hidOpen"),
              "HidDevice.cpp(:42) - hidOpen : open");
    // The message is kept as given: its own leading space follows the one of the separator, which
    // makes two.
    EXPECT_EQ(Logger::format(" Error: Device lock file create", "a/b.cpp", 7, "lock"),
              "b.cpp(:7) - lock :  Error: Device lock file create");
    EXPECT_EQ(Logger::format("x", "plain.cpp", 1, "f"), "plain.cpp(:1) - f : x");
    // The file name is what follows the last slash, here nothing at all. A path without a slash is
    // used whole.
    EXPECT_EQ(Logger::format("x", "dir/", 1, "f"), "(:1) - f : x");
    EXPECT_EQ(Logger::format(std::nullopt, "/a/Main.cpp", 12, "run"),
              "[File:Main.cpp][Line:12][Function:run]");
}

TEST(Logger, InfoWritesOneLineToStandardOutputAndDebugNothing) {
    // Text still in the buffer would otherwise be written to the temporary file after the switch
    // and spoil the comparison.
    std::fflush(stdout);
    // mkstemp replaces the six X characters in place, so this has to be a writable array.
    char path[] = "/tmp/kalvero-log.XXXXXX";
    const int file = ::mkstemp(path);
    ASSERT_GE(file, 0);
    // Keeps a second descriptor for the real output, since dup2 closes the one it replaces.
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file, STDOUT_FILENO);
    Logger::info("hello", "x/y/z.cpp", 3, "fn");
    Logger::debug("hidden", "x/y/z.cpp", 4, "fn");
    Logger::info(std::nullopt, "z.cpp", 5, "fn");
    // The lines must leave the buffer while descriptor 1 still points to the file; flushed after
    // the switch back, they would go to the real output.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(file);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path);
    // Two lines for three calls: the debug call adds nothing, and a missing message gives the
    // bracketed form.
    EXPECT_EQ(text.str(), "z.cpp(:3) - fn : hello\n[File:z.cpp][Line:5][Function:fn]\n");
}

TEST(SmartWait, SpacingSleepsOnlyWhatRemains) {
    SmartWait wait;
    EXPECT_EQ(wait.waitCount, 0.0);
    EXPECT_EQ(wait.start, 0.0);
    EXPECT_LE(wait.remaining(), 0.0);

    wait.Set(0.06);
    // Moving the start back stands for time gone by without sleeping: 0.06 - 0.01 leaves about
    // 0.05 seconds.
    wait.start -= 0.01;  // armed 0.01 s ago
    EXPECT_NEAR(wait.remaining(), 0.05, 0.01);
    const double before = platform::Clock::now();
    wait.Wait();
    // The lower bound is 0.04 instead of 0.05 because a little time passes between arming and
    // measuring. No upper bound is set, as a busy machine may sleep longer.
    EXPECT_GE(platform::Clock::now() - before, 0.04);

    wait.Set(0.06);
    wait.start -= 0.07;  // armed 0.07 s ago: already expired
    EXPECT_LE(wait.remaining(), 0.0);
}

TEST(AppParam, InitialValuesAndReset) {
    // The settings are static, so an earlier test may have left other values behind.
    AppParam::resetForTesting();
    EXPECT_EQ(AppParam::appTheme, AppTheme::Dark);
    EXPECT_EQ(AppParam::appLanguage, AppLanguage::Japanese);
    EXPECT_EQ(AppParam::selectDeviceLocation, -1);
    EXPECT_EQ(AppParam::kyboard_ScanStroke, -1);
    EXPECT_EQ(AppParam::standerdColor.size(), 10u);
    EXPECT_EQ(AppParam::customColor.size(), 20u);
    EXPECT_EQ(AppParam::standerdColor[0].alpha, 0.0);
    EXPECT_EQ(AppParam::selectColor, AppParam::kRed);
    EXPECT_EQ(AppParam::keymapDispMode, KeymapMode::Remap);
    EXPECT_EQ(AppParam::KeyboardRefreshTiming, KeyRefreshTimig::Always);
    EXPECT_EQ(AppParam::KeyboardRefreshRate, 1000);
    EXPECT_EQ(AppParam::printZoom, 2.0);
    EXPECT_EQ(AppParam::mainController.load(), nullptr);
    EXPECT_FALSE(AppParam::sendBuffTimeoutLoopFourceWait);
    EXPECT_EQ(AppParam::PLUGINOFF_CLOSE_DIALOG, "pluginOffClose");

    // One value of each kind is changed, a plain one, an array element and a nested field, to show
    // that the reset reaches inside containers and structures.
    AppParam::appTheme = AppTheme::Light;
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    AppParam::standerdColor[3] = AppParam::kBlack;
    AppParam::windowPlacement.normalPosition.size.width = 800;
    AppParam::resetForTesting();
    EXPECT_EQ(AppParam::appTheme, AppTheme::Dark);
    EXPECT_EQ(AppParam::functionTabSelect, FunctionTab::None);
    EXPECT_EQ(AppParam::standerdColor[3], platform::Color{});
    EXPECT_EQ(AppParam::windowPlacement, WINDOWPLACEMENT{});
}

TEST(AppParam, ModifierDictAndThemeColours) {
    EXPECT_EQ(AppParam::ModifierDict().at(54), CustomKeyModifier::RCommand);
    EXPECT_EQ(AppParam::ModifierDict().count(57), 0u);
    EXPECT_EQ(AppParam::ModifierDict().size(), 8u);
    const auto& level2 = AppParam::ColorButtonApcLevel2;
    const auto& label2 = AppParam::ColorLabelApcLevel2;
    EXPECT_EQ(level2.red, label2.red);
    EXPECT_EQ(level2.green, label2.green);
    EXPECT_EQ(level2.blue, label2.blue);
    EXPECT_EQ(level2.alpha, 0.5);
    EXPECT_EQ(label2.alpha, 1.0);
    EXPECT_EQ(AppParam::ColorButtonClear.alpha, 0.0);
    EXPECT_LT(AppParam::FontColorLight.red, AppParam::FontColorDark.red);
    AppParam::appTheme = AppTheme::Light;
    // themed() takes the light value first. With the theme set to Light it must return that one,
    // whose red is 240 / 255.
    EXPECT_EQ(AppParam::themed(AppParam::ButtonColorLight, AppParam::ButtonColorDark).red,
              240 / 255.0);
    AppParam::resetForTesting();
}

TEST(ColourText, ParsesAndFormats) {
    struct Case {
        const char* text;
        platform::Color argb;
    };
    // The text is read as one hexadecimal number and its low 32 bits are taken as alpha, red,
    // green, blue. "FF0000" therefore has alpha 0, "123456789" is cut to 0x23456789, and "-1"
    // becomes 0xFFFFFFFF. Text with a leading space or other characters counts as 0.
    const Case cases[] = {
        {"80FF0000", {1, 0, 0, 128 / 255.0}},
        {"FF0000", {1, 0, 0, 0}},
        {"ff00ff00", {0, 1, 0, 1}},
        {"", {0, 0, 0, 0}},
        {"xyz", {0, 0, 0, 0}},
        {" FF", {0, 0, 0, 0}},
        {"123456789", {0x45 / 255.0, 0x67 / 255.0, 0x89 / 255.0, 0x23 / 255.0}},
        {"-1", {1, 1, 1, 1}},
        {"10000000000000000", {0, 0, 0, 0}},  // beyond 64 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppUtil::strToColorArgb(c.text), c.argb) << c.text;
        // strToColor reads the same digits but ignores the alpha, so even unreadable text gives
        // opaque black.
        platform::Color opaque = c.argb;
        opaque.alpha = 1;
        EXPECT_EQ(AppUtil::strToColor(c.text), opaque) << c.text;
    }
    EXPECT_EQ(AppUtil::colorToStr({1, 1, 1, 1}), "FFFFFFFF");
    // 0.5 * 255 is 127.5 and becomes 7F, so the fraction is dropped and not rounded.
    EXPECT_EQ(AppUtil::colorToStr({1, 0, 0, 0.5}), "7FFF0000");
    EXPECT_EQ(AppUtil::colorToStr(AppUtil::strToColorArgb("80123456")), "80123456");
    // Values outside 0 to 1 are held to the range, and a value that is not a number becomes 0: 2,
    // -1 and NaN give FF, 00 and 00.
    EXPECT_EQ(AppUtil::colorToStr(platform::Color{2, -1, std::nan(""), 1}), "FFFF0000");
}

TEST(MessageBox, AnswersThroughThePresenter) {
    std::string seen;
    AppUtil::setMessageBoxPresenter(
        [&](const std::string& m, const std::string& ok, const std::string& cancel) {
            seen = m + "|" + ok + "|" + cancel;
            return 1;
        });
    // The older program has no main window controller of this kind: the
    // presenter decides what a box without one does.
    EXPECT_EQ(AppUtil::messageBox("MacKeymapExec", "OK", "MsgCancel"), 1);
    EXPECT_EQ(seen, "MacKeymapExec|OK|MsgCancel");
    // The presenter refers to the local string, so it must be removed before the test ends. With
    // none set, a box answers 0.
    AppUtil::setMessageBoxPresenter(nullptr);
    EXPECT_EQ(AppUtil::messageBox("x", "OK"), 0);
}

TEST(Q3_KeyStatus, DecodesBigEndianBlock) {
    Q3_KeyStatus fresh;
    EXPECT_EQ(fresh.Thresh.size(), 8u);
    EXPECT_EQ(fresh.status, 0u);
    std::array<std::uint8_t, 24> block{};
    block[0] = 1;
    // The high byte comes first: 0x01, 0x02 is 0x0102 = 258. Bytes 22 and 23, the end of the
    // block, are the eighth threshold.
    block[2] = 0x01;
    block[3] = 0x02;
    block[22] = 0xAB;
    block[23] = 0xCD;
    const auto status = Q3_KeyStatus::fromBlock(block);
    EXPECT_EQ(status.status, 1u);
    EXPECT_EQ(status.RawData, 258);
    EXPECT_EQ(status.Thresh[7], 0xABCD);
    // Ten bytes do include bytes 2 and 3, yet RawData stays 0: a block that is too short is not
    // decoded in part.
    EXPECT_EQ(Q3_KeyStatus::fromBlock(std::span(block).first(10)).RawData, 0);
}

}  // namespace
}  // namespace kalvero
