#pragma once

#include <string>

#include "resources/keyboards/KeyboardFamily.h"
#include "resources/keyboards/KeyboardLayout.h"

namespace kalvero::resgen {

// The suite's vendor ID on the HID bus.
inline constexpr unsigned kVendorID = 0x4B56;

// The XML document of one keyboard definition: one family combined with one
// layout. Key rectangles are in points of the keyboard picture, origin at its
// top left.
class DefinitionDocument {
  public:
    // A 16-bit value as the definitions write it: four upper-case hex digits.
    static std::string hex4(unsigned value);
    static std::string fileName(const layouts::KeyboardFamily& family,
                                const layouts::KeyboardLayout& layout);
    static std::string build(const layouts::KeyboardFamily& family,
                             const layouts::KeyboardLayout& layout);
};

}  // namespace kalvero::resgen
