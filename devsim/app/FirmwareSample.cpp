// Writes a sample firmware file (.kvb) for every newer keyboard of a device
// file, one minor version newer than the simulated keyboard's own, so the
// hub's update can be tried on the simulator:
//
//   kalvero-fwsample <devices file> <output folder>
//
// The image is 65,536 bytes ending in the trailer the simulated keyboard
// checks (model pattern, firmware version, "KVFW"); the file puts the image's
// CRC-16 in front of it, low byte first.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devsim/DeviceIdentity.h"
#include "devsim/DeviceSpec.h"

namespace {

using namespace kalvero::devsim;

std::uint16_t crc16(const std::vector<std::uint8_t>& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1U) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408U)
                                  : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

bool writeSample(const DeviceSpec& spec, const std::filesystem::path& folder) {
    const auto firmware = DeviceIdentity::parseFirmware(spec.firmwareVersion);
    if (!firmware || spec.modelNumber.size() != 10) {
        return false;
    }
    std::vector<std::uint8_t> image(65536);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>((i * 131) ^ (i >> 8));
    }
    const auto trailer = image.end() - 16;
    std::copy_n(spec.modelNumber.begin(), 6, trailer);
    trailer[6] = static_cast<std::uint8_t>(std::stoi(spec.modelNumber.substr(6, 2), nullptr, 16));
    trailer[7] = static_cast<std::uint8_t>(std::stoi(spec.modelNumber.substr(8, 2), nullptr, 16));
    std::array<std::uint8_t, 4> version = *firmware;
    ++version[3];
    std::copy(version.begin(), version.end(), trailer + 8);
    std::copy_n("KVFW", 4, trailer + 12);
    const std::uint16_t crc = crc16(image);
    std::ofstream file(folder / (spec.modelNumber + ".kvb"), std::ios::binary);
    file.put(static_cast<char>(crc & 0xFF));
    file.put(static_cast<char>(crc >> 8));
    file.write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kalvero-fwsample <devices file> <output folder>\n");
        return 2;
    }
    std::vector<DeviceSpec> specs;
    std::string error;
    if (!DeviceSpec::readFile(argv[1], specs, error)) {
        std::fprintf(stderr, "kalvero-fwsample: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path folder(argv[2]);
    std::filesystem::create_directories(folder);
    std::vector<std::string> written;
    for (const DeviceSpec& spec : specs) {
        const bool seen =
            std::find(written.begin(), written.end(), spec.modelNumber) != written.end();
        if (spec.kind != "keyboard-q3" || seen) {
            continue;
        }
        if (!writeSample(spec, folder)) {
            std::fprintf(stderr, "kalvero-fwsample: cannot write %s\n", spec.modelNumber.c_str());
            return 1;
        }
        written.push_back(spec.modelNumber);
    }
    return 0;
}
