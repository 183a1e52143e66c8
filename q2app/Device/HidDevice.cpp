/*
 * Opens the vendor interface at a location and exchanges one frame with its replies. hidOpen()
 * hands each interface it could open to the inherited NewDeviceDetection(). hidWrite() registers
 * the reply handler, sends the frame and then collects replies until the exchange is complete or
 * the time is up.
 */
#include "q2app/Device/HidDevice.h"

#include "CommonSource/Utility/Logger.h"
#include "platform/core/Clock.h"
#include "platform/hid/HidManager.h"

namespace kalvero::q2 {

HidDevice::HidDevice() : hidManager_(std::make_unique<platform::HidManager>()) {}

// Defined here because the header only forward-declares HidManager, and destroying the unique_ptr
// needs the complete type.
HidDevice::~HidDevice() = default;

kalvero::AppError HidDevice::hidOpen(std::int64_t location) {
    platform::HidMatching matching;
    matching.locationID = location;
    matching.usagePage = kUsagePage;
    matching.usage = kUsage;
    hidManager_->setDeviceMatching({matching});
    bool opened = false;
    // One device per location is expected; should several open, the last one
    // is kept and the ones before it are closed again.
    for (const std::shared_ptr<platform::HidInterface>& device : hidManager_->copyDevices()) {
        if (device->open(platform::HidOpenOption::Seize) == platform::HidStatus::Success) {
            NewDeviceDetection(device);
            opened = true;
        }
    }
    return opened ? kalvero::AppError::NoError : kalvero::AppError::BadDevice;
}

kalvero::AppError HidDevice::hidWrite(const std::optional<Data>& frame,
                                      ReplyHandler responseCallBack) {
    // The handler is moved away here, before the frame goes out, so that it is in place when the
    // first reply arrives.
    if (const kalvero::AppError ready = readyToSend(frame, std::move(responseCallBack));
        ready != kalvero::AppError::NoError) {
        return ready;
    }
    // This local reference keeps the interface object alive throughout the wait.
    const std::shared_ptr<platform::HidInterface> device = openDevice();
    std::int32_t status =
        frame ? sendReport(*frame) : static_cast<std::int32_t>(platform::HidStatus::Error);
    if (status == 0 && device) {
        const double start = platform::Clock::now();
        // Completion is tested before the time, so an exchange that finishes right at the limit
        // still succeeds. After 4 s without completion, 6 s are left for the next collection.
        while (!isCompletion()) {
            const double left = kReplyTimeout - (platform::Clock::now() - start);
            if (left <= 0) {
                KALVERO_LOG_INFO("keyboard not response!");
                status = kTimeoutStatus;
                break;
            }
            collectReplies(device, left);
        }
    }
    if (status == 0) {
        return kalvero::AppError::NoError;
    }
    if (status == kTimeoutStatus) {
        KALVERO_LOG_INFO("ERROR : Device read timeout");
        return kalvero::AppError::DeviceReadTimeout;
    }
    KALVERO_LOG_INFO("ERROR : Device write");
    return kalvero::AppError::DevceWrite;
}

}  // namespace kalvero::q2
