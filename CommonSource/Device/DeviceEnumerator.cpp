/*
 * Finds connected HID devices that a definition claims and gives each its profile.
 * AppParam::targetProfileList has to be filled first, as enumDeviceProfile does, because both the
 * scan and the prefix lookup read it. GetDevicePathList then builds entries from HID properties,
 * and syncDeviceList carries over known facts, asks devices for the rest, binds profiles, drops
 * unbound entries and sorts. Separately, polling keeps a HID manager whose static callbacks reach
 * the enumerator through selfInstance and pass hot-plug events to its handlers.
 */
#include "CommonSource/Device/DeviceEnumerator.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/DefinitionCatalog.h"
#include "CommonSource/Device/DeviceEntry.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/XML/AppUtilDefinitions.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/MouseProfile.h"
#include "CommonSource/XML/ProfileText.h"
#include "platform/core/Folders.h"
#include "platform/hid/HidManager.h"
#include "platform/hid/HidTypes.h"

namespace kalvero {
namespace {

namespace fs = std::filesystem;

// The enumerator that receives hot-plug events: the one that started
// polling last. It keeps that enumerator alive.
std::shared_ptr<DeviceEnumerator> selfInstance;

// The definition type that marks the newer series. It decides which definitions may claim such a
// keyboard and which ones skip the picture check.
constexpr std::string_view kKeyboardQ3Type = "KeyboardQ3";
constexpr const char* kSyncFunction = "syncDeviceList(newDeviceList:oldDeviceList:)";

// The caller passes its own __LINE__, since the macro used in here would give this helper's line
// each time.
void logSync(const std::string& message, int line) {
    Logger::info(message, __FILE__, line, kSyncFunction);
}

std::string extensionOf(const std::string& path) {
    return fs::path(path).extension().string();
}

// The extension, compared case-sensitively, picks the profile class, and the XML name differs in
// case between the two kinds. Another extension returns null and leaves `result` as the previous
// load set it.
std::shared_ptr<DeviceProfile> loadDefinition(const std::string& path, AppError& result) {
    const std::string extension = extensionOf(path);
    if (extension == ".q3k" || extension == ".key") {
        auto keyboard = std::make_shared<KeyboardProfile>();
        result = AppUtil::loadProfile(path, *keyboard, "profile.xml");
        return result == AppError::NoError ? keyboard : nullptr;
    }
    if (extension == ".mou") {
        auto mouse = std::make_shared<MouseProfile>();
        result = AppUtil::loadProfile(path, *mouse, "Profile.xml");
        return result == AppError::NoError ? mouse : nullptr;
    }
    return nullptr;
}

bool hasBothPictures(const DeviceProfile& definition) {
    const auto* keyboard = dynamic_cast<const KeyboardProfile*>(&definition);
    // Mice fail the cast and pass unchecked, as do newer-series keyboards; other keyboards need
    // both the body and the button picture.
    if (keyboard == nullptr || keyboard->type == kKeyboardQ3Type) {
        return true;
    }
    const auto images = keyboard->getKeyboardImage();
    return images.keyBody && images.keyButton;
}

bool isNewerSeriesModel(const std::string& model) {
    return model.starts_with("Q4") || model.starts_with("Q3") || model.starts_with("W1") ||
           model.starts_with("Y1");
}

// The resource archive of a newer-series model: family code, the model's
// fourth character, ".q3k". None when the model number is too short or that
// character could change the path.
std::optional<std::string> newerSeriesFileName(const std::string& model) {
    if (model.size() < 4 || !std::isalnum(static_cast<unsigned char>(model[3]))) {
        return std::nullopt;
    }
    std::string family;
    if (model.starts_with("Q3")) {
        // Only the Q3 family looks at the third character: "Q3SB" gives "Q3SB.q3k", while "Q31B"
        // gives "Q30B.q3k" and "Q45C" gives "Q40C.q3k".
        family = model[2] == 'S' ? "Q3S" : "Q30";
    } else if (model.starts_with("Q4")) {
        family = "Q40";
    } else if (model.starts_with("W1")) {
        family = "W10";
    } else {
        // Only Y1 is left here, because bindProfile comes this way just for models that
        // isNewerSeriesModel accepts.
        family = "Y10";
    }
    return family + model[3] + ".q3k";
}

// Loads the archive anew on each call, so two keyboards of one model get separate profile objects.
// The list's minimum version and picture checks are not applied here.
std::shared_ptr<DeviceProfile> newerSeriesDefinition(const std::string& model) {
    const auto resources = platform::Folders::resources();
    const auto fileName = newerSeriesFileName(model);
    if (!resources || !fileName) {
        return nullptr;
    }
    const std::string path = *resources + "/Profile/" + *fileName;
    auto definition = std::make_shared<KeyboardProfile>();
    // Only a newer-series definition describes a newer-series keyboard.
    if (AppUtil::loadProfile(path, *definition, "profile.xml") != AppError::NoError ||
        definition->type != kKeyboardQ3Type) {
        return nullptr;
    }
    definition->profilePath = path;
    return definition;
}

}  // namespace

DeviceEnumerator::DeviceEnumerator() = default;
DeviceEnumerator::~DeviceEnumerator() = default;

AppError DeviceEnumerator::enumDeviceProfile(bool verifyProfile) {
    AppError result = AppError::NoError;
    // The whole shared list is replaced, so an index from isTargetDevice holds only until the next
    // call. Entries made earlier keep their definition alive through their own shared pointer.
    AppParam::targetProfileList = DefinitionCatalog::enumDeviceProfile(
        {.applicationPaths = AppUtil::getApplicationProfilePaths(),
         .computerFolder = platform::Folders::computerSharedFolder(),
         .minimumVersion = kMinimumProfileVersion,
         .load = loadDefinition,
         .picturesLoad = hasBothPictures},
        verifyProfile, result);
    return result;
}

// Returns the index in targetProfileList of the definition that claims the device, or -1. Families
// are tried in the caller's order, so an earlier family wins when two would match.
int DeviceEnumerator::isTargetDevice(std::int32_t productID, std::int32_t vendorID,
                                     const std::vector<EnumDeviceType>& deviceType) const {
    const auto& list = AppParam::targetProfileList;
    for (const EnumDeviceType family : deviceType) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DeviceProfile& definition = *list[i];
            if (ProfileText::parseHex(definition.vendorID) != vendorID) {
                continue;
            }
            if (family == EnumDeviceType::KeyboardQ3) {
                // Only a newer-series definition claims a newer-series keyboard;
                // the first one with the vendor ID answers for the family.
                if (definition.type != kKeyboardQ3Type) {
                    continue;
                }
                if (productID >= static_cast<std::int32_t>(kKeyboardQ3FirstProductID) &&
                    productID <= static_cast<std::int32_t>(kKeyboardQ3LastProductID)) {
                    return static_cast<int>(i);
                }
                // The product ID range is the same for each newer-series definition, so searching
                // further cannot help; this leaves the inner loop and goes on to the next family.
                break;
            }
            if (ProfileText::parseHex(definition.productID) == productID) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

bool DeviceEnumerator::isBLEKeyboard(const platform::HidInterface& device) const {
    const auto transport = device.textProperty(platform::kHidTransportKey);
    // The transport is matched against several spellings of Bluetooth; a device that reports no
    // transport counts as not Bluetooth.
    return transport && (*transport == "Bluetooth" || *transport == "BluetoothLowEnergy" ||
                         *transport == "Bluetooth Low Energy");
}

DeviceEnumerator::EntryList DeviceEnumerator::GetDevicePathList(
    const std::vector<EnumDeviceType>& deviceType) {
    platform::HidManager manager;
    // The HID standard reserves usage pages from 0xFF00 up for vendors, so this asks for vendor
    // interfaces rather than the ordinary keyboard and mouse ones.
    manager.setDeviceMatching({{.usagePage = 0xFF00U, .usage = 1U},
                               {.usagePage = 0xFF01U, .usage = 1U},
                               {.usagePage = 0xFF00U, .usage = 2U}});
    EntryList list;
    for (const auto& device : manager.copyDevices()) {
        const auto number = [&](const char* key) {
            return static_cast<std::int32_t>(device->numberProperty(key).value_or(0));
        };
        const std::int32_t productID = number(platform::kHidProductIDKey);
        const std::int32_t vendorID = number(platform::kHidVendorIDKey);
        const int index = isTargetDevice(productID, vendorID, deviceType);
        if (index < 0) {
            continue;
        }
        auto entry = std::make_shared<DeviceEnumEntry>();
        entry->isEnable = true;
        entry->productID = static_cast<std::uint32_t>(productID);
        entry->vendorID = static_cast<std::uint32_t>(vendorID);
        entry->isBLEDevice = isBLEKeyboard(*device);
        // A missing location becomes -1. Devices without one all share that value, and a search by
        // location finds the first of them.
        entry->deviceLocation = device->numberProperty(platform::kHidLocationIDKey).value_or(-1);
        const auto& definition = AppParam::targetProfileList[static_cast<std::size_t>(index)];
        // A definition for several models cannot name the one connected, so model number and
        // profile stay unset until syncDeviceList has asked the device. Otherwise the entry shares
        // the definition object in the list.
        if (!definition->multiDeviceModel) {
            entry->modelNumber = definition->modelNumber;
            entry->profile = definition;
        }
        list.push_back(std::move(entry));
    }
    return list;
}

int DeviceEnumerator::getDeviceListIndex(const EntryList& searchList, std::int64_t location) {
    const auto found = std::find_if(searchList.begin(), searchList.end(), [&](const auto& entry) {
        return entry->deviceLocation == location;
    });
    return found == searchList.end() ? -1 : static_cast<int>(found - searchList.begin());
}

int DeviceEnumerator::getDeviceListIndex(const EntryList& searchList, std::uint32_t location) {
    // The value is widened without a sign: 0xFFFFFFFF becomes 4294967295 and so does not match an
    // entry whose location is -1.
    return getDeviceListIndex(searchList, static_cast<std::int64_t>(location));
}

// Queries the device through a temporary DeviceEntry. Success overwrites both model number and
// firmware version, with an absent text stored as empty; failure leaves both as they were, so a
// model number known beforehand can still be used for binding.
void DeviceEnumerator::askDevice(DeviceEnumEntry& entry) const {
    DeviceEntry device;
    DeviceEntry::Text model;
    DeviceEntry::Text version;
    DeviceEntry::Text versionCompare;
    const AppError result =
        device.kdGetDeviceInfo(entry.deviceLocation, model, version, versionCompare);
    if (result == AppError::NoError) {
        entry.modelNumber = model.value_or("");
        entry.firmVersion = version.value_or("");
        return;
    }
    if (entry.isBLEDevice) {
        logSync("Failed to retrieve information via Bluetooth connection. location=" +
                    std::to_string(entry.deviceLocation),
                __LINE__);
    }
    // DeviceIsInvalid leaves the entry enabled, so a later sync asks again. After other errors the
    // entry is disabled, and syncDeviceList carries that over for as long as the entry stays in
    // the list.
    if (result != AppError::DeviceIsInvalid) {
        entry.isEnable = false;
    }
}

// Keeps a profile that is already bound and does nothing without a model number. A newer-series
// model is not looked up in the list when its archive fails to load; the profile then stays null
// and syncDeviceList removes the entry.
void DeviceEnumerator::bindProfile(DeviceEnumEntry& entry) const {
    if (entry.profile || entry.modelNumber.empty()) {
        return;
    }
    entry.profile =
        isNewerSeriesModel(entry.modelNumber)
            ? newerSeriesDefinition(entry.modelNumber)
            : DefinitionCatalog::definitionByPrefix(entry.modelNumber, AppParam::targetProfileList);
}

DeviceEnumerator::EntryList DeviceEnumerator::syncDeviceList(EntryList& newDeviceList,
                                                             const EntryList& oldDeviceList) {
    for (const auto& old : oldDeviceList) {
        const int at = getDeviceListIndex(newDeviceList, old->deviceLocation);
        if (at >= 0) {
            DeviceEnumEntry& entry = *newDeviceList[static_cast<std::size_t>(at)];
            // Firmware version and profile are not carried over, so an enabled device is asked
            // again when its firmware version is empty, even if its model number is known.
            entry.isEnable = old->isEnable;
            entry.modelNumber = old->modelNumber;
        }
    }
    for (const auto& entry : newDeviceList) {
        // A disabled entry is neither asked nor bound here. It survives the removal below only if
        // GetDevicePathList already gave it a profile.
        if (!entry->isEnable) {
            continue;
        }
        if (entry->modelNumber.empty() || entry->firmVersion.empty()) {
            askDevice(*entry);
        }
        bindProfile(*entry);
    }
    // Walking backwards keeps the erase simple: it returns the position after the removed entry,
    // and the next decrement steps to the one before it.
    for (auto it = newDeviceList.end(); it != newDeviceList.begin();) {
        --it;
        if (!(*it)->profile) {
            logSync("[Error] Not found profile : " + (*it)->modelNumber, __LINE__);
            it = newDeviceList.erase(it);
        }
    }
    // Location breaks ties between devices of one model, so the order does not follow the order in
    // which the system listed them.
    std::stable_sort(newDeviceList.begin(), newDeviceList.end(), [](const auto& a, const auto& b) {
        return a->modelNumber != b->modelNumber ? a->modelNumber < b->modelNumber
                                                : a->deviceLocation < b->deviceLocation;
    });
    // The caller's list has been changed in place; the returned copy shares the same entry
    // objects.
    return newDeviceList;
}

void DeviceEnumerator::startPolling() {
    if (isPolling_) {
        return;
    }
    isPolling_ = true;
    // lock() gives null when no shared_ptr owns this object, and the callbacks then do nothing.
    selfInstance = weak_from_this().lock();
    hidManager_ = std::make_unique<platform::HidManager>();
    hidManager_->setDeviceMatching(
        {{.usagePage = 0xFF00U, .usage = 1U}, {.usagePage = 0xFF01U, .usage = 1U}});
    if (hidManager_->open() != platform::HidStatus::Success) {
        return;
    }
    // The callbacks ignore which device came or went; handlers take no argument, so they have to
    // scan again to learn what changed.
    hidManager_->setDeviceRemovalCallback([](const auto&) { DeviceRemovedCallback(); });
    hidManager_->setDeviceMatchingCallback([](const auto&) { DeviceDetectedCallback(); });
}

void DeviceEnumerator::endPolling() {
    if (!isPolling_) {
        return;
    }
    // This object may be held by nothing but selfInstance.
    const std::shared_ptr<DeviceEnumerator> keep = weak_from_this().lock();
    isPolling_ = false;
    hidManager_.reset();
    // Another enumerator may have started polling since and taken over selfInstance; its
    // registration has to stay.
    if (selfInstance.get() == this) {
        selfInstance.reset();
    }
}

// The callback may start polling on another enumerator, which replaces
// selfInstance: the copy keeps this one alive until the callback returns.
void DeviceEnumerator::DeviceDetectedCallback() {
    const std::shared_ptr<DeviceEnumerator> self = selfInstance;
    if (self && self->plugInDeviceCallback) {
        self->plugInDeviceCallback();
    }
}

void DeviceEnumerator::DeviceRemovedCallback() {
    // The copy matters here too: a handler that calls endPolling clears selfInstance, which could
    // otherwise destroy the enumerator, and the handler it holds, during the call.
    const std::shared_ptr<DeviceEnumerator> self = selfInstance;
    if (self && self->plugOffDeviceCallback) {
        self->plugOffDeviceCallback();
    }
}

}  // namespace kalvero
