#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvero::q2 {

// The older program's own utilities beside the ones it shares with the newer
// programs (kalvero::AppUtil).
class AppUtil {
  public:
    AppUtil() = delete;

    // Whether a device with the vendor interface (usage page 0xFF00, usage 1)
    // is attached at the location.
    static bool isRerirezedDevice(std::int32_t location);
    // Whether the keyboard has a JIS layout. There is no keyboard-type
    // preference to consult here, so the answer is the fallback: true exactly
    // when the program's language is Japanese.
    static bool isJisKeyboardLayout(std::uint32_t productID, std::uint32_t vendorID);
    // The built-in definitions: every ".key" of the resources' "Profile"
    // folder, then every ".mou", each group in ascending order.
    static std::vector<std::string> getApplicationProfilePaths();
};

}  // namespace kalvero::q2
