#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kalvero::devsim {

// A misbehaviour a simulated device shows for its next `count` command frames.
enum class FaultKind {
    NoReply,         // the frame is taken but never answered
    LateReply,       // the answer comes `delay` seconds late
    HeldReply,       // the answer waits for the next frame the device takes
    DuplicateReply,  // the answer comes twice
    WrongEcho,       // the answer echoes another command
    WrongStatus,     // the answer carries status `value`
    WrongLength,     // the answer's length byte is one too many
    ErrorReport,     // an input report with an error status instead of the answer
    TimeoutReport,   // an input report with a time-out status instead of the answer
    KeyInput,        // key and consumer input reports (IDs 1 to 5) before the answer
    WriteError,      // the output report fails
    Unplug,          // the device goes away instead of answering
    Replug,          // the device goes away and comes back at its location after `delay`
};

struct Fault {
    // The usual four are given in order; the command filter, when wanted, is
    // set afterwards.
    Fault(FaultKind kind = FaultKind::NoReply, int count = 1, double delay = 1.5, int value = 1)
        : kind(kind), count(count), delay(delay), value(value) {}

    FaultKind kind;
    int count;
    double delay;  // seconds (scaled time)
    int value;
    // When set, the fault waits for frames of this command (newer devices'
    // command byte) and lets every other frame through, so that one step of
    // a longer exchange can be made to fail.
    std::optional<std::uint8_t> command;

    // "<kind> [count=<n>] [delay=<seconds>] [value=<n>] [command=<n>]", kind as in
    // devsim/README.md ("no-reply", "late-reply" …).
    static std::optional<Fault> parse(std::span<const std::string_view> words, std::string& error);
    static const char* name(FaultKind kind);
};

}  // namespace kalvero::devsim
