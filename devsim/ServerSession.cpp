/*
 * Turns a client's text line into a call on the server or a device and an answer line.
 * handleLine() checks the spacing and picks a handler by verb. A handler either replies and
 * returns true, or returns false without having replied, which leads to an ERR line and a false
 * result for the caller. Outgoing lines, replies and posted ones alike, go through outbox_ under
 * outMutex_, and one thread at a time passes them to the sink, which keeps their order.
 */
#include "devsim/ServerSession.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "devsim/DeviceServer.h"
#include "platform/core/LogSink.h"
#include "platform/hid/SimProtocol.h"

namespace kalvero::devsim {

using platform::HidStatus;
using platform::SimProtocol;

namespace {

// Words after the verb as numbers; nothing when one is not a number.
std::optional<std::vector<std::int64_t>> numbers(std::span<const std::string_view> words) {
    // No words give an empty list, not nullopt, so callers can tell a left-out argument from a bad
    // one.
    std::vector<std::int64_t> values;
    for (const std::string_view word : words) {
        const auto value = SimProtocol::parseNumber(word);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

std::vector<std::string_view> words(std::string_view text) {
    return SimProtocol::split(text, 64);
}

// Whether the words of `line` are separated by one space each: none at
// either end, never two in a row, no other white space (tab to carriage
// return). One pass: every request goes through here.
bool singleSpaced(std::string_view line) {
    char previous = ' ';  // a space at the start counts as two in a row
    for (const char c : line) {
        if ((c == ' ' && previous == ' ') || (c >= '\t' && c <= '\r')) {
            return false;
        }
        previous = c;
    }
    // A trailing space leaves `previous` a space, so "GET 5 " fails. The empty line needs its own
    // test because `previous` starts as a space.
    return line.empty() || previous != ' ';
}

}  // namespace

ServerSession::ServerSession(DeviceServer& server, Sink sink, std::string peer)
    : server_(server), peer_(std::move(peer)), sink_(std::move(sink)) {}

void ServerSession::post(std::string line) {
    enqueue(std::move(line));
    flush();
}

// Only queues and never calls the sink, so nothing is sent until a flush(). After close() the line
// is silently dropped.
void ServerSession::enqueue(std::string line) {
    std::lock_guard lock(outMutex_);
    if (!closed_) {
        outbox_.push_back(std::move(line));
    }
}

void ServerSession::flush() {
    {
        std::lock_guard lock(outMutex_);
        if (flushing_) {
            return;  // the thread that is flushing sends what was queued after it
        }
        flushing_ = true;
        // Remembered so that close(), when called from inside the sink on this thread, does not
        // wait for itself.
        flusher_ = std::this_thread::get_id();
    }
    while (true) {
        std::string next;
        {
            // The empty test and the reset of flushing_ share one lock. A line queued before it is
            // sent by this loop, and one queued after it finds flushing_ false and is sent by its
            // own flush(), so none is left behind.
            std::lock_guard lock(outMutex_);
            if (outbox_.empty() || closed_) {
                flushing_ = false;
                flusher_ = std::thread::id();
                flushed_.notify_all();
                return;
            }
            next = std::move(outbox_.front());
            outbox_.pop_front();
        }
        // Called without the lock, so other threads can queue lines while a slow send is under
        // way.
        sink_(next);
    }
}

void ServerSession::close() {
    {
        std::unique_lock lock(outMutex_);
        // A line another thread is sending (the ERR that ends a connection
        // among them) goes out first; this thread's own flush is finished.
        flushed_.wait(lock,
                      [this] { return !flushing_ || flusher_ == std::this_thread::get_id(); });
        if (closed_) {
            return;
        }
        // Unsent lines are dropped. If this thread is inside its own flush(), that loop sees
        // closed_ when the sink returns and stops. A second close() returns above, so disconnect()
        // runs once.
        closed_ = true;
        outbox_.clear();
    }
    server_.disconnect(*this);
}

// Success without text is a bare "OK". A failure carries the status number, then the given text
// or, if that is empty, the standard text for the status.
void ServerSession::reply(HidStatus status, std::string_view text) {
    if (status == HidStatus::Success) {
        post(text.empty() ? std::string("OK") : "OK " + std::string(text));
    } else {
        post("ERR " + std::to_string(static_cast<int>(status)) + " " +
             (text.empty() ? std::string(platform::toText(status)) : std::string(text)));
    }
}

// The result is always false, which lets handleLine() write "handler || malformed(...)".
bool ServerSession::malformed(std::string_view line, std::string_view reason) {
    refuse(reason, line);
    return false;
}

// The log gets the reason and up to 120 characters of the line, while the client is told the
// reason only. The connection is not closed here; that is left to the caller.
void ServerSession::refuse(std::string_view reason, std::string_view line) {
    platform::LogSink::standardOutput(
        "kalvero-devsim: closing " + peer_ + ": " + std::string(reason) +
        (line.empty() ? std::string() : ": " + std::string(line.substr(0, 120))));
    reply(HidStatus::BadArgument, std::string(reason) + ", closing the connection");
}

bool ServerSession::handleLine(std::string_view line) {
    // Split in two only: the verb, and everything after it as one piece, because PLUG needs its
    // text unsplit. The empty test is needed here since singleSpaced() accepts an empty line.
    const auto parts = SimProtocol::split(line, 2);
    if (parts.empty()) {
        return malformed(line, "empty message");
    }
    if (!singleSpaced(line)) {
        return malformed(line, "words not separated by one space");
    }
    const std::string_view verb = parts[0];
    const std::string_view rest = parts.size() > 1 ? parts[1] : std::string_view();
    const std::string malformedVerb = "malformed " + std::string(verb.substr(0, 16)) + " message";
    if (verb == "OPEN" || verb == "CLOSE" || verb == "WRITE" || verb == "GET") {
        // Only a badly formed request ends in malformed(). "OPEN 5 2" does, while "OPEN 5 1" is
        // answered with whatever status the server gives and the session goes on.
        return handleDeviceRequest(verb, rest) || malformed(line, malformedVerb);
    }
    // A verb handled in handleControl() must be listed here too, or it is refused as unknown
    // before it gets there.
    static constexpr std::string_view kControls[] = {"SYNC",   "PLUG",  "UNPLUG", "REPLUG",
                                                     "FAULT",  "CLEAR", "INJECT", "CONTROL",
                                                     "FRAMES", "FRAME"};
    if (std::find(std::begin(kControls), std::end(kControls), verb) == std::end(kControls)) {
        return malformed(line, "unknown message");
    }
    return handleControl(verb, rest) || malformed(line, malformedVerb);
}

// All syntax checks of a verb come before its server call, so a false result means that nothing
// was done and no reply was sent.
bool ServerSession::handleDeviceRequest(std::string_view verb, std::string_view rest) {
    const auto w = words(rest);
    const auto handle = w.empty() ? std::nullopt : SimProtocol::parseNumber(w[0]);
    if (!handle) {
        return false;
    }
    if (verb == "OPEN") {
        if (w.size() != 2 || (w[1] != "0" && w[1] != "1")) {
            return false;
        }
        reply(server_.open(*this, *handle, w[1] == "1"));
    } else if (verb == "CLOSE") {
        if (w.size() != 1) {
            return false;
        }
        server_.close(*this, *handle);
        // Answers OK whatever the handle was; no result of the close is looked at.
        reply(HidStatus::Success);
    } else if (verb == "WRITE") {
        const auto bytes = w.size() == 2 ? SimProtocol::fromHex(w[1]) : std::nullopt;
        if (!bytes || bytes->empty()) {
            return false;
        }
        reply(server_.write(*this, *handle, *bytes));
    } else {
        const auto reportID = w.size() == 2 ? SimProtocol::parseNumber(w[1]) : std::nullopt;
        // Checked before the cast to one byte, which would turn 256 into report 0.
        if (!reportID || *reportID < 0 || *reportID > 255) {
            return false;
        }
        std::vector<std::uint8_t> report;
        const HidStatus status =
            server_.getReport(*this, *handle, static_cast<std::uint8_t>(*reportID), report);
        reply(status, status == HidStatus::Success ? SimProtocol::toHex(report) : std::string());
    }
    return true;
}

bool ServerSession::handleControl(std::string_view verb, std::string_view rest) {
    // SYNC with words after it falls through and ends as malformed: at the location check, or, for
    // "SYNC 5", in the last branch.
    if (verb == "SYNC" && rest.empty()) {
        reply(HidStatus::Success);
        return true;
    }
    if (verb == "PLUG") {
        std::string error;
        const auto spec = DeviceSpec::parseLine(rest, error);
        std::int64_t handle = 0;
        // A line that can't be parsed is malformed and its error text is not passed on. A valid
        // description that the server refuses gets an ERR with the reason, and the session
        // continues.
        if (!spec) {
            return false;
        }
        if (!server_.plug(*spec, error, &handle)) {
            reply(HidStatus::Error, error);
        } else {
            reply(HidStatus::Success, std::to_string(handle));
        }
        return true;
    }
    const auto w = words(rest);
    const auto location = w.empty() ? std::nullopt : SimProtocol::parseNumber(w[0]);
    if (!location) {
        return false;
    }
    // The location was parsed from the first word, so there is at least one word and the subspan
    // is valid, though perhaps empty.
    const std::span<const std::string_view> args = std::span(w).subspan(1);
    if (verb == "UNPLUG" || verb == "REPLUG") {
        const auto delay = numbers(args);
        // UNPLUG takes no delay and REPLUG at most one, in milliseconds: 2500 becomes 2.5 s, and
        // without one kDefaultReplugMs applies.
        if (!delay || delay->size() > 1 || (verb == "UNPLUG" && !delay->empty())) {
            return false;
        }
        const std::int64_t milliseconds = delay->empty() ? kDefaultReplugMs : (*delay)[0];
        if (milliseconds < 0 || milliseconds > kMaxReplugMs) {
            return false;
        }
        const bool done = verb == "UNPLUG" ? server_.unplug(*location)
                                           : server_.replug(*location, milliseconds / 1000.0);
        reply(done ? HidStatus::Success : HidStatus::NoDevice);
        return true;
    }
    // May find no device. FAULT, CONTROL and FRAME check their arguments first, so a malformed
    // request ends the session even for an empty location, while a well-formed one gets NoDevice.
    const auto device = server_.device(*location);
    if (verb == "FAULT") {
        std::string error;
        const auto fault = Fault::parse(args, error);
        if (!fault) {
            return false;
        }
        if (device) {
            device->addFault(*fault);
        }
        reply(device ? HidStatus::Success : HidStatus::NoDevice);
    } else if (verb == "CLEAR") {
        if (device) {
            device->clearFaults();
            device->frameLog().clear();
        }
        reply(device ? HidStatus::Success : HidStatus::NoDevice);
    } else if (verb == "CONTROL") {
        // The control's name is required, its numbers are not: "CONTROL 3 updater 1" calls
        // control() with "updater" and {1}. A control the device rejects is an ERR with its
        // reason, not a malformed message.
        const auto values = args.empty() ? std::nullopt : numbers(args.subspan(1));
        if (!values) {
            return false;
        }
        std::string error;
        if (!device) {
            reply(HidStatus::NoDevice);
        } else if (!device->control(args[0], *values, error)) {
            reply(HidStatus::BadArgument, error);
        } else {
            reply(HidStatus::Success);
        }
    } else if (verb == "INJECT") {
        // INJECT <location> <status> <bytes>
        const auto status = args.size() == 2 ? SimProtocol::parseNumber(args[0]) : std::nullopt;
        auto bytes = args.size() == 2 ? SimProtocol::fromHex(args[1]) : std::nullopt;
        // The range is checked before the number is cast to HidStatus below.
        if (!status || *status < 0 || *status > 6 || !bytes) {
            return false;
        }
        const bool sent = server_.inject(
            *location,
            SimulatedDevice::Delivery{0, static_cast<HidStatus>(*status), std::move(*bytes)});
        reply(sent ? HidStatus::Success : HidStatus::NoDevice);
    } else if (verb == "FRAMES") {
        reply(device ? HidStatus::Success : HidStatus::NoDevice,
              device ? std::to_string(device->frameLog().size()) : std::string());
    } else if (verb == "FRAME") {
        // A negative index is well formed but finds no record, so it gets BadArgument and the
        // session stays open. Testing the sign first keeps the cast to size_t from turning it into
        // a huge index.
        const auto index = numbers(args);
        if (!index || index->size() != 1) {
            return false;
        }
        // One record is copied, not the whole log: tests read a long log
        // frame by frame while the device keeps being polled.
        const auto record = device && (*index)[0] >= 0
                                ? device->frameLog().record(static_cast<std::size_t>((*index)[0]))
                                : std::nullopt;
        if (!record) {
            reply(device ? HidStatus::BadArgument : HidStatus::NoDevice);
        } else {
            // The reply gives the direction, the bytes in hex and, only if the record has a note,
            // " # " and the note.
            reply(HidStatus::Success, std::string(record->fromHost ? "host " : "device ") +
                                          SimProtocol::toHex(record->bytes) +
                                          (record->note.empty() ? "" : " # " + record->note));
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace kalvero::devsim
