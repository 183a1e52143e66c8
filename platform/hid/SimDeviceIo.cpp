#include "platform/hid/SimDeviceIo.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/hid/SimProtocol.h"

namespace kalvero::platform {

SimDeviceIo::SimDeviceIo(std::weak_ptr<SimClient> client, std::int64_t handle,
                         std::uint64_t generation, bool numberedReports)
    : client_(std::move(client)),
      handle_(handle),
      generation_(generation),
      numberedReports_(numberedReports) {}

std::shared_ptr<SimClient> SimDeviceIo::current() const {
    auto client = client_.lock();
    return client && !client->isGone(handle_, generation_) ? client : nullptr;
}

HidStatus SimDeviceIo::open(bool seize, ReportSink sink) {
    auto client = current();
    if (!client) {
        return HidStatus::NoDevice;
    }
    // Register first: the server may send a report as soon as the open is done.
    client->registerSink(handle_, std::move(sink));
    const auto reply = client->request("OPEN " + std::to_string(handle_) + (seize ? " 1" : " 0"));
    if (reply.status != HidStatus::Success) {
        client->unregisterSink(handle_);
    }
    return reply.status;
}

void SimDeviceIo::close() {
    // The server has already released a device it reported gone.
    if (auto client = current()) {
        client->unregisterSink(handle_);
        client->request("CLOSE " + std::to_string(handle_));
    }
}

HidStatus SimDeviceIo::write(std::span<const std::uint8_t> report) {
    auto client = current();
    if (!client) {
        return HidStatus::NoDevice;
    }
    return client->request("WRITE " + std::to_string(handle_) + " " + SimProtocol::toHex(report))
        .status;
}

bool SimDeviceIo::awaitInput(std::uint64_t seenWakes, double seconds) {
    auto client = current();
    // Every report delivered to a device wakes the pumps.
    return client && client->readWhileWaiting(Clock::toReal(seconds),
                                              [seenWakes] { return wakeCount() != seenWakes; });
}

HidStatus SimDeviceIo::getInputReport(std::uint8_t reportID, std::span<std::uint8_t> buffer,
                                      std::size_t& length) {
    length = 0;
    auto client = current();
    if (!client) {
        return HidStatus::NoDevice;
    }
    const auto reply =
        client->request("GET " + std::to_string(handle_) + " " + std::to_string(reportID));
    if (reply.status != HidStatus::Success) {
        return reply.status;
    }
    const auto bytes = SimProtocol::fromHex(reply.payload);
    if (!bytes) {
        return HidStatus::Error;
    }
    // The server answers with the report as the device sends it; the caller
    // wants the ID byte first in either case.
    std::vector<std::uint8_t> report;
    if (!numberedReports_) {
        report.push_back(reportID);
    }
    report.insert(report.end(), bytes->begin(), bytes->end());
    if (report.size() > buffer.size()) {
        return HidStatus::BadArgument;
    }
    std::copy(report.begin(), report.end(), buffer.begin());
    length = report.size();
    return HidStatus::Success;
}

}  // namespace kalvero::platform
