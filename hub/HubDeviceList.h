#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "CommonSource/Device/DeviceEnumerator.h"
#include "hub/RerirezDeviceInfo.h"
#include "platform/core/NotificationCenter.h"

namespace kalvero::hub {

// The list behind the hub's cards: which devices are present, in which
// order, with which names, hardware numbers and firmware versions, read from
// the keyboards themselves or from KALVERO Q3 Software when it holds one.
// Main thread only.
class HubDeviceList {
  public:
    using EntryList = DeviceEnumerator::EntryList;
    using InfoList = std::vector<std::shared_ptr<RerirezDeviceInfo>>;
    // What identifies the present devices: location, vendor and product ID each.
    using Signature = std::vector<std::tuple<std::int64_t, std::uint32_t, std::uint32_t>>;

    std::shared_ptr<DeviceEnumerator> keyEnum;
    EntryList planeDeviceList;
    EntryList deviceList;
    EntryList currentDevicePathList;
    InfoList rerirezDeviceList;

    // Creates the enumerator, loads the definitions, lists the devices and
    // starts hot-plug (whose callbacks do nothing: the count timer finds changes).
    void initKeyboardEnum();
    // The present devices of both families; empty without an enumerator.
    EntryList presentDevices() const;
    static Signature signatureOf(const EntryList& list);
    void updateDevicePathList();
    // Rebuilds rerirezDeviceList from the entries; true when it changed.
    bool updateDeviceList(const EntryList& searchListBase);

    static EntryList sortDeviceList(const EntryList& searchListBase);
    static InfoList sortRerirezDeviceList(const InfoList& searchListBase);

    // Whether KALVERO Q3 Software runs and holds the keyboard at `location`
    // (its device-information file for exactly that location exists).
    static bool isRerirezedDeviceQ3Application(std::int64_t location);
    // Merges an answer of KALVERO Q3 Software; true when the cards must be redrawn.
    bool reciveDeviceInfoNotification(const platform::UserInfo& userInfo);
    // Takes a name change announced by KALVERO Q3 Software; true when the
    // cards must be redrawn.
    bool updateDeviceListNotification(const platform::UserInfo& userInfo);
    // Drops the device at `location` from the lists; false when it is not listed.
    bool removeDevice(std::int64_t location);

  private:
    // Name, hardware number and firmware version of a newer-series card.
    void readNewerCard(RerirezDeviceInfo& card);
    std::shared_ptr<RerirezDeviceInfo> findCard(std::int64_t location) const;
};

}  // namespace kalvero::hub
