/*
 * Checks how KalveroDevice::decodeDeviceInfo() turns a stored reply into a model number, a
 * firmware version and a comparison string. One parameterised test runs through a table of reply
 * forms, and a separate test covers the absence of a reply. The result of the transaction is an
 * input too: some errors merely mean that the reply has another form, and they become NoError once
 * that form is recognised.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "CommonSource/Device/KalveroDevice.h"

namespace kalvero {
namespace {

// A stored reply: 0x00, 55 55 02, status, flag, length, then data from byte 7.
HidDevice::Data storedReply(std::uint8_t status, std::uint8_t flag, std::uint8_t length,
                            std::initializer_list<std::uint8_t> data) {
    // Zero-filled to the full report size, so bytes a case does not set read as 0. The length byte
    // is stored as given, without regard to the size of data.
    HidDevice::Data reply(KalveroDevice::RSZ_TOTAL, 0);
    reply[1] = reply[2] = 0x55;
    reply[3] = KalveroDevice::CMDC_GETKBDINF;
    reply[4] = status;
    reply[5] = flag;
    reply[6] = length;
    // data must fit in the RSZ_TOTAL - 7 bytes after the header, since the copy checks no bound.
    std::copy(data.begin(), data.end(), reply.begin() + 7);
    return reply;
}

struct DecodeCase {
    const char* name;
    AppError transaction;
    HidDevice::Data reply;
    AppError result;
    std::string modelNumber;
    std::string firmwareVersion;
    std::string firmwareVersionCmp;
};

class DeviceInfoDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DeviceInfoDecodeTest, DecodesTheReply) {
    const DecodeCase& c = GetParam();
    // Filled beforehand, so a case that expects "" proves that the output is cleared even when
    // nothing is decoded.
    KalveroDevice::Text model = "stale";
    KalveroDevice::Text version = "stale";
    KalveroDevice::Text compare = "stale";
    const AppError result =
        KalveroDevice::decodeDeviceInfo(c.transaction, {c.reply}, model, version, compare);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(model, c.modelNumber);
    EXPECT_EQ(version, c.firmwareVersion);
    EXPECT_EQ(compare, c.firmwareVersionCmp);
}

// Version bytes print as unpadded hexadecimal, two bytes on each side of the point: 0x10 0x02 0x03
// 0x04 gives 102.34. The comparison string takes the last three with two digits each: 020304. In
// FlagEightAnswer the length position, 0x11, already belongs to the model number 1122-3344. The
// UTF-8 text is split into two literals because the digits 123 would otherwise continue the escape
// \xA9.
INSTANTIATE_TEST_SUITE_P(
    ReplyForms, DeviceInfoDecodeTest,
    ::testing::Values(
        DecodeCase{
            "TenCharacterModel", AppError::NoError,
            storedReply(0, 0, 12, {'K', 'V', '1', '2', '3', '4', '5', '6', 0x01, 0x02, 0x0A, 0x0B}),
            AppError::NoError, "KV123456", "12.AB", "020A0B"},
        DecodeCase{
            "ShortModelTakesItsRawBytes", AppError::NoError,
            storedReply(0, 0, 12,
                        {'A', 'B', 'C', 0x00, 0x01, 0x02, 0x0A, 0x0B, 0x10, 0x02, 0x03, 0x04}),
            AppError::NoError, "ABC12AB", "102.34", "020304"},
        DecodeCase{"DeviceCharactersBecomeUtf8", AppError::NoError,
                   storedReply(0, 0, 12, {'K', 'V', 0xE9, '1', '2', '3', 0x1F, 0, 1, 0, 0, 0}),
                   AppError::NoError,
                   "KV\xC3\xA9"
                   "123",
                   "10.00", "000000"},
        DecodeCase{"OlderSixByteForm", AppError::RecvBadLengthStore,
                   storedReply(0, 0, 10, {'Q', 'K', '0', '1', '2', '3', 0x01, 0x02, 0x03, 0x04}),
                   AppError::NoError, "QK012300", "12.34", "020304"},
        DecodeCase{"OlderShortModel", AppError::RecvBadLengthStore,
                   storedReply(0, 0, 10, {'Q', 'K', 0, 0, 0x0C, 0x0D, 0x01, 0x02, 0x03, 0x04}),
                   AppError::NoError, "QKCD00", "12.34", "020304"},
        DecodeCase{"UpdaterAnswer", AppError::RecvBadLengthStore,
                   storedReply(0, 0, 8, {1, 2, 3, 4, 0x01, 0x00, 0x02, 0x0F}), AppError::NoError,
                   "0102-0304", "10.2F", ""},
        DecodeCase{"FlagEightAnswer", AppError::RecvErrorStore,
                   storedReply(1, 8, 0x11, {0x22, 0x33, 0x44, 0x05, 0x06, 0x07, 0x08}),
                   AppError::NoError, "1122-3344", "56.78", ""},
        DecodeCase{"UnknownFormKeepsTheError", AppError::RecvBadLengthStore,
                   storedReply(0, 0, 5, {1, 2, 3, 4, 5}), AppError::RecvBadLengthStore, "", "", ""},
        DecodeCase{"OtherErrorsAreNotDecoded", AppError::RecvBadParamStore,
                   storedReply(0, 0, 8, {1, 2, 3, 4, 5, 6, 7, 8}), AppError::RecvBadParamStore, "",
                   "", ""}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(DeviceInfoDecode, NoReplyLeavesTheOutputsEmpty) {
    KalveroDevice::Text model;
    KalveroDevice::Text version;
    KalveroDevice::Text compare;
    // A length error makes the decoder try other forms, but without a reply there is nothing to
    // try and the error comes back unchanged.
    EXPECT_EQ(
        KalveroDevice::decodeDeviceInfo(AppError::RecvBadLengthStore, {}, model, version, compare),
        AppError::RecvBadLengthStore);
    EXPECT_EQ(model, "");
    EXPECT_EQ(version, "");
    EXPECT_EQ(compare, "");
}

}  // namespace
}  // namespace kalvero
