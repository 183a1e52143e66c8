#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CommonSource/Device/HidDevice.h"
#include "CommonSource/Utility/SmartWait.h"
#include "devsim/DeviceServer.h"
#include "devsim/FrameLog.h"
#include "devsim/InProcessLink.h"
#include "platform/hid/SimLink.h"

// What a run of device commands could take with a host that costs nothing:
// the spacings the code armed before its frames plus the device's own time
// for each frame. The spacing in force as a frame goes out is read from the
// entry on the sending thread, so a host that stalls is never taken for a
// spacing and an answer inside a spacing is not counted twice.
namespace kalvero::bench {

// The simulator's link in this process, with a look at each frame the host
// sends, taken on the sending thread just before the device takes it.
class WatchedLink : public platform::SimLink {
  public:
    explicit WatchedLink(std::shared_ptr<devsim::DeviceServer> server)
        : inner_(std::make_shared<devsim::InProcessLink>(std::move(server))) {}

    bool connect(LineHandler onLine, ClosedHandler onClosed, std::string& error) override {
        return inner_->connect(std::move(onLine), std::move(onClosed), error);
    }
    bool send(std::string_view line) override {
        if (line.starts_with("WRITE ") && onFrame) {
            onFrame();
        }
        return inner_->send(line);
    }
    void disconnect() override { inner_->disconnect(); }
    std::string name() const override { return inner_->name(); }

    std::function<void()> onFrame;

  private:
    std::shared_ptr<devsim::InProcessLink> inner_;
};

// The spacing the entry had armed when each of its frames went out.
struct ArmedSpacings {
    std::vector<SmartWait> atFrame;

    void watch(WatchedLink& link, const kalvero::HidDevice& entry) {
        atFrame.clear();
        link.onFrame = [this, &entry] { atFrame.push_back(entry.Wait()); };
    }
};

struct Limit {
    double spacing = 0;
    double device = 0;
    int spaced = 0;
};

// The load's limit from `start` (platform::Clock seconds): each frame waits
// for a spacing armed since the frame before it (or since the start), then
// for the device.
inline Limit limitOf(double start, const ArmedSpacings& armed,
                     const std::vector<devsim::FrameLog::Record>& records) {
    Limit limit;
    double previous = start;
    std::size_t frame = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i].fromHost) {
            continue;
        }
        if (frame < armed.atFrame.size()) {
            const SmartWait& wait = armed.atFrame[frame];
            if (wait.waitCount > 0 && wait.start >= previous) {
                limit.spacing += wait.waitCount;
                ++limit.spaced;
            }
        }
        ++frame;
        previous = records[i].time;
        double answered = records[i].time;
        for (std::size_t j = i + 1; j < records.size() && !records[j].fromHost; ++j) {
            answered = records[j].time;
        }
        limit.device += answered - records[i].time;
    }
    return limit;
}

}  // namespace kalvero::bench
