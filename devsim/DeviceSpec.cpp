#include "devsim/DeviceSpec.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "devsim/DeviceIdentity.h"
#include "platform/hid/SimProtocol.h"

namespace kalvero::devsim {
namespace {

using platform::SimProtocol;

bool printable(std::string_view text) {
    // Leaves out the space and DEL. Bytes from 0x80 up fail whether char is signed or not. An
    // empty text passes, so callers check the length themselves.
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

bool hexDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool validModel(const std::string& kind, const std::string& model, std::string& error) {
    if (!printable(model)) {
        error = "model number must be printable ASCII: " + model;
        return false;
    }
    // "ABCDEF" and "ABCDEF01A9" pass; "ABCDEF01" has the wrong length and "ABCDEF01G9" a bad
    // digit. The size test comes first, so substr(6) is taken only from ten characters.
    if (kind == "keyboard-q3" && model.size() != 6 &&
        !(model.size() == 10 && hexDigits(model.substr(6)))) {
        error =
            "keyboard model number must be 6 characters, optionally followed by 4 hexadecimal "
            "digits: " +
            model;
        return false;
    }
    if (kind == "keyboard-q2" && model.size() != 8) {
        error = "older keyboard model number must be 8 characters: " + model;
        return false;
    }
    // Decides for mice alone, as the keyboard lengths were settled above; it also catches the
    // empty text that printable() lets through.
    if (model.empty() || model.size() > 10) {
        error = "model number must have 1 to 10 characters: " + model;
        return false;
    }
    return true;
}

// The programs read 16 bytes of the hardware number's page.
constexpr std::size_t kMaxHardwareNumber = 16;

// One option after the firmware version; each may be given once.
bool parseOption(const std::string& word, DeviceSpec& spec, std::string& error) {
    // A second product= fails this test and falls through to the final error. Even product=0
    // counts as given, since the optional then holds a value.
    if (word.starts_with("product=") && !spec.productID) {
        const auto product = SimProtocol::parseNumber(std::string_view(word).substr(8));
        // The range is checked before the narrowing below, where 0x10000 would otherwise turn into
        // 0.
        if (!product || *product < 0 || *product > 0xFFFF) {
            error = "expected product=<id from 0 to 0xFFFF>: " + word;
            return false;
        }
        spec.productID = static_cast<std::uint16_t>(*product);
        return true;
    }
    if (word.starts_with("hardware=") && !spec.hardwareNumber) {
        const std::string number = word.substr(9);
        // Depends on parseLine() having filled in the kind before it reads the options.
        if (spec.kind != "keyboard-q3") {
            error = "only a newer keyboard (keyboard-q3) has a hardware number: " + word;
            return false;
        }
        if (number.empty() || number.size() > kMaxHardwareNumber || !printable(number)) {
            error = "expected hardware=<1 to 16 printable ASCII characters>: " + word;
            return false;
        }
        spec.hardwareNumber = number;
        return true;
    }
    error = "unknown or repeated option (product=<id>, hardware=<number>): " + word;
    return false;
}

}  // namespace

std::optional<DeviceSpec> DeviceSpec::parseLine(std::string_view line, std::string& error) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (words.size() < 5 || words.size() > 7) {
        error =
            "expected: <kind> <model number> <location> <usb|bluetooth> <firmware> "
            "[product=<id>] [hardware=<number>]";
        return std::nullopt;
    }
    DeviceSpec spec;
    spec.kind = words[0];
    if (spec.kind != "keyboard-q3" && spec.kind != "keyboard-q2" && spec.kind != "mouse") {
        error = "unknown device kind: " + spec.kind + " (keyboard-q3, keyboard-q2, mouse)";
        return std::nullopt;
    }
    spec.modelNumber = words[1];
    if (!validModel(spec.kind, spec.modelNumber, error)) {
        return std::nullopt;
    }
    const auto location = SimProtocol::parseNumber(words[2]);
    if (!location || *location < 1 || *location > 0x7FFFFFFF) {
        error = "location must be a number from 1 to 0x7FFFFFFF: " + words[2];
        return std::nullopt;
    }
    spec.location = *location;
    if (words[3] != "usb" && words[3] != "bluetooth") {
        error = "transport must be usb or bluetooth: " + words[3];
        return std::nullopt;
    }
    spec.bluetooth = words[3] == "bluetooth";
    if (spec.bluetooth && spec.kind == "keyboard-q2") {
        error = "older keyboards are attached by usb only";
        return std::nullopt;
    }
    // Checked here but kept as text: DeviceFactory converts it again, and toLine() can repeat it
    // exactly as written.
    if (!DeviceIdentity::parseFirmware(words[4])) {
        error = "firmware version must look like 01.05: " + words[4];
        return std::nullopt;
    }
    spec.firmwareVersion = words[4];
    for (std::size_t i = 5; i < words.size(); ++i) {
        if (!parseOption(words[i], spec, error)) {
            return std::nullopt;
        }
    }
    return spec;
}

bool DeviceSpec::parseFile(std::string_view text, std::vector<DeviceSpec>& specs,
                           std::string& error) {
    // After a failure, specs holds the lines before the bad one, so callers should use it only on
    // success.
    specs.clear();
    std::set<std::int64_t> locations;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++number;
        // A # starts a comment even inside a word. Without one, find() gives npos and substr()
        // keeps the full line.
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        std::string reason;
        auto spec = parseLine(line, reason);
        // A repeated location makes insert() report false; dropping the spec then sends it down
        // the same error path as a line that does not parse.
        if (spec && !locations.insert(spec->location).second) {
            reason = "location used twice";
            spec.reset();
        }
        if (!spec) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        specs.push_back(std::move(*spec));
    }
    return true;
}

bool DeviceSpec::readFile(const std::string& path, std::vector<DeviceSpec>& specs,
                          std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    // An empty file gives empty text, which parses successfully to no devices.
    text << in.rdbuf();
    if (!parseFile(text.str(), specs, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string DeviceSpec::toLine() const {
    std::string line = kind + " " + modelNumber + " " + std::to_string(location) + " " +
                       (bluetooth ? "bluetooth" : "usb") + " " + firmwareVersion;
    // An option that was not given is left out rather than written with a default, so reading the
    // line back leaves it unset again.
    if (productID) {
        line += " product=" + std::to_string(*productID);
    }
    if (hardwareNumber) {
        line += " hardware=" + *hardwareNumber;
    }
    return line;
}

}  // namespace kalvero::devsim
