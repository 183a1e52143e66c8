/*
 * Opens a hidraw node, sends reports to it and hands arriving ones to a sink. open() locks the
 * node and starts a thread that runs read(); close() stops and joins that thread before it frees
 * what the thread uses. write() and getInputReport() use the same descriptor from the calling
 * thread, and failed system calls are reported through statusOf().
 */
#include "platform/hid/HidrawDeviceIo.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/core/Clock.h"

namespace kalvero::platform {
namespace {

// How long a new node may stay unreadable while udev applies its rules.
constexpr double kAccessGrace = 1.0;
constexpr double kAccessRetry = 0.05;

HidStatus statusOf(int error) {
    switch (error) {
        case ENODEV:
        case ENOENT:
        case ENXIO:
        case EIO:
            return HidStatus::NoDevice;
        // flock with LOCK_NB fails this way when another open holds a conflicting lock.
        case EWOULDBLOCK:
            return HidStatus::ExclusiveAccess;
        case ETIMEDOUT:
            return HidStatus::Timeout;
        default:
            return HidStatus::Error;
    }
}

}  // namespace

// The read buffer has room for one byte more than the largest report and never less than 4096: a
// maximum of 64 gives 4096, one of 5000 gives 5001.
HidrawDeviceIo::HidrawDeviceIo(std::string devNode, bool numberedReports,
                               std::size_t maxInputReportSize)
    : devNode_(std::move(devNode)),
      numberedReports_(numberedReports),
      readSize_(std::max<std::size_t>(maxInputReportSize + 1, 4096)) {}

HidrawDeviceIo::~HidrawDeviceIo() {
    close();
}

HidStatus HidrawDeviceIo::open(bool seize, ReportSink sink) {
    const double giveUp = Clock::now() + kAccessGrace;
    int fd = ::open(devNode_.c_str(), O_RDWR | O_CLOEXEC);
    // Only a refused access is retried; a missing node fails at once.
    while (fd < 0 && (errno == EACCES || errno == EPERM) && Clock::now() < giveUp) {
        Clock::sleep(kAccessRetry);
        fd = ::open(devNode_.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0) {
        return statusOf(errno);
    }
    if (::flock(fd, (seize ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        // Saved first, since ::close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return statusOf(error);
    }
    stop_ = std::make_unique<StopPipe>();
    if (!stop_->valid()) {
        ::close(fd);
        return HidStatus::Error;
    }
    // The thread uses fd_ and stop_, so both are set before it starts.
    fd_ = fd;
    reader_ = std::thread([this, sink = std::move(sink)] { read(sink); });
    return HidStatus::Success;
}

void HidrawDeviceIo::close() {
    if (fd_ < 0) {
        return;
    }
    // The order matters: the stop ends the reader's wait, the join makes sure it is done with
    // stop_ and fd_, and only then are they released.
    stop_->stop();
    reader_.join();
    stop_.reset();
    ::close(fd_);  // also releases the flock
    fd_ = -1;
}

HidStatus HidrawDeviceIo::write(std::span<const std::uint8_t> report) {
    ssize_t n;
    do {
        n = ::write(fd_, report.data(), report.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return statusOf(errno);
    }
    return static_cast<std::size_t>(n) == report.size() ? HidStatus::Success : HidStatus::Error;
}

HidStatus HidrawDeviceIo::getInputReport(std::uint8_t reportID, std::span<std::uint8_t> buffer,
                                         std::size_t& length) {
    length = 0;
    if (buffer.empty()) {
        return HidStatus::BadArgument;
    }
    // HIDIOCGINPUT takes the wanted report ID from the first byte and overwrites the buffer with
    // the answer.
    buffer[0] = reportID;
    const int n = ::ioctl(fd_, HIDIOCGINPUT(buffer.size()), buffer.data());
    if (n < 0) {
        return statusOf(errno);
    }
    length = static_cast<std::size_t>(n);
    return HidStatus::Success;
}

void HidrawDeviceIo::read(ReportSink sink) {
    std::vector<std::uint8_t> buffer(readSize_);
    while (stop_->waitReadable(fd_)) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Unplugged (ENODEV, EIO) or the node failed: one report says so and
            // ends the wait of whoever expects an answer.
            sink(HidInputReport{n < 0 ? statusOf(errno) : HidStatus::NoDevice, 0, {}});
            return;
        }
        HidInputReport report;
        report.bytes.assign(buffer.begin(), buffer.begin() + n);
        // n is above zero here, so the first byte exists. A numbered report starting with 0x12
        // gets reportID 0x12 and keeps that byte in bytes.
        report.reportID = numberedReports_ ? report.bytes[0] : 0;
        sink(std::move(report));
    }
}

}  // namespace kalvero::platform
