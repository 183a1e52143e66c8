#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/NotificationCenter.h"
#include "platform/ipc/PayloadLimits.h"

namespace kalvero {

// How a reader takes a decimal value from a notification's payload. The
// programs take a location only as plain digits and treat a missing key as no
// location; the hub also takes a leading "+" and has its own value for a key
// the sender left out.
struct DecimalRules {
    bool acceptsPlus = false;
    // The value of a key the payload does not carry; none by default.
    std::optional<std::int64_t> missing;
};

// The notifications the three programs exchange over the session bus, and
// how much each may carry: the keys it defines and the longest text of each
// (a location as a signed 64-bit decimal, texts as long as the device or
// the settings field holds them).
class InterAppNotification {
  public:
    InterAppNotification() = delete;

    static constexpr const char* kAppLaunch = "AppLaunchNotification";
    static constexpr const char* kRequestDeviceInfo = "RequestDeviceInfoNotification";
    static constexpr const char* kResponseDeviceInfo = "ResponseDeviceInfoNotification";
    static constexpr const char* kChangeDeviceName = "ChangeDeviceNameNotification";
    static constexpr const char* kChangeSettingQ3 = "ChangeSettingQ3Notification";
    static constexpr const char* kFirmupdateCompleted = "FirmupdateCompletedNotification";

    // The limits of the named notification; one of another name carries nothing.
    static platform::PayloadLimits limits(const std::string& name);

    // The signed 64-bit decimal under `key` when its whole text is one; none
    // for an empty or any other text, `rules.missing` when the key is absent.
    static std::optional<std::int64_t> decimal(const platform::UserInfo& userInfo,
                                               const std::string& key,
                                               const DecimalRules& rules = {});
};

}  // namespace kalvero
