/*
 * Turns the words of a fault description into a Fault and a kind back into its word, both from one
 * table so that the two spellings agree. The first word picks the kind; each later word is a
 * key=value option that overwrites a default, and the first bad one ends the parse with an error
 * text and no Fault.
 */
#include "devsim/Fault.h"

#include <array>
#include <cstdlib>
#include <string>

#include "platform/hid/SimProtocol.h"

namespace kalvero::devsim {
namespace {

// A new FaultKind needs a row here and a higher array size; without its row parse() refuses the
// word and name() gives "?".
constexpr std::array<std::pair<FaultKind, const char*>, 13> kNames = {{
    {FaultKind::NoReply, "no-reply"},
    {FaultKind::LateReply, "late-reply"},
    {FaultKind::HeldReply, "held-reply"},
    {FaultKind::DuplicateReply, "duplicate-reply"},
    {FaultKind::WrongEcho, "wrong-echo"},
    {FaultKind::WrongStatus, "wrong-status"},
    {FaultKind::WrongLength, "wrong-length"},
    {FaultKind::ErrorReport, "error-report"},
    {FaultKind::TimeoutReport, "timeout-report"},
    {FaultKind::KeyInput, "key-input"},
    {FaultKind::WriteError, "write-error"},
    {FaultKind::Unplug, "unplug"},
    {FaultKind::Replug, "replug"},
}};

std::optional<double> parseSeconds(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // The whole text must be a number, so "1.5s" fails at the s. The range test is negated so that
    // NaN, for which both comparisons are false, is refused too.
    if (copy.empty() || end == nullptr || *end != '\0' || !(value >= 0 && value <= 3600)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

const char* Fault::name(FaultKind kind) {
    for (const auto& [k, text] : kNames) {
        if (k == kind) {
            return text;
        }
    }
    return "?";
}

std::optional<Fault> Fault::parse(std::span<const std::string_view> words, std::string& error) {
    if (words.empty()) {
        error = "missing fault kind";
        return std::nullopt;
    }
    Fault fault;
    bool known = false;
    for (const auto& [kind, text] : kNames) {
        if (words[0] == text) {
            fault.kind = kind;
            known = true;
        }
    }
    if (!known) {
        error = "unknown fault: " + std::string(words[0]);
        return std::nullopt;
    }
    for (const std::string_view option : words.subspan(1)) {
        const std::size_t equals = option.find('=');
        // Without an equals sign the whole word becomes the key and the value stays empty.
        const std::string_view key = option.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
        const auto number = platform::SimProtocol::parseNumber(value);
        // An out-of-range number matches no branch and ends as a bad option, as count=0 does; the
        // ranges also keep the narrowing casts exact.
        if (key == "count" && number && *number >= 1 && *number <= 1000000) {
            fault.count = static_cast<int>(*number);
        } else if (key == "value" && number && *number >= 0 && *number <= 255) {
            fault.value = static_cast<int>(*number);
        } else if (key == "command" && number && *number >= 0 && *number <= 255) {
            fault.command = static_cast<std::uint8_t>(*number);
        } else if (key == "delay" && parseSeconds(value)) {
            fault.delay = *parseSeconds(value);
        } else {
            error = "bad fault option: " + std::string(option);
            return std::nullopt;
        }
    }
    return fault;
}

}  // namespace kalvero::devsim
