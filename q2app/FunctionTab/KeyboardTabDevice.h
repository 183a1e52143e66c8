#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "q2app/Device/KeyboardEntry.h"

namespace kalvero::q2 {

// The steps every keyboard tab takes with the connected keyboard: find it,
// build its per-key lists, and tell the main window how a command went.
class KeyboardTabDevice {
  public:
    KeyboardTabDevice() = delete;

    // AppParam::device as a keyboard entry; none while a mouse is connected.
    static std::shared_ptr<KeyboardEntry> keyboard();
    // A user's change reached the keyboard: the settings are marked changed
    // and the main window shows its send button.
    static void markChanged();
    // Whether a command sent a change: NoError is true; Skipped (nothing was
    // sent) is false; any other result also reports the device at
    // AppParam::selectDeviceLocation as failed, when there is one.
    static bool succeeded(AppError result);

    // A list of one value per key number (0 to 127): every Button key writes
    // `valueOf(key)` at its code (none: writes nothing), later keys winning;
    // numbers no Button key writes keep `fallback`. Codes outside the list
    // (255: a key without one) are left out.
    template <typename Value, typename ValueOf>
    static std::vector<Value> perKeyList(const std::vector<KeytopEntry>& keys, Value fallback,
                                         ValueOf valueOf) {
        std::vector<Value> list(KalveroKeyboard::kKeyCount, fallback);
        for (const KeytopEntry& key : keys) {
            if (key.type == KeytopEntryType::Button && key.code >= 0 &&
                static_cast<std::size_t>(key.code) < list.size()) {
                if (const std::optional<Value> value = valueOf(key)) {
                    list[static_cast<std::size_t>(key.code)] = *value;
                }
            }
        }
        return list;
    }
};

}  // namespace kalvero::q2
