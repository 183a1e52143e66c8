#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "devsim/DeviceSpec.h"
#include "devsim/Scheduler.h"
#include "devsim/ServerSession.h"
#include "devsim/SimulatedDevice.h"
#include "platform/hid/HidTypes.h"

namespace kalvero::devsim {

// The simulated bus: the present devices, the clients (sessions) that see
// them, and who holds which device open. Each client gets a copy of every
// input report of a device it has open, as with hidraw. A seize is exclusive
// against every other client; a plain open only against a seize.
class DeviceServer {
  public:
    DeviceServer();
    ~DeviceServer();
    DeviceServer(const DeviceServer&) = delete;
    DeviceServer& operator=(const DeviceServer&) = delete;

    // A new client; it is sent the greeting, the present devices and "READY".
    std::shared_ptr<ServerSession> connect(ServerSession::Sink sink, std::string peer);
    void disconnect(ServerSession& session);

    // Plugs in a device; false with a reason for a bad spec or a used location.
    bool plug(const DeviceSpec& spec, std::string& error, std::int64_t* handle = nullptr);
    bool unplug(std::int64_t location);
    // Unplugs and, after `delay` seconds, plugs the same device (state kept)
    // back in at its location.
    bool replug(std::int64_t location, double delay);
    // Sends an input report of the device at `location` to the clients that
    // hold it open, outside any command (key input, a late answer); false
    // when no device is there.
    bool inject(std::int64_t location, const SimulatedDevice::Delivery& delivery);
    // The present device at `location`, or none.
    std::shared_ptr<SimulatedDevice> device(std::int64_t location);
    std::vector<std::shared_ptr<SimulatedDevice>> devices();

    // Requests of a session, by device handle.
    platform::HidStatus open(ServerSession& session, std::int64_t handle, bool seize);
    void close(ServerSession& session, std::int64_t handle);
    platform::HidStatus write(ServerSession& session, std::int64_t handle,
                              std::span<const std::uint8_t> report);
    platform::HidStatus getReport(ServerSession& session, std::int64_t handle,
                                  std::uint8_t reportID, std::vector<std::uint8_t>& report);

  private:
    std::shared_ptr<SimulatedDevice> byHandle(std::int64_t handle);
    // The device `handle` when `session` holds it open; else none, and why.
    std::shared_ptr<SimulatedDevice> openedBy(ServerSession& session, std::int64_t handle,
                                              platform::HidStatus& status);
    void attach(const std::shared_ptr<SimulatedDevice>& device);
    std::shared_ptr<SimulatedDevice> detach(std::int64_t location);
    void deliver(const std::shared_ptr<SimulatedDevice>& device, std::int64_t handle,
                 const SimulatedDevice::Delivery& delivery);
    // Queues a line to every client (the lock held) and returns them for flush().
    std::vector<std::shared_ptr<ServerSession>> enqueueToAll(const std::string& line);
    static void flush(const std::vector<std::shared_ptr<ServerSession>>& sessions);

    std::mutex mutex_;
    std::vector<std::shared_ptr<SimulatedDevice>> devices_;
    std::set<std::shared_ptr<ServerSession>> sessions_;
    // handle → the sessions holding it open, and whether they seized it.
    std::map<std::int64_t, std::map<ServerSession*, bool>> opens_;
    std::int64_t nextHandle_ = 1;
    // Last member: stopped first, so no late task runs against a dying server.
    Scheduler scheduler_;
};

}  // namespace kalvero::devsim
