#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Device/OwedAnswers.h"
#include "CommonSource/Utility/AppError.h"
#include "CommonSource/Utility/SmartWait.h"

namespace kalvero::platform {
class HidInterface;
class HidManager;
struct HidInputReport;
}  // namespace kalvero::platform

namespace kalvero {

// The transport a device is attached by; frames over Bluetooth carry report ID 0x12.
enum class EnumDeviceTrancePort { USB, Bluetooth };

// The open device as the transport keeps it.
struct HIDDevice {
    std::shared_ptr<platform::HidInterface> device_handle;
    int blocking = 1;
    int uses_numbered_reports = 0;
    // Set by the main window when it drops an unplugged device; the transport never reads it.
    int disconnected = 0;
    std::vector<std::uint8_t> input_report_buf;
    std::int64_t max_input_report_len = 0;
    std::optional<std::string> path_to_open;
};

// The root of every device class: one HID manager and at most one open device,
// chosen by its location ID. It sends one 65-byte command frame and waits for
// the input reports that answer it; what the frame means and how replies are
// checked belongs to KalveroDevice.
//
// Replies are read from the device's report queue by the thread that sent the
// command, so a command sent from a worker thread completes whether or not the
// main thread is busy; on the main thread the wait keeps the event loop turning.
class HidDevice {
  public:
    using Data = std::vector<std::uint8_t>;
    // (status of the input report, report bytes, report length). Called on
    // the thread that waits in hidWrite(), for every report that arrives.
    using ReplyHandler =
        std::function<void(std::int32_t status, const std::uint8_t* report, std::size_t length)>;
    // Called on the waiting thread before each look at the report queue,
    // with the wait's deadline (Clock time); see setBeforeLook().
    using LookHook = std::function<void(double deadline)>;

    // The status a reply handler sees, or hidWrite() records, when the device
    // did not answer in time.
    static constexpr std::int32_t kTimeoutStatus = 3;
    // Seconds hidWrite() waits for the replies before sending the frame once
    // more, and again before giving up.
    static constexpr double kReplyWait = 1.0;
    // Seconds the link waits for the answers a device owes, with none of
    // them coming, before it gives the device up as lost (see OwedAnswers).
    static constexpr double kInStepWait = 15.0;
    // Spacing hidWait() arms between commands.
    static constexpr double kCommandSpacing = 0.06;
    static constexpr std::uint32_t kDefaultUsagePage = 0xFF01;
    // Report ID of frames over Bluetooth.
    static constexpr std::uint8_t kBluetoothReportID = 0x12;

    HidDevice();
    virtual ~HidDevice();
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    // ---- accessors
    std::optional<HIDDevice> mDevice() const;
    // The main window marks an unplugged device's record through this.
    void setMDevice(std::optional<HIDDevice> device);
    std::uint32_t productID() const { return productID_; }
    void setProductID(std::uint32_t id) { productID_ = id; }
    std::uint32_t vendorID() const { return vendorID_; }
    void setVendorID(std::uint32_t id) { vendorID_ = id; }
    std::uint32_t usagePage() const { return usagePage_; }
    ReplyHandler CompletionRoutine() const;
    void setCompletionRoutine(ReplyHandler handler);
    bool isCompletion() const { return isCompletion_; }
    void setIsCompletion(bool done) { isCompletion_ = done; }
    std::shared_ptr<DeviceLockFile> lockfile() const;
    SmartWait Wait() const;
    void setWait(const SmartWait& wait);
    // A test's seam in the reply wait, unset in the programs: a test holds
    // the waiting thread in `hook` to play one that the machine held up, and
    // has the device answer meanwhile.
    void setBeforeLook(LookHook hook);

    // ---- operations
    // Error when no device with the command interface is at the location or it
    // does not open (another program has seized it).
    virtual AppError hidOpen(std::int64_t location);
    virtual void hidClose();
    // Adopts an opened device as mDevice.
    virtual AppError NewDeviceDetection(const std::shared_ptr<platform::HidInterface>& device);
    // Sends one frame and waits until the reply handler has what it needs:
    // NoError, DeviceReadTimeout (no answer after one re-send) or DevceWrite.
    // When the device still owes answers to other frames, the link is first
    // brought back in step; the frame stays unsent when another command's
    // answer comes in the in-step answer's place (RecvBadParamStore) or the
    // device never answers (DeviceReadTimeout: lost, linkLost()).
    virtual AppError hidWrite(const std::optional<Data>& frame, ReplyHandler responseCallBack);
    // Sets the same output report again; the report's status.
    virtual std::int32_t retrySetReport(const std::optional<Data>& frame);
    // Reads one input report synchronously into buffer[1...], report ID in buffer[0].
    virtual AppError hidRead(Data& buffer);
    virtual bool hidIsOpened() const;
    // The transport of `device`, or of the open device when none is given.
    virtual EnumDeviceTrancePort hidGetDeviceTranceport(
        const std::shared_ptr<platform::HidInterface>& device = nullptr) const;
    // The next command is sent no earlier than 0.06 s from now.
    virtual void hidWait();

    // True once the link has been given up on: the device did not answer
    // what it owed. Each command then asks again (the in-step command) and
    // waits no longer than for an answer; without one it fails unsent.
    bool linkLost() const;

  protected:
    // The transaction body sends frames and keeps the link in step through
    // the members below.
    friend class CommandTransaction;

    // The open platform device, or none.
    std::shared_ptr<platform::HidInterface> openDevice() const;
    // hidWrite() for a frame that `answers` input reports answer (the
    // transactions' way in; hidWrite() alone expects one).
    AppError writeFrame(const std::optional<Data>& frame, ReplyHandler responseCallBack,
                        std::size_t answers);
    // Stores the reply handler and brings the link in step for `frame`:
    // NoError when it may go out.
    AppError readyToSend(const std::optional<Data>& frame, ReplyHandler responseCallBack);
    // Drops replies that arrived after their command ended (a late answer, the
    // answer to a re-sent frame), counting the ones the device owed.
    void discardStaleReplies();
    // Sends one frame as the open device's transport carries it; the report's status.
    std::int32_t sendReport(const Data& frame);
    // Hands the reports arriving within `seconds` to the handler until
    // isCompletion; once they are up, only the reports queued by then.
    void collectReplies(const std::shared_ptr<platform::HidInterface>& device, double seconds);
    // A reply did not fit its command: the link is out of step until the
    // in-step command's answer shows otherwise.
    void markOutOfStep();
    // The longest the device takes to answer a frame it answers at all.
    virtual double answerBound() const { return 2 * kReplyWait; }

  private:
    // sendReport() for a frame that `answers` input reports answer.
    std::int32_t sendReport(const Data& frame, std::size_t answers);
    // Counts a report that arrived (or was dropped) against the owed answers.
    OwedAnswers::Arrival noteReport(const platform::HidInputReport& report);
    // Before a frame goes out: when answers to other frames are owed, sends
    // the in-step command (unless one is under way) and drops every report
    // until its answer. NoError in step; RecvBadParamStore when another
    // command's answer came in its place and no in-step answer followed
    // (the link stays in doubt); DeviceReadTimeout when no answer came (the
    // link is lost).
    AppError bringInStep(const std::shared_ptr<platform::HidInterface>& device, const Data& frame);
    // Drops reports until the in-step answer has come, as bringInStep()
    // tells; lost after `silence` seconds without an answer.
    AppError awaitInStepAnswer(const std::shared_ptr<platform::HidInterface>& device,
                               double silence);

    std::unique_ptr<platform::HidManager> hidManager_;
    // mDevice_, CompletionRoutine_, beforeLook_, lockfile_, Wait_, owed_
    mutable std::mutex mutex_;
    std::optional<HIDDevice> mDevice_;
    std::atomic<std::uint32_t> productID_{0};
    std::atomic<std::uint32_t> vendorID_{0};
    const std::uint32_t usagePage_ = kDefaultUsagePage;
    std::mutex sendMutex_;  // one output report at a time
    SmartWait Wait_;
    ReplyHandler CompletionRoutine_;
    LookHook beforeLook_;
    std::atomic<bool> isCompletion_{false};
    std::shared_ptr<DeviceLockFile> lockfile_;
    OwedAnswers owed_;
    std::atomic<std::size_t> answersPerFrame_{1};
};

}  // namespace kalvero
