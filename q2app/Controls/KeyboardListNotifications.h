#pragma once

#include <cstdint>
#include <string>

#include "platform/core/NotificationCenter.h"

namespace kalvero::q2 {

// The in-process notifications through which the device picker's parts talk:
// each name's text is the constant's own name. The sender travels in the
// user information under "object", as its address.
struct KeyboardListNotifications {
    static constexpr const char* MOUSE_DOWN_NOTIFICATION = "MOUSE_DOWN_NOTIFICATION";
    static constexpr const char* MOUSE_UP_NOTIFICATION = "MOUSE_UP_NOTIFICATION";
    static constexpr const char* MOUSE_ENTERED_NOTIFICATION = "MOUSE_ENTERED_NOTIFICATION";
    static constexpr const char* MOUSE_EXITED_NOTIFICATION = "MOUSE_EXITED_NOTIFICATION";
    static constexpr const char* KEBOARD_LISTVIEW_SCROLL_NOTIFICATION =
        "KEBOARD_LISTVIEW_SCROLL_NOTIFICATION";
    static constexpr const char* KEBOARD_LISTVIEW_SELECTION_CHANDED_NOTIFICATION =
        "KEBOARD_LISTVIEW_SELECTION_CHANDED_NOTIFICATION";

    static void post(const char* name, const void* object) {
        platform::NotificationCenter::defaultCenter().post(
            name, {{"object", std::to_string(reinterpret_cast<std::uintptr_t>(object))}});
    }
    static bool isFrom(const platform::UserInfo& info, const void* object) {
        const auto it = info.find("object");
        return it != info.end() &&
               it->second == std::to_string(reinterpret_cast<std::uintptr_t>(object));
    }
};

}  // namespace kalvero::q2
