#pragma once

#include <string>

namespace kalvero {

// A device definition: the IDs by which the HID bus shows a model (or a family
// of models), its model number, its version and the short name its user
// profiles go by. Definitions are read from profile archives and never written.
class DeviceProfile {
  public:
    virtual ~DeviceProfile() = default;

    std::string type;  // "KeyboardQ3" marks a newer-series keyboard definition
    std::string name;
    std::string profileExt;
    std::string profileVersion;  // "_"-separated; components 1 to 3 are numbers
    std::string vendorID;        // hexadecimal
    std::string productID;       // hexadecimal
    std::string interfaceID;
    std::string modelNumber;
    bool multiDeviceModel = false;
    double dProfileVersion = 0.0;  // set by the definition scan
    std::string profilePath;       // set by whoever loaded the definition

    // A text listing every field, for diagnostics.
    virtual std::string description() const;

  protected:
    static void describe(std::string& text, const char* label, const std::string& value);
};

}  // namespace kalvero
