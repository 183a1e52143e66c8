/*
 * Puts the calls into one device's HidDeviceIo behind ioMutex_ and counts nested opens, so that
 * the first open() opens the backend and the last close() closes it. Input flows the other way:
 * the sink from reportSink() hands each report to deliver(), which queues it, wakes waiting
 * threads and posts the callback. The queue has its own mutex, so waiting for a report does not
 * block writes; where both mutexes are needed, ioMutex_ is taken first.
 */
#include "platform/hid/HidInterface.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/core/Pump.h"

namespace kalvero::platform {

// Has its own mutex and is held through a shared_ptr, so a call still waiting on the main loop can
// look up the callback after the HidInterface itself is gone.
struct HidInterface::CallbackSlot {
    std::mutex mutex;
    InputReportCallback callback;
};

HidInterface::HidInterface(HidDeviceProperties properties, std::unique_ptr<HidDeviceIo> io)
    : properties_(std::move(properties)),
      io_(std::move(io)),
      callback_(std::make_shared<CallbackSlot>()) {}

HidInterface::~HidInterface() {
    std::lock_guard lock(ioMutex_);
    if (openCount_ > 0) {
        io_->close();
    }
}

std::optional<std::int64_t> HidInterface::numberProperty(std::string_view key) const {
    const HidDeviceProperties& p = properties_;
    if (key == kHidLocationIDKey) {
        return p.locationID;
    }
    if (key == kHidVendorIDKey) {
        return p.vendorID;
    }
    if (key == kHidProductIDKey) {
        return p.productID;
    }
    if (key == kHidMaxInputReportSizeKey) {
        return p.maxInputReportSize;
    }
    if (key == kHidMaxOutputReportSizeKey) {
        return p.maxOutputReportSize;
    }
    if (key == kHidPrimaryUsagePageKey && !p.usages.empty()) {
        return p.usages.front().usagePage;
    }
    if (key == kHidPrimaryUsageKey && !p.usages.empty()) {
        return p.usages.front().usage;
    }
    return std::nullopt;
}

std::optional<std::string> HidInterface::textProperty(std::string_view key) const {
    if (key == kHidTransportKey) {
        return properties_.transport;
    }
    if (key == kHidProductKey) {
        return properties_.product;
    }
    return std::nullopt;
}

bool HidInterface::isPresent() const {
    std::lock_guard lock(ioMutex_);
    return !removed_;
}

// A backend may hand over a report while the device goes away (a late answer
// on the reader thread), so the sink holds the device only weakly.
HidDeviceIo::ReportSink HidInterface::reportSink() {
    return [weak = weak_from_this()](HidInputReport report) {
        if (const auto self = weak.lock()) {
            self->deliver(std::move(report));
        }
    };
}

HidStatus HidInterface::open(HidOpenOption option) {
    std::lock_guard lock(ioMutex_);
    if (removed_) {
        return HidStatus::NoDevice;
    }
    const bool seize = option == HidOpenOption::Seize;
    if (openCount_ > 0) {
        // Already open in this process: only a seize on an unseized device
        // needs the backend again.
        if (seize && !seized_) {
            // The backend is opened afresh with the seize, so the shared open ends first and no
            // input is delivered in between. openCount_ still holds the earlier opens.
            io_->close();
            const HidStatus status = io_->open(true, reportSink());
            if (status != HidStatus::Success) {
                // Fall back to the shared open the other users still rely on.
                if (io_->open(false, reportSink()) != HidStatus::Success) {
                    // Neither open worked: the earlier users now get NotOpen, and their own
                    // close() calls find the count at 0 and do nothing.
                    openCount_ = 0;
                }
                return status;
            }
            seized_ = true;
        }
        // A seize lasts until the count is back at 0: a shared open followed by a seize needs two
        // closes, and the first leaves the device seized.
        ++openCount_;
        return HidStatus::Success;
    }
    const HidStatus status = io_->open(seize, reportSink());
    if (status == HidStatus::Success) {
        openCount_ = 1;
        seized_ = seize;
    }
    return status;
}

void HidInterface::close() {
    std::lock_guard lock(ioMutex_);
    if (openCount_ == 0) {
        return;
    }
    if (--openCount_ == 0) {
        io_->close();
        seized_ = false;
        // The queue serves all users of the device together, so it is emptied on the last close
        // and not before; the next open() then starts without old reports.
        std::lock_guard queueLock(queueMutex_);
        queue_.clear();
    }
}

bool HidInterface::isOpen() const {
    std::lock_guard lock(ioMutex_);
    return openCount_ > 0;
}

HidStatus HidInterface::setOutputReport(std::uint8_t reportID,
                                        std::span<const std::uint8_t> report) {
    std::lock_guard lock(ioMutex_);
    if (removed_) {
        return HidStatus::NoDevice;
    }
    if (openCount_ == 0) {
        return HidStatus::NotOpen;
    }
    if (reportID != 0) {
        return io_->write(report);
    }
    // HidDeviceIo expects an ID byte in front even of an unnumbered report: the data 11 22 becomes
    // 00 11 22.
    std::vector<std::uint8_t> withID;
    withID.reserve(report.size() + 1);
    withID.push_back(0);
    withID.insert(withID.end(), report.begin(), report.end());
    return io_->write(withID);
}

HidStatus HidInterface::getInputReport(std::uint8_t reportID, std::span<std::uint8_t> report,
                                       std::size_t& length) {
    length = 0;
    std::lock_guard lock(ioMutex_);
    if (removed_) {
        return HidStatus::NoDevice;
    }
    if (openCount_ == 0) {
        return HidStatus::NotOpen;
    }
    // One byte more than the caller's space, so that a full unnumbered report fits with its ID
    // byte: room for 64 bytes needs 65 here.
    std::vector<std::uint8_t> buffer(report.size() + 1);
    buffer[0] = reportID;
    std::size_t received = 0;
    const HidStatus status = io_->getInputReport(reportID, buffer, received);
    if (status != HidStatus::Success) {
        return status;
    }
    // Unnumbered reports come back without their ID byte, as they are sent.
    const std::size_t skip = reportID == 0 ? 1 : 0;
    // The first test keeps the subtraction from wrapping below zero. With room for 64 bytes, 65
    // received pass for ID 0 (64 are copied) but fail for a numbered report, whose ID byte counts
    // too.
    if (received < skip || received - skip > report.size()) {
        return HidStatus::BadArgument;
    }
    length = received - skip;
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(skip), length, report.begin());
    return HidStatus::Success;
}

void HidInterface::setInputReportCallback(InputReportCallback callback) {
    std::lock_guard lock(callback_->mutex);
    callback_->callback = std::move(callback);
}

std::optional<HidInputReport> HidInterface::takeInputReport() {
    std::lock_guard lock(queueMutex_);
    if (queue_.empty()) {
        return std::nullopt;
    }
    HidInputReport report = std::move(queue_.front());
    queue_.pop_front();
    return report;
}

std::size_t HidInterface::queuedInputReports() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

std::optional<HidInputReport> HidInterface::waitInputReport(double seconds) {
    const double end = Clock::now() + seconds;
    while (true) {
        // Taken before the check, so a report queued after it ends the pump at once.
        const std::uint64_t seen = wakeCount();
        // The queue is read before the time is checked, so a report that came in during the last
        // slice is still returned.
        if (auto report = takeInputReport()) {
            return report;
        }
        const double left = end - Clock::now();
        if (left <= 0) {
            return std::nullopt;
        }
        // Off the main thread the backend may let this thread read the reply
        // itself; the main thread keeps its event loop turning while it waits.
        const double slice = std::min(left, 0.01);
        // False from awaitInput() means that it did not wait, so pumpAfter() does. ioMutex_ is not
        // held here, so other threads can write meanwhile.
        if (isMainThread() || !io_->awaitInput(seen, slice)) {
            pumpAfter(seen, slice);
        }
    }
}

void HidInterface::markRemoved() {
    bool wasOpen = false;
    {
        std::lock_guard lock(ioMutex_);
        if (removed_) {
            return;
        }
        removed_ = true;
        wasOpen = openCount_ > 0;
        if (wasOpen) {
            io_->close();
            openCount_ = 0;
            seized_ = false;
        }
    }
    // Runs after ioMutex_ is released: the callback may run on this very thread, and a call to
    // isPresent() or close() from it would otherwise deadlock.
    if (wasOpen) {
        deliver(HidInputReport{HidStatus::NoDevice, 0, {}});
    }
}

void HidInterface::deliver(HidInputReport report) {
    {
        std::lock_guard lock(queueMutex_);
        // With 64 reports queued, the 65th pushes out the first. The new one is copied in, as the
        // posted call below takes the original.
        if (queue_.size() >= kQueueLimit) {
            queue_.pop_front();
        }
        queue_.push_back(report);
    }
    wakePumps();
    runOnMain([slot = callback_, report = std::move(report)] {
        InputReportCallback callback;
        {
            std::lock_guard lock(slot->mutex);
            callback = slot->callback;
        }
        // The slot's mutex is free again here, so the callback may itself call
        // setInputReportCallback().
        if (callback) {
            callback(report.status, report.reportID, report.bytes);
        }
    });
}

}  // namespace kalvero::platform
