#include "CommonSource/Device/OwedAnswers.h"

namespace kalvero {
namespace {

constexpr std::size_t kFrameSize = 65;
constexpr std::size_t kCommandAt = 3;  // in a frame and in a report after its ID byte
constexpr std::uint8_t kFrameSignature = 0xAA;
constexpr std::uint8_t kAnswerSignature = 0x55;

// Over Bluetooth the keyboard's key and consumer input share the interface.
bool isKeyInput(const platform::HidInputReport& report) {
    return report.reportID >= 1 && report.reportID <= 5;
}

bool isInStepAnswer(const platform::HidInputReport& report) {
    // A numbered report begins with its ID; the answer follows.
    const std::size_t at = report.reportID != 0 ? 1 : 0;
    const std::vector<std::uint8_t>& b = report.bytes;
    return b.size() > at + 2 && b[at] == kAnswerSignature && b[at + 1] == kAnswerSignature &&
           b[at + 2] == OwedAnswers::kInStepCommand;
}

}  // namespace

OwedAnswers::Data OwedAnswers::inStepFrame(std::uint8_t reportID) {
    Data frame(kFrameSize, 0);
    frame[0] = reportID;
    frame[1] = frame[2] = kFrameSignature;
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
