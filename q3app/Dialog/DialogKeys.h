#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Utility/KeyMapItem.h"

namespace kalvero {

class KeyboardEntryQ3;

// What the key editors ask of the connected keyboard and the key vocabulary.
class DialogKeys {
  public:
    DialogKeys() = delete;

    // The connected newer keyboard, or none.
    static std::shared_ptr<KeyboardEntryQ3> keyboard();
    // Whether key labels take the JIS forms: the keyboard's own layout is
    // Japanese, or no newer keyboard is connected.
    static bool jisKeyDisplay();
    // The label of a virtual key code; none for keys the editors ignore.
    static std::optional<std::string> keyName(std::int64_t keyCode);
    // KeyMap::Items() followed by KeyMap::functionItems(), the list every
    // translation takes its first match from.
    static std::vector<KeyMapItem> vocabulary();
    // The usage of the first vocabulary item with this key code, else 0.
    static std::uint16_t usageOfKeyCode(std::int64_t keyCode);
    // The key code of the first vocabulary item with this usage, if it has one.
    static std::optional<std::int64_t> keyCodeOfUsage(std::uint16_t usage);
    // Marks unsent keyboard changes and has the main window show them.
    static void markSettingsChanged();
    // Tells the hub the connected keyboard's name after its settings were
    // replaced: the name notification and the device-information file.
    static void tellDeviceName(const std::string& deviceName, const std::string& hardNumber);
};

}  // namespace kalvero
