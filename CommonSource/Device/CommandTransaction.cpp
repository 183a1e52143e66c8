#include "CommonSource/Device/CommandTransaction.h"

#include <algorithm>
#include <memory>

#include "CommonSource/Device/FrameLayout.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"

namespace kalvero {
namespace {

using F = FrameLayout;

// Tries of one command: the first and two retries.
constexpr int kAttempts = 3;
// Spacing before the next attempt after a reply with a bad signature or echo.
constexpr double kBadReplySpacing = 0.1;
// Pause after a read time-out before the next attempt (and per step of the forced wait).
constexpr double kReadTimeoutPause = 1.0;
// get-report normally ends the drain at once; this only bounds a device that
// keeps answering.
constexpr int kDrainLimit = 64;

}  // namespace

// One attempt's replies; shared with the reply handler, which the transport
// keeps after the attempt has ended.
struct CommandTransaction::Attempt {
    std::size_t expected = 0;
    bool bluetooth = false;
    bool storeExtra = false;
    std::int32_t lastStatus = 0;
    std::vector<Data> replies;
};

CommandTransaction::CommandTransaction(HidDevice& device, const Rules& rules)
    : device_(device), rules_(rules) {}

bool CommandTransaction::accepts(const std::optional<Data>& frame,
                                 const std::vector<int>& recvCount) {
    return frame && frame->size() == F::kFrameSize && !recvCount.empty();
}

CommandTransaction::Data CommandTransaction::frame(std::uint8_t reportID, std::uint8_t command,
                                                   std::uint8_t length) {
    Data frame(F::kFrameSize, 0);
    frame[F::kReportID] = reportID;
    frame[F::kSignatureLow] = F::kSendSignature;
    frame[F::kSignatureHigh] = F::kSendSignature;
    frame[F::kCommand] = command;
    frame[F::kFlag] = F::kSinglePacket;
    frame[F::kLength] = length;
    return frame;
}

std::uint8_t CommandTransaction::packetFlag(std::size_t index, std::size_t count) {
    if (count <= 1) {
        return F::kSinglePacket;
    }
    const std::uint8_t position = index == 0           ? F::kFirstPacket
                                  : index + 1 == count ? F::kLastPacket
                                                       : F::kMiddlePacket;
    return static_cast<std::uint8_t>(position + index + 1);
}

void CommandTransaction::putLittleEndian(Data& frame, int offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        frame[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

AppError CommandTransaction::run(const std::optional<Data>& frame, std::vector<Data>& recvBuffer,
                                 const std::vector<int>& recvCount) {
    if (!accepts(frame, recvCount)) {
        device_.setIsCompletion(true);
        return AppError::BadParam;
    }
    AppError result = AppError::NoError;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        result = runAttempt(*frame, recvBuffer, recvCount);
        // The start-or-end command's reply length varies between firmwares.
        if (result == AppError::RecvBadLengthStore && (*frame)[F::kCommand] == F::kStartEnd) {
            return AppError::NoError;
        }
        if (result == AppError::DeviceReadTimeout) {
            // A lost link has already waited out its bound: no attempt can help.
            if (device_.linkLost()) {
                return result;
            }
            recoverFromReadTimeout();
        } else if (result == AppError::RecvBadParamStore && rules_.retryBadReplies) {
            if (device_.hidIsOpened()) {
                SmartWait spacing;
                spacing.Set(kBadReplySpacing);
                device_.setWait(spacing);
            }
        } else {
            return result;
        }
    }
    return result;
}

AppError CommandTransaction::runAttempt(const Data& frame, std::vector<Data>& recvBuffer,
                                        const std::vector<int>& recvCount) {
    auto attempt = std::make_shared<Attempt>();
    attempt->expected = recvCount.size();
    attempt->bluetooth = rules_.bluetoothReports &&
                         device_.hidGetDeviceTranceport() == EnumDeviceTrancePort::Bluetooth;
    attempt->storeExtra = rules_.storeExtraReplies;
    device_.setIsCompletion(false);
    device_.Wait().Wait();
    HidDevice& device = device_;
    AppError result = device_.writeFrame(
        frame,
        [&device, attempt](std::int32_t status, const std::uint8_t* report, std::size_t length) {
            attempt->lastStatus = status;
            if (status != 0) {
                device.setIsCompletion(true);
                return;
            }
            // Over Bluetooth the keyboard's own input reports share the interface.
            if (attempt->bluetooth && length > 0 && report[0] >= 1 && report[0] <= 5) {
                return;
            }
            if (attempt->storeExtra || attempt->replies.size() < attempt->expected) {
                const std::size_t skip = attempt->bluetooth && length > 0 ? 1 : 0;
                Data stored{0x00};
                stored.insert(stored.end(), report + skip, report + length);
                // A short report reads as zeros, never past its end.
                stored.resize(std::max<std::size_t>(stored.size(), F::kReplySize), 0);
                attempt->replies.push_back(std::move(stored));
            }
            if (attempt->replies.size() >= attempt->expected) {
                device.setIsCompletion(true);
            }
        },
        recvCount.size());
    if (attempt->lastStatus == HidDevice::kTimeoutStatus) {
        result = AppError::DeviceWriteTimeout;
    }
    if (result == AppError::NoError) {
        result = checkReplies(frame, attempt->replies, recvCount);
        recvBuffer = attempt->replies;
        if (result == AppError::RecvBadParamStore) {
            device_.markOutOfStep();
        }
    }
    return result;
}

// The replies in order; the first failure decides.
AppError CommandTransaction::checkReplies(const Data& frame, const std::vector<Data>& replies,
                                          const std::vector<int>& recvCount) const {
    for (std::size_t i = 0; i < recvCount.size(); ++i) {
        // A callback that reported an error status (an unplug, a read error)
        // ends the wait before every reply has come.
        if (i >= replies.size()) {
            return AppError::DevceRead;
        }
        const Data& reply = replies[i];
        if (reply[F::kSignatureLow] != F::kReplySignature ||
            reply[F::kSignatureHigh] != F::kReplySignature ||
            reply[F::kCommand] != frame[F::kCommand]) {
            return AppError::RecvBadParamStore;
        }
        if (reply[F::kReplyStatus] != F::kStatusNormal ||
            (rules_.checkPacketFlags && reply[F::kReplyFlag] != packetFlag(i, recvCount.size()))) {
            return AppError::RecvErrorStore;
        }
        if (recvCount[i] < 0 || reply[F::kReplyLength] != recvCount[i]) {
            return AppError::RecvBadLengthStore;
        }
    }
    return AppError::NoError;
}

void CommandTransaction::recoverFromReadTimeout() {
    KALVERO_LOG_INFO("Device Read error - retry!");
    // Only the main thread clears the flag: waiting for it there would never
    // end, so on the main thread the transaction retries as usual.
    while (rules_.forcedWaitAfterReadTimeout && AppParam::sendBuffTimeoutLoopFourceWait &&
           !platform::isMainThread()) {
        KALVERO_LOG_INFO(
            "   DeviceReadTimeout loop - waitting sendBuffTimeoutLoopFourceWait=false!");
        platform::Clock::sleep(kReadTimeoutPause);
    }
    platform::Clock::sleep(kReadTimeoutPause);
    Data buffer(F::kReplySize, 0);
    for (int i = 0; i < kDrainLimit && device_.hidRead(buffer) == AppError::NoError; ++i) {
        std::fill(buffer.begin(), buffer.end(), 0);
    }
    device_.discardStaleReplies();
}

}  // namespace kalvero
