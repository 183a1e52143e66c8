/*
 * Starts the configuring program for one device, either for a clicked card or at start-up. Both
 * starters first record the device in AppParam and in the target program's settings, then launch
 * the program and announce the device, in an order that depends on the path taken. launch() picks
 * the starter from the device's launch target, while autoStart() goes through the enumerated
 * entries and picks it from the model number. Both hold a HubActivity::Busy object for their whole
 * run.
 */
#include "hub/AppLauncher.h"

#include <string>

#include "CommonSource/Device/InterAppNotification.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/LaunchDeviceArgument.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/XML/AppUtilLaunchSettings.h"
#include "CommonSource/XML/DeviceProfile.h"
#include "hub/HubActivity.h"
#include "hub/InterAppRequest.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/ProgramLauncher.h"

namespace kalvero::hub {

namespace {

constexpr double kLaunchAnswerSeconds = 10.0;

// The location travels as decimal text: 4660 becomes {"DeviceLocation", "4660"}.
platform::UserInfo locationInfo(std::int64_t location) {
    return {{"DeviceLocation", std::to_string(location)}};
}

}  // namespace

void AppLauncher::startQ3(std::int64_t location, bool waitForAnswer) {
    AppParam::selectDeviceLocation = location;
    AppParam::selectDeviceType = DeviceType::Keyboard;
    // Written before either launch below, so that a program reading its settings at start already
    // finds this device there.
    AppUtil::rewriteQ3SelectDevice(location);
    const std::string path = platform::ProgramLauncher::programPath(platform::ProgramLauncher::kQ3);
    const auto arguments = LaunchDeviceArgument::arguments(location, DeviceType::Keyboard);
    if (waitForAnswer) {
        platform::ProgramLauncher::launch(path, arguments);
        InterAppRequest::sendRequestSynchronously(InterAppNotification::kAppLaunch,
                                                  locationInfo(location), kLaunchAnswerSeconds);
        return;
    }
    // autoStart() comes this way. Nothing is waited for, so the hub's own start does not stall
    // while the other program comes up.
    platform::DistributedNotificationCenter::defaultCenter().post(InterAppNotification::kAppLaunch,
                                                                  locationInfo(location));
    platform::ProgramLauncher::launch(path, arguments);
}

void AppLauncher::startQ2(std::int64_t location, DeviceType type) {
    AppParam::selectDeviceLocation = location;
    AppParam::selectDeviceType = type;
    AppUtil::rewriteQ2SelectDevice(location, type);
    platform::DistributedNotificationCenter::defaultCenter().post(InterAppNotification::kAppLaunch,
                                                                  locationInfo(location));
    platform::ProgramLauncher::launch(
        platform::ProgramLauncher::programPath(platform::ProgramLauncher::kQ2),
        LaunchDeviceArgument::arguments(location, type));
}

void AppLauncher::launch(const RerirezDeviceInfo& device) {
    HubActivity::Busy busy;
    switch (device.launchTarget()) {
        case LaunchTarget::Q3:
            startQ3(device.deviceLocation, true);
            break;
        case LaunchTarget::Q2Keyboard:
            startQ2(device.deviceLocation, DeviceType::Keyboard);
            break;
        case LaunchTarget::Q2Mouse:
            startQ2(device.deviceLocation, DeviceType::Mouse);
            break;
    }
}

bool AppLauncher::isFindDeviceOnly(const DeviceEnumerator::DeviceEnumEntry& entry) {
    if (!entry.profile) {
        return false;
    }
    // The answer needs a loaded profile and an open device. An entry that fails at either step
    // counts as configurable, so autoStart() still starts the program for it.
    KeyboardEntryQ3 keyboard;
    if (keyboard.loadProfile(entry.profile->profilePath) != AppError::NoError ||
        keyboard.open(entry.deviceLocation) != AppError::NoError) {
        return false;
    }
    const bool findOnly = keyboard.firmwareSupport_findDeviceOnly;
    // KALVERO Q3 Software must find the keyboard free when it starts.
    keyboard.close(true);
    return findOnly;
}

void AppLauncher::autoStart(const DeviceEnumerator::EntryList& searchList) {
    HubActivity::Busy busy;
    const std::string q3 = platform::ProgramLauncher::programPath(platform::ProgramLauncher::kQ3);
    const std::string q2 = platform::ProgramLauncher::programPath(platform::ProgramLauncher::kQ2);
    bool q3Started = false;
    bool q2Started = false;
    for (const auto& entry : searchList) {
        if (RerirezDeviceInfo::isNewerSeriesModel(entry->modelNumber)) {
            // The tests run from left to right on purpose: once the program is started, no further
            // keyboard is opened for a probe, which could get in the way of that program. A
            // skipped entry leaves q3Started false, so with a find-only keyboard first and a
            // normal one second, the second is launched.
            if (q3Started || isFindDeviceOnly(*entry) || !platform::ProgramLauncher::exists(q3)) {
                continue;
            }
            startQ3(entry->deviceLocation, false);
            q3Started = true;
        } else if (!q2Started && platform::ProgramLauncher::exists(q2)) {
            startQ2(entry->deviceLocation,
                    RerirezDeviceInfo::isKeyboardDefinition(entry->profile.get())
                        ? DeviceType::Keyboard
                        : DeviceType::Mouse);
            q2Started = true;
        }
    }
}

}  // namespace kalvero::hub
