#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero::devsim {

// One simulated device as the device file and the PLUG command describe it:
//   <kind> <model number> <location> <usb|bluetooth> <firmware> [product=<id>]
//   [hardware=<number>]
// for example "keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05". Kinds:
// "keyboard-q3" (the newer keyboard series), "keyboard-q2" (the older
// series: an 8-character model number, usb only) and "mouse". Only a newer
// keyboard has a hardware number.
struct DeviceSpec {
    std::string kind;
    std::string modelNumber;
    std::int64_t location = 0;
    bool bluetooth = false;
    std::string firmwareVersion;
    std::optional<std::uint16_t> productID;
    // The newer keyboard's hardware number (ROM page 1); none: its model's own.
    std::optional<std::string> hardwareNumber;

    static std::optional<DeviceSpec> parseLine(std::string_view line, std::string& error);
    // A whole device file: one device per line, "#" starts a comment, blank
    // lines are skipped, locations must differ. The error names the line.
    static bool parseFile(std::string_view text, std::vector<DeviceSpec>& specs,
                          std::string& error);
    static bool readFile(const std::string& path, std::vector<DeviceSpec>& specs,
                         std::string& error);
    std::string toLine() const;
};

}  // namespace kalvero::devsim
