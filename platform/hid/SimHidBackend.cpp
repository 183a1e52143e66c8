#include "platform/hid/SimHidBackend.h"

#include "platform/hid/SimClient.h"
#include "platform/hid/SimSocketLink.h"

namespace kalvero::platform {

SimHidBackend::SimHidBackend(std::string socketPath)
    : SimHidBackend(std::make_shared<SimSocketLink>(std::move(socketPath))) {}

SimHidBackend::SimHidBackend(std::shared_ptr<SimLink> link)
    : client_(std::make_shared<SimClient>(std::move(link))) {
    // The client is stopped in the destructor before `this` goes away. A
    // listener may drop the last reference to the backend while it is told
    // of a device, so each call holds the backend until it returns.
    client_->setHandlers(
        [this](const std::shared_ptr<HidInterface>& device) {
            if (const auto self = weak_from_this().lock()) {
                notifyAdded(device);
            }
        },
        [this](const std::shared_ptr<HidInterface>& device) {
            if (const auto self = weak_from_this().lock()) {
                notifyRemoved(device);
            }
        });
}

// The client's threads call back into this object: stop them first.
SimHidBackend::~SimHidBackend() {
    client_->shutdown();
}

std::vector<std::shared_ptr<HidInterface>> SimHidBackend::devices() {
    return client_->devices();
}

std::string SimHidBackend::name() const {
    return "sim:" + client_->linkName();
}

// A server that is not there yet is no failure: the client connects as soon
// as it appears.
bool SimHidBackend::startWatching() {
    client_->watch();
    return true;
}

}  // namespace kalvero::platform
