/*
 * Runs KalveroMouse commands against a simulated mouse and checks both ends: the frames logged
 * from the host and the settings the simulated model holds afterwards. The fixture opens the newer
 * mouse before a test body starts; the test then sends commands, reads the frame log, and reads or
 * changes the model's settings directly. Faults put on the device show which error a command
 * returns and what its output holds after a bad answer. The frame log grows over a whole test, so
 * frame counts are running totals.
 */
#include <gtest/gtest.h>

#include "devsim/MouseModel.h"
#include "q2app/Device/KalveroMouse.h"
#include "q2app/Device/Q2Rig.h"

namespace kalvero::q2 {
namespace {

using devsim::FaultKind;
using devsim::MouseModel;
using test::kNewerMouseLocation;
using test::kOlderMouseLocation;
using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::uint16_t>;

class Q2Mouse : public ::testing::Test {
  protected:
    void SetUp() override {
        // Opening leaves no host frame in the log, so a test's first command is frames()[0]; six
        // commands below give exactly six frames.
        ASSERT_EQ(mouse.hidOpen(kNewerMouseLocation), kalvero::AppError::NoError);
    }

    std::shared_ptr<devsim::SimulatedDevice> device(std::uint32_t location = kNewerMouseLocation) {
        return rig.sim.server->device(location);
    }
    std::vector<Bytes> frames(std::uint32_t location = kNewerMouseLocation) {
        std::vector<Bytes> list;
        for (const auto& record : device(location)->frameLog().records()) {
            if (record.fromHost) {
                list.push_back(record.bytes);
            }
        }
        return list;
    }
    MouseModel::Settings& settings(std::uint32_t location = kNewerMouseLocation) {
        MouseModel::Settings* result = nullptr;
        device(location)->withModel([&](devsim::DeviceModel& model) {
            // The pointer leads into the device's own model, so writing through the returned
            // reference changes the mouse without sending a frame. The cast throws if the model at
            // this location is not a mouse.
            result = &dynamic_cast<MouseModel&>(model).settings();
        });
        return *result;
    }
    void fault(FaultKind kind, std::uint32_t location = kNewerMouseLocation) {
        // One call spoils one answer: in the half-done macro test the first part fails and the
        // second part, sent right after it, succeeds.
        device(location)->addFault(devsim::Fault{kind, 1, 0, 1});
    }

    // Declared before the mouse, so the rig is built first and destroyed last.
    test::Q2Rig rig;
    KalveroMouse mouse;
};

// Frame bytes 3 … (3 + size − 1): command, flag, length, data.
bool framed(const Bytes& frame, const Bytes& head) {
    // Only as many bytes as head holds are compared; what follows them in the frame is not
    // checked. The frame must have at least head.size() + 3 bytes.
    return std::equal(head.begin(), head.end(), frame.begin() + 3);
}

TEST_F(Q2Mouse, SettingsGoOutAsTheMouseTakesThem) {
    // The last two arguments change places in the frame: 30 and 7 go out as 0x07, 0x1E.
    ASSERT_EQ(mouse.CMD_SetLedSettingV130(1, 1, 0, 1, 3, 2, 30, 7), AppError::NoError);
    ASSERT_EQ(mouse.CMD_SetBtnFuncSetting(2, 44), AppError::NoError);
    ASSERT_EQ(mouse.CMD_SetPoolTime(8), AppError::NoError);
    // From here on button and key settings land on surface B: function 5 ends up in
    // buttonFunctionB[0], while 44, sent before, stays in buttonFunction[2]. Moving this line
    // changes what the checks below find.
    ASSERT_EQ(mouse.CMD_SetABSurface(1), AppError::NoError);
    ASSERT_EQ(mouse.CMD_SetBtnFuncSetting(0, 5), AppError::NoError);
    ASSERT_EQ(mouse.CMD_SetCustomKeysSetting(3, 0x02, 0x04), AppError::NoError);
    const auto sent = frames();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_TRUE(
        framed(sent[0], {0x31, 0x00, 0x04, 0x01, 0x01, 0x00, 0x01, 0x03, 0x02, 0x07, 0x1E}));
    EXPECT_TRUE(framed(sent[1], {0x11, 0x00, 0x02, 0x02, 0x2C}));
    EXPECT_TRUE(framed(sent[2], {0x52, 0x00, 0x01, 0x08}));
    const MouseModel::Settings& s = settings();
    EXPECT_EQ(s.led, (std::array<std::uint8_t, 4>{1, 1, 0, 1}));
    EXPECT_EQ(s.idleColor, 7);
    EXPECT_EQ(s.idleSeconds, 30);
    EXPECT_EQ(s.buttonFunction[2], 44);
    EXPECT_EQ(s.buttonFunctionB[0], 5);
    EXPECT_EQ(s.customKeysB[3], (MouseModel::CustomKey{0x02, 0x04}));

    // The block reads it all back; the idle colour and time cross on the way.
    KalveroMouse::KmSettings block{};
    // Filled with a value none of the checks expect, so a byte the read does not write cannot pass
    // by chance.
    block.fill(0xEE);
    ASSERT_EQ(mouse.CMD_GetMouseSettingsV130(block, "10.14"), AppError::NoError);
    EXPECT_EQ(block[2], 44);
    EXPECT_EQ(block[20], 8);
    EXPECT_EQ(block[29], 5);
    EXPECT_EQ(block[37], 0x02);
    EXPECT_EQ(block[38], 0x04);
    EXPECT_EQ(block[43], 1);
    EXPECT_EQ(block[45], 3);
    EXPECT_EQ(block[47], 30);
    EXPECT_EQ(block[48], 7);
}

TEST_F(Q2Mouse, OlderBlockTakesCustomKeysByFirmwareVersion) {
    settings().customKeys[2] = {0x01, 0x1D};
    settings().liftOff = 3;
    const struct {
        const char* version;
        bool customKeys;
    } cases[] = {{"10.09", false}, {"10.10", true}, {"", true}, {"10", true}, {"10.0a", false}};
    // Custom keys are read from minor version 10 on. A version with no minor part counts as new
    // enough, while "10.0a" counts as too old.
    for (const auto& c : cases) {
        KalveroMouse::KmSettings block{};
        block[40] = 0x99;  // beyond the older block: left alone
        ASSERT_EQ(mouse.CMD_GetMouseSettingsV120(block, c.version), AppError::NoError) << c.version;
        EXPECT_EQ(block[19], 3) << c.version;
        EXPECT_EQ(block[21], c.customKeys ? 0x01 : 0) << c.version;
        EXPECT_EQ(block[22], c.customKeys ? 0x1D : 0) << c.version;
        EXPECT_EQ(block[40], 0x99) << c.version;
    }
    fault(FaultKind::WrongLength);
    KalveroMouse::KmSettings block{};
    block.fill(0x55);
    EXPECT_EQ(mouse.CMD_GetMouseSettingsV120(block, "10.14"), AppError::RecvBadLengthStore);
    // A failed read clears the older block's 29 bytes, so the 0x55 fill does not survive as if it
    // were settings.
    EXPECT_TRUE(std::all_of(block.begin(), block.begin() + 29, [](auto b) { return b == 0; }));
}

TEST_F(Q2Mouse, MacrosTravelInTwoParts) {
    ASSERT_EQ(mouse.CMD_SetMacroName(2, "Copy"), AppError::NoError);
    Words words(48, 0);
    words[0] = 0x1234;
    // Words 0 to 23 travel in part 0 and 24 to 47 in part 1, so this is the first word of the
    // second frame. Each part is 0x32 = 50 bytes long: macro index, part number and 24 words of
    // two bytes, high byte first.
    words[24] = 0xABCD;
    words[47] = 0x0102;
    ASSERT_EQ(mouse.CMD_SetMacroArray(1, words), AppError::NoError);
    ASSERT_EQ(mouse.CMD_SetMacroEnable(true), AppError::NoError);
    const auto sent = frames();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_TRUE(framed(sent[0], {0x21, 0x00, 0x11, 0x02, 0x43, 0x6F, 0x70, 0x79}));
    EXPECT_TRUE(
        std::all_of(sent[0].begin() + 11, sent[0].begin() + 24, [](auto b) { return b == 0; }));
    EXPECT_TRUE(framed(sent[1], {0x22, 0x00, 0x32, 0x01, 0x00, 0x12, 0x34}));
    EXPECT_TRUE(framed(sent[2], {0x22, 0x00, 0x32, 0x01, 0x01, 0xAB, 0xCD}));
    EXPECT_TRUE(framed(sent[3], {0x20, 0x00, 0x01, 0x01}));

    std::string name = "old";
    EXPECT_EQ(mouse.CMD_GetMacroName(2, name), AppError::NoError);
    EXPECT_EQ(name, "Copy");
    Words read;
    EXPECT_EQ(mouse.CMD_GetMacroArray(1, read), AppError::NoError);
    EXPECT_EQ(read, words);

    // A name is cut to 16 characters; a name the frame cannot carry is refused.
    ASSERT_EQ(mouse.CMD_SetMacroName(0, "ABCDEFGHIJKLMNOPQRST"), AppError::NoError);
    EXPECT_EQ(mouse.CMD_GetMacroName(0, name), AppError::NoError);
    EXPECT_EQ(name, "ABCDEFGHIJKLMNOP");
    // The four calls below are refused for their arguments alone: a non-ASCII name, 23 words
    // instead of 48, a button number above 255 and a negative value. The unchanged frame count
    // shows that they are refused before sending.
    const std::size_t before = frames().size();
    EXPECT_EQ(mouse.CMD_SetMacroName(0, "Kopie \xC3\xA4"), AppError::BadParam);
    EXPECT_EQ(mouse.CMD_SetMacroArray(0, Words(23, 1)), AppError::BadParam);
    EXPECT_EQ(mouse.CMD_SetBtnFuncSetting(256, 1), AppError::BadParam);
    EXPECT_EQ(mouse.CMD_SetSensorDpiSetting(0, 1, -1), AppError::BadParam);
    EXPECT_EQ(frames().size(), before);
}

TEST_F(Q2Mouse, AHalfDoneMacroIsNeverReportedAsDone) {
    settings().macros[3].words.fill(0x4242);
    fault(FaultKind::WrongStatus);
    Words read;
    // The first part's error is kept although the second part succeeds. Both parts are still asked
    // for, and the failed half reads as zeros next to the 24 good words.
    EXPECT_EQ(mouse.CMD_GetMacroArray(3, read), AppError::RecvErrorStore);
    ASSERT_EQ(read.size(), 48u);
    EXPECT_TRUE(std::all_of(read.begin(), read.begin() + 24, [](auto w) { return w == 0; }));
    EXPECT_TRUE(std::all_of(read.begin() + 24, read.end(), [](auto w) { return w == 0x4242; }));
    EXPECT_EQ(frames().size(), 2u);

    fault(FaultKind::WrongStatus);
    EXPECT_EQ(mouse.CMD_SetMacroArray(3, Words(48, 7)), AppError::RecvErrorStore);
    // Writing goes the same way: two more frames after the two of the read, so the second part is
    // sent even though the first failed.
    EXPECT_EQ(frames().size(), 4u);
}

TEST_F(Q2Mouse, OlderFirmwareRefusesTheNewerCommands) {
    KalveroMouse older;
    ASSERT_EQ(older.hidOpen(kOlderMouseLocation), kalvero::AppError::NoError);
    KalveroMouse::KmSettings block{};
    // The refusal comes from the device as a bad status, not from a version check on the host; the
    // V120 calls below work on the same mouse.
    EXPECT_EQ(older.CMD_GetMouseSettingsV130(block, "10.09"), AppError::RecvErrorStore);
    EXPECT_EQ(older.CMD_SetLedSettingV130(1, 1, 0, 1, 3, 2, 30, 7), AppError::RecvErrorStore);
    EXPECT_EQ(older.CMD_SetABSurface(1), AppError::RecvErrorStore);
    EXPECT_EQ(older.CMD_SetLedSettingV120(1, 1, 0, 1), AppError::NoError);
    EXPECT_EQ(older.CMD_GetMouseSettingsV120(block, "10.09"), AppError::NoError);
    EXPECT_EQ(block[6], 1);
}

TEST_F(Q2Mouse, WithoutADeviceNothingIsSent) {
    mouse.hidClose();
    KalveroMouse::KmSettings block{};
    block.fill(9);
    // With no device open a read reports NoError, so the result alone does not tell that values
    // came from a mouse. The outputs are reset instead: a zeroed block, 48 zero words and an empty
    // name.
    EXPECT_EQ(mouse.CMD_GetMouseSettingsV130(block, ""), AppError::NoError);
    EXPECT_EQ(block, KalveroMouse::KmSettings{});
    EXPECT_EQ(mouse.CMD_SetPoolTime(1), AppError::NoError);
    Words words{1, 2};
    EXPECT_EQ(mouse.CMD_GetMacroArray(0, words), AppError::NoError);
    EXPECT_EQ(words, Words(48, 0));
    std::string name = "x";
    EXPECT_EQ(mouse.CMD_GetMacroName(0, name), AppError::NoError);
    EXPECT_EQ(name, "");
    EXPECT_TRUE(frames().empty());
}

}  // namespace
}  // namespace kalvero::q2
