#include "platform/hid/LinuxHidBackend.h"

namespace kalvero::platform {

struct LinuxHidBackend::Monitor {};

LinuxHidBackend::LinuxHidBackend() = default;
LinuxHidBackend::~LinuxHidBackend() = default;

std::vector<std::shared_ptr<HidDevice>> LinuxHidBackend::devices() {
    return {};
}

void LinuxHidBackend::startWatching() {}

}  // namespace kalvero::platform
