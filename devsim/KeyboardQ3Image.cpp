#include "devsim/KeyboardQ3Image.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "resources/keyboards/LayoutCatalog.h"

namespace kalvero::devsim {
namespace {

// First pages of the keymap areas: A normal, A function, B …, C …, D ….
constexpr int kKeymapPages[] = {64, 72, 80, 88, 146, 154, 162, 170};
constexpr int kApcSetPages[] = {56, 60, 138, 142};

void putText(std::vector<std::uint8_t>& rom, int page, std::string_view text) {
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), KeyboardQ3Image::kPageSize),
                rom.begin() + page * KeyboardQ3Image::kPageSize);
}

std::uint8_t hexByte(std::string_view digits) {
    const std::string text(digits);
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    return end != nullptr && *end == '\0' && !text.empty() ? static_cast<std::uint8_t>(value) : 0;
}

// The keys of the model's layout (its family and fourth character), numbered
// as the definitions number them; a model of no known layout gets 106 keys: the
// usages 0x04 to 0x65 and the eight modifiers.
std::vector<std::uint16_t> keyUsagesOf(std::string_view modelNumber) {
    std::vector<std::uint16_t> usages;
    const layouts::KeyboardLayout* layout = nullptr;
    if (modelNumber.size() >= 4) {
        // A family's own layout first (the Y1 pad); a family not built in that
        // letter still gets the shared layout's keys.
        const layouts::KeyboardFamily* family = layouts::LayoutCatalog::familyOfModel(modelNumber);
        layout = family != nullptr ? layouts::LayoutCatalog::layoutFor(*family, modelNumber[3])
                                   : nullptr;
        layout = layout != nullptr ? layout : layouts::LayoutCatalog::forLetter(modelNumber[3]);
    }
    if (layout != nullptr) {
        for (const layouts::LayoutKey& key : layout->keys()) {
            if (usages.size() < static_cast<std::size_t>(key.number)) {
                usages.resize(key.number, 0);
            }
            usages[key.number - 1] = static_cast<std::uint16_t>(key.usage);
        }
        return usages;
    }
    for (std::uint16_t usage = 0x04; usage <= 0x65; ++usage) {
        usages.push_back(usage);
    }
    for (std::uint16_t usage = 0xE0; usage <= 0xE7; ++usage) {
        usages.push_back(usage);
    }
    return usages;
}

}  // namespace

std::string KeyboardQ3Image::defaultHardwareNumber(std::string_view modelNumber) {
    return std::string(modelNumber.substr(0, 6)) + "0001";
}

KeyboardQ3Image KeyboardQ3Image::makeDefault(std::string_view modelNumber,
                                             std::optional<std::string_view> hardwareNumber) {
    KeyboardQ3Image image;
    std::vector<std::uint8_t>& rom = image.rom;
    putText(rom, 0, modelNumber.substr(0, 6));
    if (modelNumber.size() >= 10) {
        rom[6] = hexByte(modelNumber.substr(6, 2));
        rom[7] = hexByte(modelNumber.substr(8, 2));
    }
    putText(rom, 1, hardwareNumber ? *hardwareNumber : defaultHardwareNumber(modelNumber));
    putText(rom, 2, "SN-0000-0001");
    putText(rom, 3, "SN-0000-0002");
    putText(rom, 40, "KALVERO Keyboard");
    for (int slot = 1; slot <= 4; ++slot) {
        putText(rom, 40 + slot, "Slot " + std::to_string(slot));
    }
    for (int level = 0; level < 16; ++level) {
        const int point = 150 + 10 * level;  // actuation point, big-endian word
        rom[5 * kPageSize + 2 * level] = static_cast<std::uint8_t>(point >> 8);
        rom[5 * kPageSize + 2 * level + 1] = static_cast<std::uint8_t>(point & 0xFF);
        rom[6 * kPageSize + 2 * level] = 10;
        rom[6 * kPageSize + 2 * level + 1] = 10;
    }
    rom[50 * kPageSize] = 3;     // LED brightness 75 %
    rom[51 * kPageSize] = 0x07;  // red, green and blue
    rom[54 * kPageSize] = 10;    // eco custom: duration, LED on, action
    rom[54 * kPageSize + 1] = 1;

    image.keyUsages = keyUsagesOf(modelNumber);
    for (std::size_t k = 0; k < image.keyUsages.size(); ++k) {
        for (const int page : kKeymapPages) {
            const std::size_t at = page * kPageSize + 2 * k;
            rom[at] = static_cast<std::uint8_t>(image.keyUsages[k] >> 8);
            rom[at + 1] = static_cast<std::uint8_t>(image.keyUsages[k] & 0xFF);
        }
        for (const int page : kApcSetPages) {
            rom[page * kPageSize + k] = 1;
        }
    }
    const layouts::KeyboardFamily* family = layouts::LayoutCatalog::familyOfModel(modelNumber);
    // A model of no known family gets shortcut keys and APC user levels.
    image.featureBits = family != nullptr ? family->featureBits : 0x06;
    return image;
}

}  // namespace kalvero::devsim
