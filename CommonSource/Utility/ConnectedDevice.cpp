/*
 * Keeps one process-wide reader pointer in an atomic, so it can be installed on one thread and
 * called on another; until then callers get default traits.
 */
#include "CommonSource/Utility/ConnectedDevice.h"

#include <atomic>

namespace kalvero {
namespace {

std::atomic<ConnectedDevice::Reader>& installedReader() {
    static std::atomic<ConnectedDevice::Reader> reader{nullptr};
    return reader;
}

}  // namespace

ConnectedDevice::Traits ConnectedDevice::traits() {
    const Reader reader = installedReader().load();
    return reader != nullptr ? reader() : Traits{};
}

void ConnectedDevice::setReader(Reader reader) {
    installedReader().store(reader);
}

}  // namespace kalvero
