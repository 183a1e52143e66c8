/*
 * Turns the notification exchange with the configuration programs into a blocking call: the
 * request is posted, and the main loop is pumped until an answer, the timeout or a quit. The two
 * readers take values out of such payloads.
 */
#include "hub/InterAppRequest.h"

#include "CommonSource/Device/InterAppNotification.h"
#include "hub/HubActivity.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/core/QuitSignals.h"
#include "platform/ipc/DistributedNotificationCenter.h"

namespace kalvero::hub {

std::optional<platform::UserInfo> InterAppRequest::sendRequestSynchronously(
    const std::string& name, const platform::UserInfo& userInfo, double timeout) {
    HubActivity::Busy busy;
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    bool answered = false;
    platform::UserInfo answer;
    // The observer is in place before the post, so that a quick answer is not missed.
    const auto observer = center.addObserver(
        InterAppNotification::kResponseDeviceInfo,
        [&](const std::string&, const platform::UserInfo& info) {
            answered = true;
            answer = info;
        },
        InterAppNotification::limits(InterAppNotification::kResponseDeviceInfo));
    center.post(name, userInfo);
    const double end = platform::Clock::now() + timeout;
    // The answer is of no use to a hub that quits on a signal.
    for (double now = platform::Clock::now();
         !answered && now < end && !platform::QuitSignals::isQuitting();
         now = platform::Clock::now()) {
        platform::pump(end - now);
    }
    // The handler refers to locals of this call, so it must be gone before the return.
    center.removeObserver(observer);
    // An empty answer also ends the wait, which is why answered is kept apart from the payload.
    if (!answered || answer.empty()) {
        return std::nullopt;
    }
    return answer;
}

std::string InterAppRequest::text(const platform::UserInfo& userInfo, const std::string& key) {
    const auto found = userInfo.find(key);
    return found == userInfo.end() ? std::string() : found->second;
}

std::optional<std::int64_t> InterAppRequest::decimal(const platform::UserInfo& userInfo,
                                                     const std::string& key, std::int64_t missing) {
    return InterAppNotification::decimal(userInfo, key, {.acceptsPlus = true, .missing = missing});
}

}  // namespace kalvero::hub
