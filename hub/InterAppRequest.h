#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/NotificationCenter.h"

namespace kalvero::hub {

// The hub's side of the notifications it exchanges with the configuration
// programs (InterAppNotification names them).
class InterAppRequest {
  public:
    InterAppRequest() = delete;

    // Posts `name` and waits, the main loop turning, until any
    // "ResponseDeviceInfoNotification" arrives or `timeout` seconds pass. The
    // answer's payload; none without an answer or for an empty one.
    static std::optional<platform::UserInfo> sendRequestSynchronously(
        const std::string& name, const platform::UserInfo& userInfo, double timeout);

    // A payload value, the empty text when the key is missing.
    static std::string text(const platform::UserInfo& userInfo, const std::string& key);
    // A decimal signed 64-bit value; `missing` when the key is absent, none
    // when the value is not a decimal number.
    static std::optional<std::int64_t> decimal(const platform::UserInfo& userInfo,
                                               const std::string& key, std::int64_t missing);
};

}  // namespace kalvero::hub
