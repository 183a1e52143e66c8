#pragma once

#include <string>

#include "platform/ipc/PayloadLimits.h"

namespace kalvero {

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
};

}  // namespace kalvero
