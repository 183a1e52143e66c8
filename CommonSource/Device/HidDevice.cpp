/*
 * Opens one HID device at a location, sends it command frames and takes the answering input
 * reports on the sending thread. hidWrite() is the main path: readyToSend() stores the reply
 * handler, drains the queue and settles answers owed to earlier frames, sendReport() puts the
 * frame out, and collectReplies() feeds the handler until isCompletion_ is set. The caller must
 * clear that flag before hidWrite(), otherwise the wait ends before it begins. mutex_ guards the
 * device record, the hooks and owed_, and is released before a blocking wait or a close.
 */
#include "CommonSource/Device/HidDevice.h"

#include <algorithm>
#include <span>

#include "CommonSource/Utility/Logger.h"
#include "platform/core/Clock.h"
#include "platform/hid/HidManager.h"

namespace kalvero {
namespace {

using platform::HidStatus;

constexpr std::uint32_t kCommandUsage = 1;
constexpr std::uint32_t kVendorUsagePages[] = {0xFF00, 0xFF01};
// Counts the data after the ID byte over USB; over Bluetooth the ID itself is one of the 64 bytes.
constexpr std::size_t kOutputReportSize = 64;

constexpr std::int32_t statusCode(HidStatus status) {
    return static_cast<std::int32_t>(status);
}

// The match is exact and case-sensitive; hidGetDeviceTranceport() treats every other text as USB.
bool isBluetoothTransport(const std::string& transport) {
    return transport == "Bluetooth" || transport == "BluetoothLowEnergy" ||
           transport == "Bluetooth Low Energy";
}

}  // namespace

HidDevice::HidDevice() : hidManager_(std::make_unique<platform::HidManager>()) {}

HidDevice::~HidDevice() {
    // Virtual dispatch stops at this class during destruction, so an override of hidClose() in a
    // derived class does not run here.
    hidClose();
}

std::optional<HIDDevice> HidDevice::mDevice() const {
    std::lock_guard lock(mutex_);
    return mDevice_;
}

// Replaces the record only: it neither closes the previous handle nor resets owed_, as
// NewDeviceDetection() does.
void HidDevice::setMDevice(std::optional<HIDDevice> device) {
    std::lock_guard lock(mutex_);
    mDevice_ = std::move(device);
}

HidDevice::ReplyHandler HidDevice::CompletionRoutine() const {
    std::lock_guard lock(mutex_);
    return CompletionRoutine_;
}

void HidDevice::setCompletionRoutine(ReplyHandler handler) {
    std::lock_guard lock(mutex_);
    CompletionRoutine_ = std::move(handler);
}

std::shared_ptr<DeviceLockFile> HidDevice::lockfile() const {
    std::lock_guard lock(mutex_);
    return lockfile_;
}

SmartWait HidDevice::Wait() const {
    std::lock_guard lock(mutex_);
    return Wait_;
}

void HidDevice::setWait(const SmartWait& wait) {
    std::lock_guard lock(mutex_);
    Wait_ = wait;
}

void HidDevice::setBeforeLook(LookHook hook) {
    std::lock_guard lock(mutex_);
    beforeLook_ = std::move(hook);
}

// The returned pointer shares ownership, so a caller can go on using the interface without mutex_
// even if another thread closes the device meanwhile.
std::shared_ptr<platform::HidInterface> HidDevice::openDevice() const {
    std::lock_guard lock(mutex_);
    return mDevice_ ? mDevice_->device_handle : nullptr;
}

AppError HidDevice::hidOpen(std::int64_t location) {
    std::vector<platform::HidMatching> matching;
    for (const std::uint32_t page : kVendorUsagePages) {
        platform::HidMatching dictionary;
        dictionary.locationID = location;
        dictionary.usagePage = page;
        dictionary.usage = kCommandUsage;
        matching.push_back(dictionary);
    }
    hidManager_->setDeviceMatching(std::move(matching));
    const auto devices = hidManager_->copyDevices();
    if (devices.empty()) {
        return AppError::Error;
    }
    // Another interface of the same device at this location is not ours.
    const std::shared_ptr<platform::HidInterface>& device = devices.front();
    // Over Bluetooth the keyboard's own input reports come through this interface too, so it is
    // opened shared; over USB it is seized, and another program's open then fails.
    const auto option = hidGetDeviceTranceport(device) == EnumDeviceTrancePort::Bluetooth
                            ? platform::HidOpenOption::None
                            : platform::HidOpenOption::Seize;
    if (device->open(option) != HidStatus::Success) {
        return AppError::Error;
    }
    {
        // Created only once the open has succeeded, so a failed open leaves the previous lock file
        // in place. hidClose() does not clear it either.
        std::lock_guard lock(mutex_);
        lockfile_ = std::make_shared<DeviceLockFile>(location);
    }
    return NewDeviceDetection(device);
}

AppError HidDevice::NewDeviceDetection(const std::shared_ptr<platform::HidInterface>& device) {
    HIDDevice record;
    record.device_handle = device;
    record.max_input_report_len = device->maxInputReportSize();
    // A negative length would turn into a huge size in the cast; it is raised to 0 and gives an
    // empty buffer.
    record.input_report_buf.resize(
        static_cast<std::size_t>(std::max<std::int64_t>(record.max_input_report_len, 0)));
    std::optional<HIDDevice> previous;
    {
        // The record and the owed answers change under one lock, so no thread sees the new device
        // together with the old one's debts. The old handle is closed after the lock is released.
        std::lock_guard lock(mutex_);
        previous = std::exchange(mDevice_, std::move(record));
        owed_ = OwedAnswers();
    }
    if (previous && previous->device_handle) {
        previous->device_handle->close();
    }
    return AppError::NoError;
}

void HidDevice::hidClose() {
    hidManager_->close();
    std::optional<HIDDevice> closing;
    {
        std::lock_guard lock(mutex_);
        // Taking the record out under the lock means that of two threads closing at once only one
        // gets the handle to close.
        closing = std::exchange(mDevice_, std::nullopt);
        owed_ = OwedAnswers();
    }
    if (closing && closing->device_handle) {
        closing->device_handle->close();
    }
    // Lets the first command after a reopen wait for its replies.
    isCompletion_ = false;
}

bool HidDevice::hidIsOpened() const {
    return openDevice() != nullptr;
}

EnumDeviceTrancePort HidDevice::hidGetDeviceTranceport(
    const std::shared_ptr<platform::HidInterface>& device) const {
    // With no argument and no open device, the answer is USB.
    const std::shared_ptr<platform::HidInterface> subject = device ? device : openDevice();
    if (subject && isBluetoothTransport(subject->transport())) {
        return EnumDeviceTrancePort::Bluetooth;
    }
    return EnumDeviceTrancePort::USB;
}

void HidDevice::hidWait() {
    if (!hidIsOpened()) {
        return;
    }
    std::lock_guard lock(mutex_);
    Wait_.Set(kCommandSpacing);
}

bool HidDevice::linkLost() const {
    std::lock_guard lock(mutex_);
    return owed_.lost();
}

void HidDevice::markOutOfStep() {
    std::lock_guard lock(mutex_);
    owed_.distrust();
}

void HidDevice::discardStaleReplies() {
    // Only what has arrived: a report still on its way is counted when it comes.
    if (const auto device = openDevice()) {
        while (const std::optional<platform::HidInputReport> report = device->takeInputReport()) {
            noteReport(*report);
        }
    }
}

// Takes mutex_ itself, so it must not be called with that lock held; awaitInStepAnswer() holds it
// and calls owed_ directly.
OwedAnswers::Arrival HidDevice::noteReport(const platform::HidInputReport& report) {
    std::lock_guard lock(mutex_);
    return owed_.arrived(report);
}

AppError HidDevice::readyToSend(const std::optional<Data>& frame, ReplyHandler responseCallBack) {
    setCompletionRoutine(std::move(responseCallBack));
    const std::shared_ptr<platform::HidInterface> device = openDevice();
    if (!device || !frame) {
        return AppError::NoError;  // nothing goes out; the caller reports why
    }
    // Draining comes first so that answers already queued are counted before bringInStep() asks
    // whether any are still owed. The reports dropped here do not reach the handler.
    discardStaleReplies();
    return bringInStep(device, *frame);
}

AppError HidDevice::bringInStep(const std::shared_ptr<platform::HidInterface>& device,
                                const Data& frame) {
    bool underWay = false;
    bool lost = false;
    {
        std::lock_guard lock(mutex_);
        if (!owed_.needsStep(frame)) {
            return AppError::NoError;
        }
        // Given up on before: what it owed may never come (frames it took
        // and dropped), so only a fresh in-step answer tells; the command
        // waits no longer for it than for an answer of its own.
        lost = owed_.lost();
        if (lost) {
            owed_.forget();
        }
        underWay = owed_.stepUnderWay();
    }
    if (!underWay) {
        // The device-information command's report ID, as every device takes it.
        const std::uint8_t reportID =
            hidGetDeviceTranceport(device) == EnumDeviceTrancePort::Bluetooth ? kBluetoothReportID
                                                                              : 0x00;
        // The count 1 is given explicitly, because answersPerFrame_ may already hold the number
        // for the caller's frame, which goes out only after this step.
        if (sendReport(OwedAnswers::inStepFrame(reportID), 1) != statusCode(HidStatus::Success)) {
            KALVERO_LOG_INFO("ERROR : Device write");
            return AppError::DevceWrite;
        }
    }
    // With the default answerBound(), a link given up on before gets 2 s of silence, and one newly
    // in doubt gets 15 s.
    return awaitInStepAnswer(device, lost ? answerBound() : kInStepWait);
}

AppError HidDevice::awaitInStepAnswer(const std::shared_ptr<platform::HidInterface>& device,
                                      double silence) {
    // Silence is measured from the last report that counted, so a device still working off several
    // owed answers is not given up on, however long they take together.
    double heard = platform::Clock::now();
    // Another command's answer came where the in-step answer was due: an
    // answer the link did not know of (the in-step answer then follows) or
    // the device's own with a wrong echo (then nothing more comes).
    bool stray = false;
    while (true) {
        // Once a stray has come, the allowed silence becomes answerBound(), counted from the
        // stray's arrival.
        const double left = heard + (stray ? answerBound() : silence) - platform::Clock::now();
        const std::optional<platform::HidInputReport> report =
            left > 0 ? device->waitInputReport(left) : std::nullopt;
        if (!report && stray) {
            return AppError::RecvBadParamStore;  // as a reply with a wrong echo: still in doubt
        }
        // Locked only after the wait, so other threads can use the accessors while this one
        // blocks.
        std::lock_guard lock(mutex_);
        if (!report || report->status == HidStatus::NoDevice) {
            owed_.giveUp();
            KALVERO_LOG_INFO("ERROR : Device lost - no answer to bring the link back in step");
            return AppError::DeviceReadTimeout;
        }
        switch (owed_.arrived(*report)) {
            case OwedAnswers::Arrival::InStepAnswer:
                // Only the in-step command's own answer, with nothing before
                // it still owed, brings the link back in step.
                if (owed_.allAnswered()) {
                    owed_.settle();
                    return AppError::NoError;
                }
                break;
            case OwedAnswers::Arrival::Stray:
                stray = true;
                break;
            case OwedAnswers::Arrival::NotAnAnswer:
                // Skips the update of `heard`, so reports that are no answers cannot prolong the
                // wait. With 15 s of silence allowed, a key report at second 9 leaves the limit at
                // 15, while an owed answer at second 9 moves it to 24.
                continue;
            case OwedAnswers::Arrival::Answer:
            case OwedAnswers::Arrival::Unowed:
                break;
        }
        heard = platform::Clock::now();
    }
}

std::int32_t HidDevice::sendReport(const Data& frame) {
    return sendReport(frame, answersPerFrame_);
}

std::int32_t HidDevice::sendReport(const Data& frame, std::size_t answers) {
    const std::shared_ptr<platform::HidInterface> device = openDevice();
    // An empty frame has no report ID to read, so it is refused with the same status as a closed
    // device.
    if (!device || frame.empty()) {
        return statusCode(HidStatus::NotOpen);
    }
    // The report ID is frame byte 0 on both transports. Over USB the report
    // data are frame bytes 1 to 64; over Bluetooth frame bytes 0 to 63, the
    // report beginning with its ID (frame byte 64 does not go out).
    const std::uint8_t reportID = frame[0];
    const bool bluetooth = hidGetDeviceTranceport(device) == EnumDeviceTrancePort::Bluetooth;
    // Makes 65 bytes over USB and 64 over Bluetooth, zero-filled, so a short frame is padded. A
    // 65-byte frame over Bluetooth is cut to its first 64 bytes by the copy below.
    Data wire(kOutputReportSize + (bluetooth ? 0 : 1), 0);
    std::copy_n(frame.begin(), std::min(frame.size(), wire.size()), wire.begin());
    // The platform takes an unnumbered report without its ID byte and a
    // numbered one with it.
    const std::span<const std::uint8_t> report =
        reportID == 0 ? std::span<const std::uint8_t>(wire).subspan(1) : std::span(wire);
    // Held until the frame is entered in owed_, so frames are counted in the order they went out.
    // Code that needs both locks must take sendMutex_ before mutex_.
    std::lock_guard lock(sendMutex_);
    const std::int32_t status = statusCode(device->setOutputReport(reportID, report));
    // Only a report the platform accepted adds to the owed answers.
    if (status == statusCode(HidStatus::Success)) {
        std::lock_guard owedLock(mutex_);
        owed_.sent(frame, answers);
    }
    return status;
}

std::int32_t HidDevice::retrySetReport(const std::optional<Data>& frame) {
    return frame ? sendReport(*frame) : statusCode(HidStatus::Error);
}

void HidDevice::collectReplies(const std::shared_ptr<platform::HidInterface>& device,
                               double seconds) {
    const double end = platform::Clock::now() + seconds;
    ReplyHandler handler;
    LookHook beforeLook;
    {
        // The handler and the hook are copied so that they run without mutex_ and may call
        // accessors that take it. A handler set during the wait takes effect at the next
        // collectReplies().
        std::lock_guard lock(mutex_);
        handler = CompletionRoutine_;
        beforeLook = beforeLook_;
    }
    // Once the time is up, the reports that have arrived by then are still
    // taken: a thread held up on a busy machine comes late to look, but the
    // device answered in time. Only those, though: a device that keeps
    // sending input reports (keys held down) would keep the wait going.
    std::optional<std::size_t> lateReports;
    while (!isCompletion_) {
        if (beforeLook) {
            beforeLook(end);
        }
        const double left = end - platform::Clock::now();
        if (left <= 0.0) {
            // The queue length is read once, at the first look after the deadline. If 3 reports
            // are queued then, at most 3 more are taken, even when others arrive meanwhile.
            if (!lateReports) {
                lateReports = device->queuedInputReports();
            }
            if (*lateReports == 0) {
                return;
            }
            --*lateReports;
        }
        const std::optional<platform::HidInputReport> report = device->waitInputReport(left);
        if (!report) {
            return;
        }
        noteReport(*report);
        if (handler) {
            // The bytes belong to the local report and are gone after this pass; a handler that
            // needs them later must copy them.
            handler(statusCode(report->status), report->bytes.data(), report->bytes.size());
        }
    }
}

AppError HidDevice::writeFrame(const std::optional<Data>& frame, ReplyHandler responseCallBack,
                               std::size_t answers) {
    answersPerFrame_ = answers;
    const AppError result = hidWrite(frame, std::move(responseCallBack));
    // Back to one, so that a direct hidWrite() expects a single answer. The count stays set
    // through hidWrite() so that a re-sent frame is counted with the same number.
    answersPerFrame_ = 1;
    return result;
}

AppError HidDevice::hidWrite(const std::optional<Data>& frame, ReplyHandler responseCallBack) {
    if (const AppError ready = readyToSend(frame, std::move(responseCallBack));
        ready != AppError::NoError) {
        return ready;
    }
    const std::shared_ptr<platform::HidInterface> device = openDevice();
    std::int32_t status = frame ? sendReport(*frame) : statusCode(HidStatus::Error);
    if (status == statusCode(HidStatus::Success) && device) {
        double start = platform::Clock::now();
        bool resent = false;
        while (!isCompletion_) {
            // collectReplies() may return before its time is up, so each pass gets only what
            // remains: after 0.4 s of the 1.0 s, the next call gets 0.6 s.
            collectReplies(device, kReplyWait - (platform::Clock::now() - start));
            if (isCompletion_ || platform::Clock::now() - start < kReplyWait) {
                continue;
            }
            KALVERO_LOG_INFO("keyboard not response! retry send report");
            // The frame is repeated at most once, and the clock then starts anew, so silence ends
            // the wait after about 2 s. A re-send that fails ends it at once, also as a timeout.
            if (!resent && retrySetReport(frame) == statusCode(HidStatus::Success)) {
                resent = true;
                start = platform::Clock::now();
                continue;
            }
            status = kTimeoutStatus;
            isCompletion_ = true;
        }
    }
    // Success means that the frame went out and the flag was set; whether the replies were good is
    // for the handler's owner to judge.
    if (status == statusCode(HidStatus::Success)) {
        return AppError::NoError;
    }
    if (status == kTimeoutStatus) {
        KALVERO_LOG_INFO("ERROR : Device read timeout");
        return AppError::DeviceReadTimeout;
    }
    KALVERO_LOG_INFO("ERROR : Device write");
    return AppError::DevceWrite;
}

// The buffer's size sets the expected length: a report of any other length gives DevceRead. What
// is read here is not counted in owed_.
AppError HidDevice::hidRead(Data& buffer) {
    const std::shared_ptr<platform::HidInterface> device = openDevice();
    if (!device || buffer.empty()) {
        return AppError::DevceWrite;
    }
    std::size_t received = 0;
    const HidStatus status =
        device->getInputReport(buffer[0], std::span(buffer).subspan(1), received);
    if (status != HidStatus::Success) {
        return AppError::DevceWrite;
    }
    return received == buffer.size() ? AppError::NoError : AppError::DevceRead;
}

}  // namespace kalvero
