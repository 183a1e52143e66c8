#pragma once

#include <cstdint>

namespace kalvero {

// The 65-byte command frame and the stored reply that both device series
// speak, and the base commands every device answers. The transaction body
// reads them from here; each series' KalveroDevice names them as its own.
struct FrameLayout {
    FrameLayout() = delete;

    // Signatures: two of kSendSignature open a frame, two of kReplySignature
    // a reply.
    static constexpr std::uint8_t kSendSignature = 0xAA;
    static constexpr std::uint8_t kReplySignature = 0x55;

    // The base commands.
    static constexpr std::uint8_t kStartEnd = 0x01;
    static constexpr std::uint8_t kGetDeviceInfo = 0x02;
    static constexpr std::uint8_t kFactorySetting = 0x03;
    static constexpr std::uint8_t kSaveSetting = 0x04;
    static constexpr std::uint8_t kRebootForUpdate = 0xE0;
    static constexpr std::uint8_t kStartUpdate = 0xE1;
    static constexpr std::uint8_t kSendFirmwareData = 0xE2;
    static constexpr std::uint8_t kEndUpdate = 0xE3;

    // Frame offsets: report ID, the two signature bytes, command, flag, the
    // number of data bytes, then the data.
    static constexpr int kReportID = 0;
    static constexpr int kSignatureLow = 1;
    static constexpr int kSignatureHigh = 2;
    static constexpr int kCommand = 3;
    static constexpr int kFlag = 4;
    static constexpr int kLength = 5;
    static constexpr int kData = 6;
    static constexpr int kFrameSize = 65;

    // Offsets in a stored reply (a 0x00 byte, then the report): the signature
    // and the echoed command sit where the frame has them.
    static constexpr int kReplyStatus = 4;
    static constexpr int kReplyFlag = 5;
    static constexpr int kReplyLength = 6;
    static constexpr int kReplyData = 7;
    static constexpr int kReplySize = 65;
    // The status byte of a reply that reports success.
    static constexpr int kStatusNormal = 0;

    // Flag bytes: a single packet, and the bits of the first, a middle and the
    // last packet of several (the packet's number is added); the bit that
    // keeps the keyboard from showing a change on its LEDs.
    static constexpr std::uint8_t kSinglePacket = 0x00;
    static constexpr std::uint8_t kFirstPacket = 0x40;
    static constexpr std::uint8_t kMiddlePacket = 0x80;
    static constexpr std::uint8_t kLastPacket = 0xC0;
    static constexpr std::uint8_t kLedReflect = 0x00;
    static constexpr std::uint8_t kLedNotIndicate = 0x20;
};

}  // namespace kalvero
