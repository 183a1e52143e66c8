/*
 * Loads the device definitions, matches attached devices to them and passes on hot-plug events.
 * enumDeviceProfile() has to run first, because GetDevicePathList() and syncDeviceList() both read
 * AppParam::targetProfileList. The first lists what is attached; the second merges such a list
 * with the previous one and asks devices for a model number still unknown. startPolling() works
 * apart from these: its static callbacks find their enumerator through selfInstance, so events go
 * to the one stored there last.
 */
#include "q2app/Device/DeviceEnumerator.h"

#include <algorithm>
#include <filesystem>

#include "CommonSource/Device/DefinitionCatalog.h"
#include "CommonSource/XML/AppUtilDefinitions.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/MouseImage.h"
#include "CommonSource/XML/MouseProfile.h"
#include "CommonSource/XML/ProfileText.h"
#include "platform/core/Folders.h"
#include "platform/hid/HidManager.h"
#include "q2app/Device/AppUtil.h"
#include "q2app/Device/DeviceEntry.h"
#include "q2app/Device/HidDevice.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

// The enumerator that receives hot-plug events; it keeps that enumerator alive.
std::shared_ptr<DeviceEnumerator> selfInstance;

// Any extension but .key is read as a mouse definition. On failure the pointer is null and result
// tells why.
std::shared_ptr<DeviceProfile> loadDefinition(const std::string& path, kalvero::AppError& result) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".key") {
        auto keyboard = std::make_shared<KeyboardProfile>();
        result = kalvero::AppUtil::loadProfile(path, *keyboard, DeviceEntry::kDefinitionMember);
        return result == kalvero::AppError::NoError ? keyboard : nullptr;
    }
    auto mouse = std::make_shared<MouseProfile>();
    result = kalvero::AppUtil::loadProfile(path, *mouse, DeviceEntry::kDefinitionMember);
    return result == kalvero::AppError::NoError ? mouse : nullptr;
}

// A definition serves only with its pictures: a keyboard's body and key tops,
// a mouse's every named tab picture.
bool picturesLoad(const DeviceProfile& definition) {
    if (const auto* keyboard = dynamic_cast<const KeyboardProfile*>(&definition)) {
        const KeyboardProfile::KeyboardImage images = keyboard->getKeyboardImage();
        return images.keyBody && images.keyButton;
    }
    if (const auto* mouse = dynamic_cast<const MouseProfile*>(&definition)) {
        // The pictures are loaded only to see whether they can be, and are dropped with scratch.
        MouseImage scratch;
        return mouse->LoadMouseTabImages(scratch) == kalvero::AppError::NoError;
    }
    return true;
}

}  // namespace

DeviceEnumerator::DeviceEnumerator() = default;
DeviceEnumerator::~DeviceEnumerator() = default;

// The stored list is replaced even when the result is an error, so an index from isTargetDevice()
// must not be kept across this call.
AppError DeviceEnumerator::enumDeviceProfile(bool verifyProfile) {
    kalvero::AppError result = kalvero::AppError::NoError;
    AppParam::targetProfileList = DefinitionCatalog::enumDeviceProfile(
        {.applicationPaths = AppUtil::getApplicationProfilePaths(),
         .computerFolder = platform::Folders::olderComputerFolder(),
         .minimumVersion = kMinimumProfileVersion,
         .load = loadDefinition,
         .picturesLoad = picturesLoad},
        verifyProfile, result);
    return fromShared(result);
}

// Returns an index into targetProfileList, or -1. Both IDs must match, and where two definitions
// share them the earlier one wins. The texts are hexadecimal: "1A" matches ID 26.
int DeviceEnumerator::isTargetDevice(std::int32_t productID, std::int32_t vendorID) const {
    const auto& list = AppParam::targetProfileList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An ID that is not hexadecimal matches no device.
        const auto product = ProfileText::parseHex(list[i]->productID);
        const auto vendor = ProfileText::parseHex(list[i]->vendorID);
        if (product && vendor && *product == productID && *vendor == vendorID) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

DeviceEnumerator::EntryList DeviceEnumerator::GetDevicePathList() {
    platform::HidManager manager;
    manager.setDeviceMatching({{.usagePage = HidDevice::kUsagePage, .usage = 1U},
                               {.usagePage = HidDevice::kUsagePage, .usage = 2U}});
    EntryList list;
    for (const auto& device : manager.copyDevices()) {
        const auto number = [&](const char* key) {
            // A property the device does not report counts as 0.
            return static_cast<std::int32_t>(device->numberProperty(key).value_or(0));
        };
        const int index =
            isTargetDevice(number(platform::kHidProductIDKey), number(platform::kHidVendorIDKey));
        if (index < 0) {
            continue;
        }
        auto entry = std::make_shared<DeviceEnumEntry>();
        entry->isEnable = true;
        entry->deviceLocation = number(platform::kHidLocationIDKey);
        const auto& definition = AppParam::targetProfileList[static_cast<std::size_t>(index)];
        // With multiDeviceModel set, the IDs do not settle the model. modelNumber and profile then
        // stay empty here, and syncDeviceList() fills them in by asking the device.
        if (!definition->multiDeviceModel) {
            entry->modelNumber = definition->modelNumber;
            entry->profile = definition;
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// Works on the entries of newDeviceList in place and returns a copy of the list that shares them.
// Devices found only in oldDeviceList drop out.
DeviceEnumerator::EntryList DeviceEnumerator::syncDeviceList(EntryList& newDeviceList,
                                                             const EntryList& oldDeviceList) {
    // The location is what identifies a device between two lists. An entry that was disabled there
    // stays disabled, and a model number already read is not asked for again.
    for (const auto& old : oldDeviceList) {
        const auto same = std::find_if(newDeviceList.begin(), newDeviceList.end(), [&](auto& e) {
            return e->deviceLocation == old->deviceLocation;
        });
        if (same != newDeviceList.end()) {
            (*same)->isEnable = old->isEnable;
            (*same)->modelNumber = old->modelNumber;
        }
    }
    for (const auto& entry : newDeviceList) {
        if (!entry->isEnable) {
            continue;
        }
        if (entry->modelNumber.empty()) {
            DeviceEntry device;
            KalveroDevice::Text model;
            KalveroDevice::Text version;
            KalveroDevice::Text versionCompare;
            // DeviceIsInvalid leaves the entry enabled with an empty model number, so the next
            // sync asks again; any other error disables it.
            const AppError result = device.KalveroDevice::kdGetDeviceInfo(
                static_cast<std::uint32_t>(entry->deviceLocation), model, version, versionCompare);
            if (result == AppError::NoError) {
                entry->modelNumber = model.value_or(entry->modelNumber);
            } else if (result != AppError::DeviceIsInvalid) {
                // Not asked again while it stays at this location.
                entry->isEnable = false;
            }
        }
        // Profiles are not taken over from the old list. An entry that only has its model number,
        // read just now or carried over, gets its definition from the current targetProfileList.
        if (!entry->profile && !entry->modelNumber.empty()) {
            entry->profile = DefinitionCatalog::definitionByPrefix(entry->modelNumber,
                                                                   AppParam::targetProfileList);
        }
    }
    // Sorting by model and then location makes the order independent of how the system lists the
    // devices: B at 1, A at 9 and A at 4 become A at 4, A at 9, B at 1. Entries without a model
    // number come first.
    std::stable_sort(newDeviceList.begin(), newDeviceList.end(), [](const auto& a, const auto& b) {
        return a->modelNumber != b->modelNumber ? a->modelNumber < b->modelNumber
                                                : a->deviceLocation < b->deviceLocation;
    });
    return newDeviceList;
}

void DeviceEnumerator::startPolling() {
    if (isPolling_) {
        return;
    }
    isPolling_ = true;
    // The lock gives null unless a shared_ptr owns this enumerator, and the callbacks then do
    // nothing. Otherwise the stored pointer keeps it alive until another enumerator takes its
    // place.
    selfInstance = weak_from_this().lock();
    hidManager_ = std::make_unique<platform::HidManager>();
    hidManager_->setDeviceMatching({{.usagePage = HidDevice::kUsagePage, .usage = 1U}});
    if (hidManager_->open() != platform::HidStatus::Success) {
        return;
    }
    // The lambdas capture nothing; the static functions look up selfInstance when an event
    // arrives.
    hidManager_->setDeviceRemovalCallback([](const auto&) { DeviceRemovedCallback(); });
    hidManager_->setDeviceMatchingCallback([](const auto&) { DeviceDetectedCallback(); });
}

// The callback may replace selfInstance: the copy keeps this one alive until it returns.
void DeviceEnumerator::DeviceDetectedCallback() {
    const std::shared_ptr<DeviceEnumerator> self = selfInstance;
    if (self && self->plugInDeviceCallback) {
        self->plugInDeviceCallback();
    }
}

void DeviceEnumerator::DeviceRemovedCallback() {
    // A copy for the same reason as in DeviceDetectedCallback().
    const std::shared_ptr<DeviceEnumerator> self = selfInstance;
    if (self && self->plugOffDeviceCallback) {
        self->plugOffDeviceCallback();
    }
}

}  // namespace kalvero::q2
