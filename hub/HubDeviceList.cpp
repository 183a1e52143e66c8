/*
 * Turns the enumerated devices into the hub's cards in two stages: updateDevicePathList syncs the
 * present devices into planeDeviceList and filters the enabled ones into deviceList, then
 * updateDeviceList rebuilds rerirezDeviceList from the entries it is given. Names and hardware
 * numbers already confirmed are carried over from the old cards, so a rebuild opens a newer-series
 * keyboard only while one of the two is unchecked. Notifications change single cards between
 * rebuilds. Keyboard reads hold a HubActivity::Busy, because their retries keep the main loop
 * turning.
 */
#include "hub/HubDeviceList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/XML/DeviceProfile.h"
#include "CommonSource/XML/ProfileText.h"
#include "hub/DeviceListOrder.h"
#include "hub/HubActivity.h"
#include "hub/InterAppRequest.h"

namespace kalvero::hub {

namespace {

const std::vector<EnumDeviceType> kFamilies = {EnumDeviceType::KeyboardQ3,
                                               EnumDeviceType::KeyboardQ2_Mouse};
// An attempt that keeps failing costs 5 x 2 = 10 seconds of scaled time, the wait after the last
// failure included, unless a quit signal cuts the waits short.
constexpr int kTries = 5;
constexpr double kRetrySeconds = 2.0;

// Runs `attempt` up to five times, waiting 2 s after every failure.
template <typename Attempt>
bool tryFiveTimes(Attempt attempt) {
    for (int i = 0; i < kTries; ++i) {
        if (attempt()) {
            return true;
        }
        HubActivity::wait(kRetrySeconds);
    }
    return false;
}

std::string definitionType(const std::shared_ptr<DeviceProfile>& profile) {
    return profile ? profile->type : std::string();
}

// The firmware version and the find-only flag are left out, so a rebuild that changes just those
// reports no change; pushFirmUpdate redraws without asking. Definitions are compared by presence
// and type, not by pointer.
bool sameCard(const RerirezDeviceInfo& a, const RerirezDeviceInfo& b) {
    return a.deviceName == b.deviceName && a.deviceLocation == b.deviceLocation &&
           a.modelNumber == b.modelNumber && a.hardNumber == b.hardNumber &&
           static_cast<bool>(a.profile) == static_cast<bool>(b.profile) &&
           definitionType(a.profile) == definitionType(b.profile) && a.isEnable == b.isEnable;
}

std::shared_ptr<DeviceProfile> definitionOf(const std::string& modelNumber) {
    for (const auto& profile : AppParam::targetProfileList) {
        if (profile && profile->modelNumber == modelNumber) {
            return profile;
        }
    }
    return nullptr;
}

}  // namespace

void HubDeviceList::initKeyboardEnum() {
    keyEnum = std::make_shared<DeviceEnumerator>();
    keyEnum->usagePage = 0xFF00;
    keyEnum->enumDeviceProfile(false);
    updateDevicePathList();
    keyEnum->startPolling();
    keyEnum->plugInDeviceCallback = [] {};
    keyEnum->plugOffDeviceCallback = [] {};
}

HubDeviceList::EntryList HubDeviceList::presentDevices() const {
    return keyEnum ? keyEnum->GetDevicePathList(kFamilies) : EntryList();
}

// Sorting makes the result independent of the order in which devices were enumerated, so two
// signatures can be compared with ==, and watchFirmwareFileDialog can use a binary search on one.
HubDeviceList::Signature HubDeviceList::signatureOf(const EntryList& list) {
    Signature signature;
    for (const auto& entry : list) {
        signature.emplace_back(entry->deviceLocation, entry->vendorID, entry->productID);
    }
    std::sort(signature.begin(), signature.end());
    return signature;
}

void HubDeviceList::updateDevicePathList() {
    if (!keyEnum) {
        return;
    }
    EntryList present = presentDevices();
    planeDeviceList = keyEnum->syncDeviceList(present, planeDeviceList);
    deviceList.clear();
    std::copy_if(planeDeviceList.begin(), planeDeviceList.end(), std::back_inserter(deviceList),
                 [](const auto& entry) { return entry->isEnable; });
}

// Works in three passes: build the cards in order, read what newer-series cards still lack, then
// compare with the old list position by position, so a mere change of order also counts as a
// change.
bool HubDeviceList::updateDeviceList(const EntryList& searchListBase) {
    HubActivity::Busy busy;
    const EntryList sorted = sortDeviceList(searchListBase);
    const InfoList old = std::move(rerirezDeviceList);
    rerirezDeviceList.clear();
    std::size_t newerCount = 0;
    for (const auto& entry : sorted) {
        auto card = std::make_shared<RerirezDeviceInfo>();
        card->isEnable = entry->isEnable;
        card->deviceLocation = entry->deviceLocation;
        card->productID = entry->productID;
        card->vendorID = entry->vendorID;
        card->modelNumber = entry->modelNumber;
        card->firmVersion = entry->firmVersion;
        card->profile = entry->profile;
        card->isBLEDevice = entry->isBLEDevice;
        // The cache is keyed by model and location together, so another model plugged in at the
        // same location starts without the old name.
        const auto cached = std::find_if(old.begin(), old.end(), [&](const auto& o) {
            return o->modelNumber == card->modelNumber && o->deviceLocation == card->deviceLocation;
        });
        if (cached != old.end()) {
            card->deviceName = (*cached)->deviceName;
            card->isDeviceNameCheck = (*cached)->isDeviceNameCheck;
            card->hardNumber = (*cached)->hardNumber;
            card->isHardNumberCheck = (*cached)->isHardNumberCheck;
            card->isFindDeviceOnly = (*cached)->isFindDeviceOnly;
        }
        // Newer-series cards go to the front and each group keeps its sorted order: for old A,
        // newer B, old C, newer D the list becomes B, D, A, C, with newerCount ending at 2.
        if (RerirezDeviceInfo::isNewerSeriesModel(card->modelNumber)) {
            rerirezDeviceList.insert(rerirezDeviceList.begin() + static_cast<long>(newerCount++),
                                     card);
        } else {
            rerirezDeviceList.push_back(card);
        }
    }
    for (const auto& card : rerirezDeviceList) {
        if (!RerirezDeviceInfo::isNewerSeriesModel(card->modelNumber)) {
            break;
        }
        readNewerCard(*card);
    }
    if (old.size() != rerirezDeviceList.size()) {
        return true;
    }
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (!sameCard(*old[i], *rerirezDeviceList[i])) {
            return true;
        }
    }
    return false;
}

// Fills in only what is still unchecked; a step that fails leaves its check flag false, so the
// next rebuild tries again.
void HubDeviceList::readNewerCard(RerirezDeviceInfo& card) {
    if (card.isDeviceNameCheck && card.isHardNumberCheck) {
        return;
    }
    if (!card.profile || card.profile->profilePath.empty()) {
        return;
    }
    KeyboardEntryQ3 keyboard;
    if (keyboard.loadProfile(card.profile->profilePath) != AppError::NoError) {
        return;
    }
    if (isRerirezedDeviceQ3Application(card.deviceLocation)) {
        if (const auto content = AppUtil::getInfoDataDeviceInfoFile(card.deviceLocation)) {
            const auto lineFeed = content->find('\n');
            // The first line is the name and the second the hardware number: in "Pad\nA12\n" the
            // line feeds are at 3 and 7, so the name is "Pad" and the number is the 7 - 3 - 1 = 3
            // characters from 4, "A12". Without a line feed nothing is taken and both flags go
            // false, so a later rebuild reads the file again.
            const bool twoParts = lineFeed != std::string::npos;
            card.isDeviceNameCheck = twoParts;
            card.isHardNumberCheck = twoParts;
            if (twoParts) {
                card.deviceName = content->substr(0, lineFeed);
                const auto next = content->find('\n', lineFeed + 1);
                card.hardNumber =
                    content->substr(lineFeed + 1, next == std::string::npos ? std::string::npos
                                                                            : next - lineFeed - 1);
            }
            return;
        }
    }
    const std::int64_t location = card.deviceLocation;
    if (!tryFiveTimes([&] { return keyboard.open(location) == AppError::NoError; })) {
        return;
    }
    if (!card.isDeviceNameCheck) {
        std::string name;
        const bool read = tryFiveTimes([&] {
            return keyboard.Q3_UpdateMemory(Q3_MemorySurface::ROM, 40) == AppError::NoError &&
                   keyboard.RefMemoryMapAscii(Q3_MemorySurface::ROM, 40, name, 32) ==
                       AppError::NoError;
        });
        // A read that succeeds with an empty name is not retried here, but the card stays
        // unchecked and keeps its former name.
        card.isDeviceNameCheck = read && !name.empty();
        if (card.isDeviceNameCheck) {
            card.deviceName = name;
        }
    }
    if (!card.isHardNumberCheck) {
        std::string number;
        // Unlike the name, an empty hardware number counts as read, so it is not asked for again.
        card.isHardNumberCheck = tryFiveTimes([&] {
            return keyboard.Q3_GetInfo(Q3_FirmwareInfo::HardNumber, number, true) ==
                   AppError::NoError;
        });
        if (card.isHardNumberCheck) {
            card.hardNumber = number;
        }
    }
    IDeviceEntry::Text model;
    IDeviceEntry::Text version;
    IDeviceEntry::Text versionCompare;
    // If this fails, the version copied from the entry stays on the card.
    if (keyboard.kdGetDeviceInfo(location, model, version, versionCompare) == AppError::NoError) {
        card.firmVersion = version.value_or(std::string());
    }
    card.isFindDeviceOnly = keyboard.firmwareSupport_findDeviceOnly;
    keyboard.close(true);
}

HubDeviceList::EntryList HubDeviceList::sortDeviceList(const EntryList& searchListBase) {
    return DeviceListOrder::sorted(searchListBase);
}

HubDeviceList::InfoList HubDeviceList::sortRerirezDeviceList(const InfoList& searchListBase) {
    return DeviceListOrder::sorted(searchListBase);
}

// The file counts only while the program runs, so one left behind by an ended program does not
// keep the hub from the keyboard.
bool HubDeviceList::isRerirezedDeviceQ3Application(std::int64_t location) {
    if (!AppUtil::checkQ3AlreadyRunning()) {
        return false;
    }
    // The exact file: a stray entry listed first (a file browser's) must not
    // make the hub open a keyboard that KALVERO Q3 Software holds.
    const std::string path = AppUtil::deviceInfoFilePath(location);
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::shared_ptr<RerirezDeviceInfo> HubDeviceList::findCard(std::int64_t location) const {
    const auto found =
        std::find_if(rerirezDeviceList.begin(), rerirezDeviceList.end(),
                     [&](const auto& card) { return card->deviceLocation == location; });
    return found == rerirezDeviceList.end() ? nullptr : *found;
}

// An answer completes cards and does not overwrite them: one that already has a model and a name
// is left alone, an incomplete one is filled, and an unknown location gets a new card.
bool HubDeviceList::reciveDeviceInfoNotification(const platform::UserInfo& userInfo) {
    using R = InterAppRequest;
    // An answer must name its device: a missing or malformed location is ignored.
    const auto found = userInfo.find("DeviceLocation");
    if (found == userInfo.end()) {
        return false;
    }
    const std::optional<std::int64_t> location = ProfileText::parseInteger(found->second);
    if (!location) {
        return false;
    }
    const std::string model = R::text(userInfo, "ModelNumber");
    auto fill = [&](RerirezDeviceInfo& card) {
        card.deviceName = R::text(userInfo, "DeviceName");
        card.modelNumber = model;
        card.hardNumber = R::text(userInfo, "hardNumber");
        card.firmVersion = R::text(userInfo, "firmVersion");
        card.isFindDeviceOnly = R::text(userInfo, "findDeviceOnly") == "true";
        if (auto profile = definitionOf(model)) {
            card.profile = std::move(profile);
        }
        // The values stay provisional: with both flags clear, the next rebuild reads a
        // newer-series card from the keyboard or its information file.
        card.isDeviceNameCheck = false;
        card.isHardNumberCheck = false;
    };
    if (const auto card = findCard(*location)) {
        if (!card->modelNumber.empty() && !card->deviceName.empty()) {
            return false;
        }
        fill(*card);
    } else {
        // An absent ID is taken as 0; one that is present but not a decimal number rejects the
        // answer.
        const auto productID = R::decimal(userInfo, "productID", 0);
        const auto vendorID = R::decimal(userInfo, "vendorID", 0);
        if (!productID || !vendorID) {
            return false;
        }
        auto created = std::make_shared<RerirezDeviceInfo>();
        created->isEnable = true;
        created->deviceLocation = *location;
        created->productID = static_cast<std::uint32_t>(*productID);
        created->vendorID = static_cast<std::uint32_t>(*vendorID);
        fill(*created);
        rerirezDeviceList.push_back(created);
    }
    // Filling may have changed the model, and a new card was appended at the end, so the order is
    // made anew.
    rerirezDeviceList = sortRerirezDeviceList(rerirezDeviceList);
    return true;
}

// A name in the message is taken over without touching the keyboard; an empty one makes the hub
// open the keyboard and ask for it.
bool HubDeviceList::updateDeviceListNotification(const platform::UserInfo& userInfo) {
    const std::optional<std::int64_t> location =
        InterAppRequest::decimal(userInfo, "DeviceLocation", 0);
    if (!location) {
        return false;
    }
    const auto card = findCard(*location);
    if (!card) {
        return false;
    }
    const std::string name = InterAppRequest::text(userInfo, "DeviceName");
    if (!name.empty()) {
        card->deviceName = name;
        card->isDeviceNameCheck = true;
        return true;
    }
    HubActivity::Busy busy;
    KeyboardEntryQ3 keyboard;
    if (!card->profile || keyboard.loadProfile(card->profile->profilePath) != AppError::NoError ||
        keyboard.open(card->deviceLocation) != AppError::NoError) {
        return false;
    }
    std::string read;
    const bool named =
        keyboard.Q3_GetInfo(Q3_FirmwareInfo::DeviceName, read, true) == AppError::NoError &&
        !read.empty();
    // A failed or empty read clears the flag but keeps the shown name, so a later rebuild can ask
    // again.
    card->isDeviceNameCheck = named;
    if (named) {
        card->deviceName = read;
        IDeviceEntry::Text model;
        IDeviceEntry::Text version;
        IDeviceEntry::Text versionCompare;
        keyboard.kdGetDeviceInfo(card->deviceLocation, model, version, versionCompare);
        card->firmVersion = version.value_or(std::string());
        card->isFindDeviceOnly = keyboard.firmwareSupport_findDeviceOnly;
    }
    keyboard.close(true);
    return named;
}

// Erases from planeDeviceList alone; deviceList is derived from it at the next
// updateDevicePathList, and the cards follow at the next rebuild.
bool HubDeviceList::removeDevice(std::int64_t location) {
    const auto listed = [&](const auto& entry) { return entry->deviceLocation == location; };
    if (std::none_of(deviceList.begin(), deviceList.end(), listed)) {
        return false;
    }
    std::erase_if(planeDeviceList, listed);
    return true;
}

}  // namespace kalvero::hub
