#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "CommonSource/Device/HidDevice.h"

namespace kalvero {

// The body of one command transaction, shared by the newer devices'
// KalveroDevice and the older series' own: send the 65-byte frame, collect the
// replies, check them, retry what a retry can cure, and bring the link back
// in step after a reply that did not fit. What comes before it (turn taking,
// lock files) and the frames themselves stay with each class, and each class
// gives the transaction its series' rules.
class CommandTransaction {
  public:
    using Data = HidDevice::Data;

    struct Rules {
        // Each reply's flag byte must be its packet flag (packetFlag()).
        bool checkPacketFlags = false;
        // A reply with a bad signature or echo is retried too, 0.1 s later;
        // otherwise only a read time-out is.
        bool retryBadReplies = false;
        // Over Bluetooth the device's own input reports (IDs 1 to 5) share the
        // interface and every reply starts with its report ID.
        bool bluetoothReports = false;
        // Reports beyond the expected replies are stored too.
        bool storeExtraReplies = false;
        // After a read time-out, off the main thread, wait while
        // AppParam::sendBuffTimeoutLoopFourceWait holds.
        bool forcedWaitAfterReadTimeout = false;
    };

    CommandTransaction(HidDevice& device, const Rules& rules);

    // A frame of the right size with at least one expected reply.
    static bool accepts(const std::optional<Data>& frame, const std::vector<int>& recvCount);
    // A zero-filled frame: report ID, signature, `command`, flag 0, `length`.
    static Data frame(std::uint8_t reportID, std::uint8_t command, std::uint8_t length);
    // The flag of packet `index` (0-based) of `count`: 0 for a single packet,
    // else index + 1 plus 0x40, 0x80 or 0xC0 for the first, a middle and the
    // last one.
    static std::uint8_t packetFlag(std::size_t index, std::size_t count);
    // `value`'s lowest `bytes` bytes into the frame at `offset`, lowest first.
    static void putLittleEndian(Data& frame, int offset, std::uint32_t value, int bytes);

    // Up to three attempts. BadParam (nothing sent) unless accepts(); on
    // return `recvBuffer` holds the stored replies (a 0 byte, then the report)
    // of the last attempt whose send succeeded. A reply-length mismatch on
    // the start-or-end command counts as success.
    AppError run(const std::optional<Data>& frame, std::vector<Data>& recvBuffer,
                 const std::vector<int>& recvCount);

  private:
    struct Attempt;
    AppError runAttempt(const Data& frame, std::vector<Data>& recvBuffer,
                        const std::vector<int>& recvCount);
    AppError checkReplies(const Data& frame, const std::vector<Data>& replies,
                          const std::vector<int>& recvCount) const;
    void recoverFromReadTimeout();

    HidDevice& device_;
    Rules rules_;
};

}  // namespace kalvero
