#include "platform/hid/SimHidBackend.h"

namespace kalvero::platform {

struct SimHidBackend::Client {};

SimHidBackend::SimHidBackend(std::string) : client_(std::make_shared<Client>()) {}
SimHidBackend::SimHidBackend(std::shared_ptr<SimLink>) : client_(std::make_shared<Client>()) {}
SimHidBackend::~SimHidBackend() = default;

std::vector<std::shared_ptr<HidDevice>> SimHidBackend::devices() {
    return {};
}
std::string SimHidBackend::name() const {
    return "sim";
}
void SimHidBackend::startWatching() {}

}  // namespace kalvero::platform
