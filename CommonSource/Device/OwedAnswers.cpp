#include "CommonSource/Device/OwedAnswers.h"

#include "CommonSource/Device/FrameLayout.h"

namespace kalvero {
namespace {

// The command that brings the link back in step.
constexpr std::uint8_t kInStepCommand = FrameLayout::kGetDeviceInfo;
constexpr auto kCommandAt = static_cast<std::size_t>(FrameLayout::kCommand);

// Over Bluetooth the keyboard's key and consumer input share the interface.
bool isKeyInput(const platform::HidInputReport& report) {
    return report.reportID >= 1 && report.reportID <= 5;
}

bool isInStepAnswer(const platform::HidInputReport& report) {
    // An answer is laid out as a frame without the frame's report ID byte; a
    // numbered report begins with its ID all the same.
    const std::size_t idBytes = report.reportID != 0 ? 1 : 0;
    const auto at = [idBytes](int frameOffset) {
        return idBytes + static_cast<std::size_t>(frameOffset - FrameLayout::kReportID - 1);
    };
    const std::vector<std::uint8_t>& b = report.bytes;
    return b.size() > at(FrameLayout::kCommand) &&
           b[at(FrameLayout::kSignatureLow)] == FrameLayout::kReplySignature &&
           b[at(FrameLayout::kSignatureHigh)] == FrameLayout::kReplySignature &&
           b[at(FrameLayout::kCommand)] == kInStepCommand;
}

}  // namespace

OwedAnswers::Data OwedAnswers::inStepFrame(std::uint8_t reportID) {
    Data frame(FrameLayout::kFrameSize, 0);
    frame[FrameLayout::kReportID] = reportID;
    frame[FrameLayout::kSignatureLow] = FrameLayout::kSendSignature;
    frame[FrameLayout::kSignatureHigh] = FrameLayout::kSendSignature;
    frame[kCommandAt] = kInStepCommand;
    return frame;
}

void OwedAnswers::sent(const Data& frame, std::size_t answers) {
    if (owed_ == 0) {
        frame_ = frame;
    } else if (frame_ != frame) {
        frame_.clear();
    }
    owed_ += answers;
    lastSentInStep_ = frame.size() > kCommandAt && frame[kCommandAt] == kInStepCommand;
    if (lastSentInStep_) {
        owedInStep_ += answers;
    }
}

OwedAnswers::Arrival OwedAnswers::arrived(const platform::HidInputReport& report) {
    if (report.status != platform::HidStatus::Success || isKeyInput(report)) {
        return Arrival::NotAnAnswer;
    }
    if (isInStepAnswer(report)) {
        if (owedInStep_ > 0) {
            --owedInStep_;
            --owed_;
            // The answer to the last frame sent: every answer before it has
            // come, or never will.
            if (owedInStep_ == 0 && lastSentInStep_) {
                owed_ = 0;
            }
            paid();
        }
        return Arrival::InStepAnswer;
    }
    if (owed_ > owedInStep_) {
        --owed_;
        paid();
        return Arrival::Answer;
    }
    if (owedInStep_ > 0) {
        // In order, only an in-step answer can come now: this is one with a
        // wrong code, or an answer the link did not know it was owed. Only
        // an in-step answer proper can tell which.
        --owedInStep_;
        --owed_;
        paid();
        distrusted_ = true;
        return Arrival::Stray;
    }
    return Arrival::Unowed;
}

void OwedAnswers::paid() {
    if (owed_ == 0) {
        frame_.clear();
        lastSentInStep_ = false;
        lost_ = false;
    }
}

void OwedAnswers::settle() {
    owed_ = owedInStep_ = 0;
    frame_.clear();
    lastSentInStep_ = distrusted_ = lost_ = false;
}

void OwedAnswers::forget() {
    owed_ = owedInStep_ = 0;
    frame_.clear();
    lastSentInStep_ = false;
    distrusted_ = true;
}

bool OwedAnswers::needsStep(const Data& frame) const {
    return distrusted_ || (owed_ > 0 && frame != frame_);
}

}  // namespace kalvero
