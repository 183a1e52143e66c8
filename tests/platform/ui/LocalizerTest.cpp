/*
 * Checks the parser of the text tables on a small sample, then lookups through the shared tables,
 * and last that the English and Japanese files in the source tree cover the same keys. That last
 * test parses the files itself and needs KALVERO_SOURCE_DIR to be set.
 */
#include <fstream>
#include <sstream>

#include "platform/ui/Localizer.h"
#include "platform/ui/UiTestSupport.h"

using kalvero::platform::Localizer;

namespace {

TEST(Localizer, ParsesKeysTextsCommentsAndEscapes) {
    const auto table = Localizer::parse(
        "# comment\n"
        "\n"
        "Plain = Some text\n"
        "  Spaced   =   padded  \r\n"
        "Lines = one\\ntwo\\\\three\n"
        "Url = https://x.example/?a=b\n"
        "Prefix = Model:\\s\n"
        "= no key\n"
        "no equals sign\n");
    // The comment, the blank line, the line without a key and the one without an equals sign give
    // no entry.
    EXPECT_EQ(table.size(), 5u);
    EXPECT_EQ(table.at("Plain"), QString("Some text"));
    EXPECT_EQ(table.at("Spaced"), QString("padded"));
    EXPECT_EQ(table.at("Lines"), QString("one\ntwo\\three"));
    // Only the first equals sign separates key from text.
    EXPECT_EQ(table.at("Url"), QString("https://x.example/?a=b"));
    // The \s escape keeps a trailing space that trimming would remove.
    EXPECT_EQ(table.at("Prefix"), QString("Model: "));
}

TEST(Localizer, LooksUpBothLanguagesAndShowsMissingKeys) {
    Localizer& texts = Localizer::shared();
    EXPECT_EQ(texts.text("en", "Cancel"), QString("Cancel"));
    EXPECT_EQ(texts.text("ja", "Cancel"), QString::fromUtf8("キャンセル"));
    EXPECT_EQ(texts.text("en", "NoSuchKey"), QString("NoSuchKey"));
    EXPECT_EQ(texts.text("xx", "OK"), QString("OK"));  // no table: the key
    const std::string system = Localizer::systemLanguage();
    EXPECT_TRUE(system == "en" || system == "ja");
}

// Every key of one table has a text in the other.
TEST(Localizer, BothTablesHaveTheSameKeys) {
    const char* root = std::getenv("KALVERO_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    auto read = [&](const std::string& language) {
        std::ifstream in(std::string(root) + "/resources/strings/" + language + ".strings");
        std::ostringstream content;
        content << in.rdbuf();
        return Localizer::parse(content.str());
    };
    const auto en = read("en");
    const auto ja = read("ja");
    // An unreadable file reads as empty text, and two empty tables would agree with each other;
    // this bound rules that out.
    EXPECT_GT(en.size(), 40u);
    for (const auto& [key, text] : en) {
        EXPECT_TRUE(ja.count(key)) << key;
    }
    // With each English key found in the Japanese table, equal sizes leave no room for an extra
    // Japanese key.
    EXPECT_EQ(en.size(), ja.size());
}

}  // namespace
