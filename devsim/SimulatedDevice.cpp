/*
 * Turns each frame a client writes into the deliveries, and the plug change if there is one, that
 * the caller must carry out. A frame on protocol passes through takeFault(), then the model, then
 * applyFault(), so at most one waiting fault alters its answer. Deliveries leave in a fixed order:
 * answers held from earlier frames, those a fault made, then the plain replies. keepOrder() times
 * those that must wait, and the caller reports each timed one back through dueDelivered(). The
 * model, the faults, the held answers and the due count share mutex_.
 */
#include "devsim/SimulatedDevice.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "devsim/CommandFrame.h"
#include "platform/core/Clock.h"

namespace kalvero::devsim {
namespace {

using platform::HidStatus;

// Key and consumer input reports as a Bluetooth keyboard sends them on the
// interface that also carries the command replies.
std::vector<std::vector<std::uint8_t>> keyInputReports() {
    std::vector<std::vector<std::uint8_t>> reports;
    for (std::uint8_t id = 1; id <= 5; ++id) {
        std::vector<std::uint8_t> report(9, 0);
        report[0] = id;
        report[3] = 0x04;  // a pressed key
        reports.push_back(std::move(report));
    }
    return reports;
}

}  // namespace

// properties_ is declared before model_, so the model is asked for its properties before the
// pointer is moved away. Swapping the two members in the class would call through a null pointer.
SimulatedDevice::SimulatedDevice(DeviceSpec spec, std::unique_ptr<DeviceModel> model)
    : spec_(std::move(spec)), properties_(model->interfaceProperties()), model_(std::move(model)) {
    properties_.locationID = spec_.location;
    properties_.transport =
        spec_.bluetooth ? platform::kHidTransportBluetooth : platform::kHidTransportUSB;
}

SimulatedDevice::WriteOutcome SimulatedDevice::write(std::span<const std::uint8_t> report) {
    WriteOutcome outcome;
    std::vector<std::vector<std::uint8_t>> replies;
    {
        std::lock_guard lock(mutex_);
        // A device takes no notice of a frame off its protocol; the log says why.
        std::string offProtocol = model_->offProtocol(report);
        // Logged before a fault is looked for, so a frame that fails with WriteError is in the log
        // too. An off-protocol frame returns before takeFault() and uses up no fault.
        frameLog_.append(true, std::vector<std::uint8_t>(report.begin(), report.end()),
                         offProtocol.empty() ? std::string() : "off protocol: " + offProtocol);
        if (!offProtocol.empty()) {
            return outcome;
        }
        const std::optional<Fault> fault = takeFault(report);
        // Returns before held_ is emptied and before the model sees the frame: the fault is
        // counted off, but held answers keep waiting and the model's state stays as it was.
        if (fault && fault->kind == FaultKind::WriteError) {
            outcome.status = HidStatus::Error;
            return outcome;
        }
        // The frame is taken: what was held back for it goes out first.
        std::vector<Delivery> released = std::exchange(held_, {});
        replies = model_->handleOutputReport(report);
        if (const auto request = model_->takePlugRequest()) {
            // A negative delay means gone for good: -1 gives Unplug with delay 0, while 2.5 gives
            // Replug after 2.5 seconds.
            outcome.plug = request->delay < 0 ? PlugChange::Unplug : PlugChange::Replug;
            outcome.plugDelay = std::max(0.0, request->delay);
        }
        // held_ was emptied above, so a HeldReply keeps this frame's answers for the next frame.
        // Coming after the model's plug request, an Unplug or Replug fault overrides it.
        if (fault) {
            applyFault(*fault, replies, outcome);
        }
        outcome.deliveries.insert(outcome.deliveries.begin(),
                                  std::make_move_iterator(released.begin()),
                                  std::make_move_iterator(released.end()));
        // A fault stands for an answer the device did not mean to give: it
        // does not restart then.
        const std::optional<double> restart = model_->takeRestart();
        // A restart likewise replaces a plug request the model made for the same frame.
        if (restart && !fault) {
            outcome.plug = PlugChange::Replug;
            outcome.plugDelay = *restart;
        }
    }
    for (auto& reply : replies) {
        outcome.deliveries.push_back(Delivery{0, HidStatus::Success, std::move(reply)});
    }
    std::lock_guard lock(mutex_);
    keepOrder(outcome.deliveries);
    return outcome;
}

// For example, at time 10 an answer 2 seconds late gets due 12. A prompt answer at 10.5 finds
// dueCount_ at 1 and gets max(10.5, 12) = 12, so it cannot overtake. Once both are reported
// delivered, the count is 0 and prompt answers keep due 0 again.
void SimulatedDevice::keepOrder(std::vector<Delivery>& deliveries) {
    // A late answer is an answer the device is busy with: what it takes
    // afterwards waits for it, as a device that handles one frame at a time.
    const double now = platform::Clock::now();
    for (Delivery& delivery : deliveries) {
        if (delivery.delay <= 0 && dueCount_ == 0) {
            continue;
        }
        delivery.due = std::max(now + delivery.delay, lastDue_);
        lastDue_ = delivery.due;
        ++dueCount_;
    }
}

// Must be called once for each delivery with a due time, and not for those with due 0. A missed
// call leaves the count above zero, and later prompt answers would go on being timed.
void SimulatedDevice::dueDelivered() {
    std::lock_guard lock(mutex_);
    --dueCount_;
}

// Called by write() with mutex_ held. What stays in replies goes out at once; a fault that delays,
// holds or replaces answers moves them out and clears replies, or they would be sent twice.
void SimulatedDevice::applyFault(const Fault& fault,
                                 std::vector<std::vector<std::uint8_t>>& replies,
                                 WriteOutcome& outcome) {
    const std::size_t at = CommandFrame::replyOffset(spec_.bluetooth);
    const auto eachReply = [&](const std::function<void(std::vector<std::uint8_t>&)>& change) {
        for (auto& reply : replies) {
            // at + 5 is the furthest byte the changes below touch; a shorter reply passes
            // unchanged.
            if (reply.size() > at + 5) {
                change(reply);
            }
        }
    };
    switch (fault.kind) {
        case FaultKind::NoReply:
            replies.clear();
            break;
        case FaultKind::LateReply:
            for (auto& reply : replies) {
                outcome.deliveries.push_back(
                    Delivery{fault.delay, HidStatus::Success, std::move(reply)});
            }
            replies.clear();
            break;
        case FaultKind::HeldReply:
            for (auto& reply : replies) {
                held_.push_back(Delivery{0, HidStatus::Success, std::move(reply)});
            }
            replies.clear();
            break;
        case FaultKind::DuplicateReply:
            if (!replies.empty()) {
                // Repeats just the last reply: A, B becomes A, B, B.
                replies.push_back(replies.back());
            }
            break;
        case FaultKind::WrongEcho:
            // Flipping all eight bits makes the echo differ whatever it was: 0x12 becomes 0xED.
            eachReply([&](auto& reply) { reply[at + 2] ^= 0xFF; });
            break;
        case FaultKind::WrongStatus:
            eachReply([&](auto& reply) { reply[at + 3] = static_cast<std::uint8_t>(fault.value); });
            break;
        case FaultKind::WrongLength:
            eachReply([&](auto& reply) { ++reply[at + 5]; });
            break;
        case FaultKind::ErrorReport:
        case FaultKind::TimeoutReport:
            replies.clear();
            // One delivery without bytes carries the status, even when the model gave no reply.
            // The model has still handled the frame.
            outcome.deliveries.push_back(Delivery{
                0,
                fault.kind == FaultKind::ErrorReport ? HidStatus::Error : HidStatus::Timeout,
                {}});
            break;
        case FaultKind::KeyInput: {
            auto keys = keyInputReports();
            replies.insert(replies.begin(), keys.begin(), keys.end());
            break;
        }
        case FaultKind::Unplug:
        case FaultKind::Replug:
            replies.clear();
            outcome.plug =
                fault.kind == FaultKind::Unplug ? PlugChange::Unplug : PlugChange::Replug;
            outcome.plugDelay = fault.delay;
            break;
        // Not reached from write(), which returns on this kind earlier.
        case FaultKind::WriteError:
            break;
    }
}

std::vector<std::uint8_t> SimulatedDevice::getReport(std::uint8_t reportID) {
    std::lock_guard lock(mutex_);
    return model_->inputReport(reportID);
}

void SimulatedDevice::addFault(const Fault& fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(fault);
}

// Answers already in held_ stay there and still go out with the next frame taken.
void SimulatedDevice::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// Looks at the front fault alone, so one waiting for its command holds back those behind it. A
// fault without a command takes the next frame, whatever it is. A count of 3 serves three matching
// frames; 1 or less serves one.
std::optional<Fault> SimulatedDevice::takeFault(std::span<const std::uint8_t> report) {
    if (faults_.empty()) {
        return std::nullopt;
    }
    if (const auto command = faults_.front().command) {
        std::string ignored;
        const auto frame = CommandFrame::parse(report, spec_.bluetooth, ignored);
        if (!frame || frame->command != *command) {
            return std::nullopt;
        }
    }
    // Copied first, because pop_front() destroys the entry.
    Fault fault = faults_.front();
    if (--faults_.front().count <= 0) {
        faults_.pop_front();
    }
    return fault;
}

bool SimulatedDevice::control(std::string_view name, std::span<const std::int64_t> arguments,
                              std::string& error) {
    std::lock_guard lock(mutex_);
    return model_->control(name, arguments, error);
}

// The mutex is not recursive: a task that calls write(), control() or another locking method of
// this device would deadlock.
void SimulatedDevice::withModel(const std::function<void(DeviceModel&)>& task) {
    std::lock_guard lock(mutex_);
    task(*model_);
}

}  // namespace kalvero::devsim
