// The texts the programs show: both tables hold the same keys, and every key
// the code passes to a call that shows a text is in both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "platform/ui/Localizer.h"

using kalvero::platform::Localizer;

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path sourceDir() {
    const char* dir = std::getenv("KALVERO_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

std::set<std::string> keysOf(const std::string& language) {
    std::set<std::string> keys;
    for (const auto& [key, text] : Localizer::parse(
             readText(sourceDir() / "resources" / "strings" / (language + ".strings")))) {
        EXPECT_FALSE(text.trimmed().isEmpty()) << language << ": " << key;
        keys.insert(key);
    }
    return keys;
}

// Literal keys given to the calls that show a text: a localised text, a
// message box (message, OK and cancel keys), the settings' default texts. A
// literal that only starts a key built at run time ("MButton" + number) is
// not a key of its own.
std::set<std::string> keysShownByTheCode() {
    static const std::regex call(
        R"re(\b(?:localized|localizedOrKey|messageBox)\(\s*"([^"]*)"(?=\s*[,)])(?:\s*,\s*"([^"]*)")?(?:\s*,\s*"([^"]*)")?)re");
    std::set<std::string> keys;
    for (const char* folder : {"CommonSource", "q3app", "q2app", "hub", "platform/ui"}) {
        const std::filesystem::path root = sourceDir() / folder;
        if (!std::filesystem::exists(root)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") {
                continue;
            }
            const std::string text = readText(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                for (std::size_t group = 1; group < it->size(); ++group) {
                    if ((*it)[group].matched && (*it)[group].length() > 0) {
                        keys.insert((*it)[group].str());
                    }
                }
            }
        }
    }
    return keys;
}

}  // namespace

TEST(StringTables, BothLanguagesHoldTheSameKeys) {
    EXPECT_EQ(keysOf("en"), keysOf("ja"));
}

TEST(StringTables, EveryKeyTheCodeShowsHasATextInBothLanguages) {
    const std::set<std::string> shown = keysShownByTheCode();
    // The scan finds the calls at all.
    for (const char* known : {"CanNotWriteToThisFolder", "RerirezSideBarUserName", "OK"}) {
        EXPECT_TRUE(shown.count(known)) << known;
    }
    for (const char* language : {"en", "ja"}) {
        const std::set<std::string> table = keysOf(language);
        for (const std::string& key : shown) {
            EXPECT_TRUE(table.count(key)) << language << " has no text for " << key;
        }
    }
}
