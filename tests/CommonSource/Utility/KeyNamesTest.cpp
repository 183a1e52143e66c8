/*
 * Checks the texts AppUtil gives for key codes, alone and joined into a key combination. A label
 * can depend on the keyboard layout, passed as a flag, and on Qt's default locale, which is state
 * shared by the whole process. Tests that depend on the locale therefore set it first, and the
 * fixture puts the old one back. The last test covers how the layout flag is derived from the
 * keyboard's language.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "CommonSource/Utility/AppUtil.h"

namespace AppUtil = kalvero::AppUtil;
using kalvero::Q3_KeyboardLanguagType;

namespace {

// Restores the default locale the Japanese-label cases change.
class KeyNames : public ::testing::Test {
  protected:
    // Runs after a failed assertion too, so a changed locale does not leak into later tests.
    void TearDown() override { QLocale::setDefault(saved_); }

  private:
    // A default-constructed QLocale takes the current default. The fixture is built anew before
    // each test body, so this holds the locale from before any change.
    QLocale saved_;
};

}  // namespace

TEST_F(KeyNames, LabelsFollowTheKeyboardLayout) {
    // Fixes a locale that is not Japanese, otherwise codes 102 and 134 would give Japanese labels
    // on a machine set up that way.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        std::int64_t keyCode;
        bool jis;
        // Empty when the code has no label, as for 10 or -1.
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {42, true, "]"},           {42, false, "¥"},          {39, true, ":"},
        {39, false, "`"},          {24, true, "^"},           {24, false, "="},
        {50, true, "`"},           {50, false, "`"},          {93, true, "¥"},
        {93, false, "¥"},          {0, false, "A"},           {29, true, "0"},
        {58, true, "L Option"},    {54, true, "R Command"},   {95, true, "Num ,"},
        {113, true, "F15"},        {130, true, "F15"},        {128, false, "F13"},
        {243, true, "F24"},        {114, true, "Insert"},     {110, true, "App"},
        {102, true, "Eisu"},       {134, true, "Kana"},       {10, true, std::nullopt},
        {52, true, std::nullopt},  {63, false, std::nullopt}, {66, true, std::nullopt},
        {133, true, std::nullopt}, {-1, true, std::nullopt},  {244, true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppUtil::getKeyName(c.keyCode, c.jis), c.label) << c.keyCode << " jis " << c.jis;
    }
}

TEST_F(KeyNames, InputMethodKeysAreJapaneseUnderAJapaneseLocale) {
    struct Case {
        std::int64_t keyCode;
        const char* japanese;
        const char* other;
    };
    const Case cases[] = {
        {102, "英数", "Eisu"},       {104, "かな", "Kana"},   {134, "かな", "Kana"},
        {131, "無変換", "Muhenkan"}, {132, "変換", "Henkan"},
    };
    // Both layouts must give the same text, which shows that the locale alone decides these
    // labels.
    for (const bool jis : {true, false}) {
        for (const auto& c : cases) {
            QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
            EXPECT_EQ(AppUtil::getKeyName(c.keyCode, jis), c.japanese);
            // German shows that the fallback applies outside English locales as well.
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            EXPECT_EQ(AppUtil::getKeyName(c.keyCode, jis), c.other);
        }
    }
}

// Modifiers move to the front in a fixed order, left before right: Ctrl, Shift, Option, Command.
// Other keys keep their order and repeated codes stay. Codes without a label remain in the list
// but add nothing to the text, so {10, 0, 59, 59} gives "L Ctrl + L Ctrl + A".
TEST_F(KeyNames, CustomTextSortsModifiersFirstAndKeepsKeyOrder) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        std::vector<std::int64_t> codes;
        bool jis;
        std::vector<std::int64_t> sorted;
        std::string text;
    };
    const Case cases[] = {
        {{0, 56, 59}, true, {59, 56, 0}, "L Ctrl + L Shift + A"},
        {{38, 55, 4}, true, {55, 38, 4}, "L Command + J + H"},
        {{54, 55, 61, 58, 60, 56, 62, 59},
         true,
         {59, 62, 56, 60, 58, 61, 55, 54},
         "L Ctrl + R Ctrl + L Shift + R Shift + L Option + R Option + L Command + R Command"},
        {{42, 10, 56}, false, {56, 42, 10}, "L Shift + ¥"},
        {{10, 0, 59, 59}, true, {59, 59, 10, 0}, "L Ctrl + L Ctrl + A"},
        {{10, 52, 63, 66}, true, {10, 52, 63, 66}, ""},
        {{}, true, {}, ""},
    };
    for (const auto& c : cases) {
        // The call sorts the list it is given, so it works on a copy, and the order is checked
        // after the call.
        std::vector<std::int64_t> codes = c.codes;
        EXPECT_EQ(AppUtil::showCustomText(codes, c.jis), c.text);
        EXPECT_EQ(codes, c.sorted) << c.text;
    }
}

// The first two arguments stay the same while the language changes the answer.
TEST_F(KeyNames, OnlyJapaneseKeyboardsAreJis) {
    EXPECT_TRUE(AppUtil::isJisKeyboardLayout(1234, 5678, Q3_KeyboardLanguagType::Japanese));
    EXPECT_FALSE(AppUtil::isJisKeyboardLayout(1234, 5678, Q3_KeyboardLanguagType::English));
    EXPECT_FALSE(AppUtil::isJisKeyboardLayout(1234, 5678, Q3_KeyboardLanguagType::None));
    EXPECT_FALSE(AppUtil::isJisKeyboardLayout(0, 0, Q3_KeyboardLanguagType::English));
}
