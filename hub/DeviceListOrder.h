#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "hub/RerirezDeviceInfo.h"

namespace kalvero::hub {

// The hub's display order of devices: W1, Q3 (without Q3U and Q3S), Q4, Q3U
// and Q3S, older keyboards, Y1, everything else; within a group by model
// number, USB before Bluetooth, then by location. `Item` is a shared pointer
// to an entry with modelNumber, profile, isBLEDevice and deviceLocation.
class DeviceListOrder {
  public:
    DeviceListOrder() = delete;

    static int group(const std::string& model, bool keyboardDefinition) {
        const auto begins = [&](const char* prefix) { return model.rfind(prefix, 0) == 0; };
        if (begins("W1")) {
            return 0;
        }
        if (begins("Q3U") || begins("Q3S")) {
            return 3;
        }
        if (begins("Q3")) {
            return 1;
        }
        if (begins("Q4")) {
            return 2;
        }
        if (begins("Y1")) {
            return 5;
        }
        return keyboardDefinition ? 4 : 6;
    }

    template <typename Item>
    static std::vector<Item> sorted(const std::vector<Item>& list) {
        std::array<std::vector<Item>, 7> groups;
        for (const Item& item : list) {
            // Plain comparison: the older keyboards' definitions say "Keyboard".
            const bool keyboard = item->profile && item->profile->type == "Keyboard";
            groups[static_cast<std::size_t>(group(item->modelNumber, keyboard))].push_back(item);
        }
        std::vector<Item> result;
        for (auto& members : groups) {
            std::stable_sort(members.begin(), members.end(), [](const Item& a, const Item& b) {
                if (a->modelNumber != b->modelNumber) {
                    return a->modelNumber < b->modelNumber;
                }
                if (a->isBLEDevice != b->isBLEDevice) {
                    return !a->isBLEDevice;
                }
                return a->deviceLocation < b->deviceLocation;
            });
            result.insert(result.end(), members.begin(), members.end());
        }
        return result;
    }
};

}  // namespace kalvero::hub
