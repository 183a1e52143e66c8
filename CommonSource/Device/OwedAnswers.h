#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/hid/HidTypes.h"

namespace kalvero {

// The answers a device still owes the link: input reports for frames already
// sent that have not come yet. A device answers every frame it takes, a
// re-sent one too, in the order it took them, and an answer names its command
// but not the frame (a ROM page's answer does not say which page). So while
// answers are owed, the next report may belong to an earlier frame: the link
// is out of step, and a frame that those answers could pass for must not go
// out before the link is back in step.
//
// The link is brought back in step with the device-information command: it
// changes nothing on the device, every device answers it in every state (its
// firmware updater included), and no other command's answer carries its
// command code. Its answer comes after every answer owed before it, so once it
// is here nothing is owed any more.
//
// The caller guards an instance with its own lock.
class OwedAnswers {
  public:
    using Data = std::vector<std::uint8_t>;

    // What a report that arrived was to the link.
    enum class Arrival {
        NotAnAnswer,   // a failure status, or key input sharing the interface
        Answer,        // an answer owed to a frame other than the in-step command
        InStepAnswer,  // an answer to the in-step command (owed or not)
        Stray,         // another command's answer where only in-step answers were
                       // owed: the link is in doubt until an in-step answer proper
        Unowed,        // an answer nothing was owed for
    };

    // The in-step command's frame (65 bytes) with the transport's report ID.
    static Data inStepFrame(std::uint8_t reportID);

    // A frame went out; `answers` input reports answer it.
    void sent(const Data& frame, std::size_t answers);
    // A report arrived, whether a command took it or it was dropped.
    Arrival arrived(const platform::HidInputReport& report);
    // A reply did not fit the command that took it: it may have been owed to
    // an earlier frame, so the link is out of step until proved otherwise.
    void distrust() { distrusted_ = true; }
    // The in-step answer has come: nothing is owed, nothing is in doubt.
    void settle();
    // Gives up on the owed answers: the device did not answer in time.
    void giveUp() { lost_ = true; }
    // After giving up: counts nothing as owed any more. Only the answer to an
    // in-step command sent from now on brings the link back in step; an
    // earlier answer that still comes is dropped on the way, or fails the
    // checks of the command that meets it.
    void forget();

    // Whether `frame` must wait for the link to come back in step. Answers
    // owed to the same frame (a retry of it) are as good as its own.
    bool needsStep(const Data& frame) const;
    // Whether every owed answer has come (or the in-step answer said so).
    bool allAnswered() const { return owed_ == 0; }
    // Whether the last frame sent is the in-step command, still unanswered:
    // its answer will bring the link in step, no second one is needed.
    bool stepUnderWay() const { return lastSentInStep_ && owedInStep_ > 0; }
    // Whether the link was given up on and nothing has come since to settle it.
    bool lost() const { return lost_; }

  private:
    void paid();

    std::size_t owed_ = 0;
    std::size_t owedInStep_ = 0;  // of them, answers to the in-step command
    Data frame_;                  // the one frame every owed answer is for; empty when several
    bool lastSentInStep_ = false;
    bool distrusted_ = false;
    bool lost_ = false;
};

}  // namespace kalvero
