#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "CommonSource/Device/HidDevice.h"

namespace kalvero::platform {
class HidManager;
}

namespace kalvero::q2 {

// The older devices' transport: the suite's HidDevice with the older rules.
// It opens only the vendor interface of usage page 0xFF00, usage 1 (the last
// one that opens, when several match), answers BadDevice when none does,
// waits once for up to 10 s for the replies to a frame (no re-send) and keeps
// no lock file; there is no Bluetooth. The reply collection and the dropping
// of stale replies are the suite's.
class HidDevice : public kalvero::HidDevice {
  public:
    static constexpr std::uint32_t kUsagePage = 0xFF00;
    static constexpr std::uint32_t kUsage = 1;
    // Seconds hidWrite() waits for the exchange to complete.
    static constexpr double kReplyTimeout = 10.0;

    HidDevice();
    ~HidDevice() override;

    std::uint32_t usagePage() const { return kUsagePage; }

    // BadDevice when nothing at the location opens.
    kalvero::AppError hidOpen(std::int64_t location) override;
    // NoError once the reply handler completed the exchange; DeviceReadTimeout
    // ("keyboard not response!") after 10 s; DevceWrite when the frame does
    // not go out.
    kalvero::AppError hidWrite(const std::optional<Data>& frame,
                               ReplyHandler responseCallBack) override;

  protected:
    double answerBound() const override { return kReplyTimeout; }

  private:
    std::unique_ptr<platform::HidManager> hidManager_;
};

}  // namespace kalvero::q2
