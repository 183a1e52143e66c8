/*
 * Reads the family list line by line into records, skipping empty lines and those starting with
 * '#'. The first malformed line ends the parse with its line number in the error, so a caller gets
 * the complete list or none.
 */
#include "resources/keyboards/KeyboardFamily.h"

#include <sstream>

namespace kalvero::layouts {

std::optional<std::vector<KeyboardFamily>> KeyboardFamily::parseList(std::string_view text,
                                                                     std::string& error) {
    std::vector<KeyboardFamily> families;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string kind;
        std::string product;
        std::string bits;
        KeyboardFamily family;
        words >> kind >> family.code >> product >> family.modelPrefix >> bits >>
            family.layoutLetters;
        // The name is the rest of the line, so it may contain blanks.
        std::getline(words >> std::ws, family.displayName);
        try {
            family.productID = static_cast<std::uint32_t>(std::stoul(product, nullptr, 16));
            family.featureBits = static_cast<std::uint8_t>(std::stoul(bits, nullptr, 16));
        } catch (const std::exception&) {
            // A number that cannot be read, such as a missing field, makes stoul throw; clearing
            // the kind sends the line into the shared error below.
            kind.clear();
        }
        if (kind != "family" || family.code.size() != 3 || family.modelPrefix.size() != 3 ||
            family.layoutLetters.empty() || family.displayName.empty()) {
            error = "line " + std::to_string(lineNumber) +
                    ": expected: family <code> <product id> <model prefix> <bits> <layout "
                    "letters> <name>";
            return std::nullopt;
        }
        families.push_back(std::move(family));
    }
    return families;
}

}  // namespace kalvero::layouts
