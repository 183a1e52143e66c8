/*
 * Checks how AppUtil::getKeyboardImagePath turns a keyboard's attributes into the pictures of its
 * body, panel and keytops. No device is opened: connect() fills a KeyboardEntryQ3 by hand and
 * makes it the current device in AppParam, where the function finds it. A test may still change
 * the returned entry before asking for pictures. The function can also write to the entry,
 * recording a fallback colour, so the tests check the entry's colours as well as the paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "CommonSource/Device/AppUtilKeyboardImages.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/core/Folders.h"

namespace kalvero {
namespace {

using Colour = Q3_KeyboardColor;

class KeyboardImagePath : public ::testing::Test {
  protected:
    // The current device is program-wide state and would otherwise carry over into the next test.
    void TearDown() override { AppParam::setDevice(nullptr); }

    // A connected Windows JIS full-size Q3 unless the case says otherwise.
    std::shared_ptr<KeyboardEntryQ3> connect(Q3_KeyboardSeries series, Colour caseColour,
                                             Colour keytopColour) {
        auto keyboard = std::make_shared<KeyboardEntryQ3>();
        // The model number only has to be non-empty here; the attributes that choose the pictures
        // are assigned directly below.
        keyboard->setModelNumber(std::string("Q3UA1E0102"));
        keyboard->keyboardSeries = series;
        keyboard->keyboardCaseColor = caseColour;
        keyboard->keyboardKeytopColor = keytopColour;
        AppParam::setDevice(keyboard);
        return keyboard;
    }

    // at() throws for a name the dictionary lacks, so a misspelt expectation fails the test
    // instead of matching an empty path.
    static std::string path(const std::string& name) {
        return AppParam::keyboardImageDictionary().at(name);
    }

    // Dictionary paths are relative to the resources folder. This catches an entry whose name is
    // right but whose picture was not shipped.
    static void expectFiles(const KeyboardImages& images) {
        for (const std::string& p : {images.keyBody, images.keyPanel, images.keyButton}) {
            EXPECT_TRUE(std::filesystem::is_regular_file(*platform::Folders::resources() + "/" + p))
                << p;
        }
    }
};

TEST_F(KeyboardImagePath, NoModelNumberGivesNoPictures) {
    // The keyboard stays the current device with its series and colours set, so the empty result
    // is due to the model number alone.
    connect(Q3_KeyboardSeries::Q3, Colour::Black, Colour::Black)->setModelNumber(std::string());
    const auto [images, area] = AppUtil::getKeyboardImagePath(false);
    EXPECT_TRUE(images.keyBody.empty());
    EXPECT_TRUE(images.keyPanel.empty());
    EXPECT_TRUE(images.keyButton.empty());
    EXPECT_FALSE(area.has_value());
}

TEST_F(KeyboardImagePath, GrayCasesAreBlackAndGrayKeytopsTheSecondGray) {
    // The two grays are mapped while the picture names are built: the case uses the BLACK pictures
    // and the keytops the GRAY2 ones. Passing true picks the keytop picture ending in NOCH, false
    // the one ending in CAPS.
    auto keyboard = connect(Q3_KeyboardSeries::Q3, Colour::Gray, Colour::Gray);
    const auto [images, area] = AppUtil::getKeyboardImagePath(true);
    EXPECT_EQ(images.keyBody, path("KEYBOARD_WIN_FULL_BLACK_BODY"));
    EXPECT_EQ(images.keyPanel, path("KEYBOARD_WIN_FULL_BLACK_PANEL"));
    EXPECT_EQ(images.keyButton, path("KEYBOARD_WIN_FULL_GRAY2_JP_NOCH"));
    EXPECT_FALSE(area.has_value());
    EXPECT_EQ(keyboard->keyboardCaseColor, Colour::Gray);  // no fallback happened
    EXPECT_EQ(keyboard->keyboardKeytopColor, Colour::Gray);
    expectFiles(images);
}

TEST_F(KeyboardImagePath, MissingColoursFallBackToBlackAndAreRecorded) {
    // For the W1 neither a brown case nor gray keytops lead to a picture, so both become Black, in
    // the paths and in the entry. The gray keytops of the test above keep their colour because a
    // picture exists for them.
    auto keyboard = connect(Q3_KeyboardSeries::W1, Colour::Brown, Colour::Gray);
    keyboard->keyboardTenkeyType = Q3_KeyboardTenkeyType::TenKeyLess;
    keyboard->keyboardLanguagType = Q3_KeyboardLanguagType::English;
    const auto [images, area] = AppUtil::getKeyboardImagePath(false);
    EXPECT_EQ(images.keyBody, path("KEYBOARD_W1_10KL_BLACK_BODY"));
    EXPECT_EQ(images.keyPanel, path("KEYBOARD_W1_10KL_BLACK_PANEL"));
    EXPECT_EQ(images.keyButton, path("KEYBOARD_W1_10KL_BLACK_EN_CAPS"));
    EXPECT_EQ(keyboard->keyboardCaseColor, Colour::Black);
    EXPECT_EQ(keyboard->keyboardKeytopColor, Colour::Black);
    // The W1 is the series here that comes with an area; the table below expects none for the
    // others.
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(area->x, 184);
    EXPECT_EQ(area->width, 1170);
    expectFiles(images);
}

TEST_F(KeyboardImagePath, SeriesLayoutAndLanguageChooseThePictures) {
    struct Case {
        Q3_KeyboardSeries series;
        Q3_KeyboardTargetType target;
        Q3_KeyboardLayoutType layout;
        Q3_KeyboardTenkeyType tenkey;
        Q3_KeyboardLanguagType language;
        Colour caseColour;
        Colour keytopColour;
        std::string body;
        std::string keytops;
        bool area;
    };
    using S = Q3_KeyboardSeries;
    using T = Q3_KeyboardTargetType;
    using Lay = Q3_KeyboardLayoutType;
    using K = Q3_KeyboardTenkeyType;
    using L = Q3_KeyboardLanguagType;
    // The series does not decide alone. The JPFullSpace2 layout takes the SP2 pictures, a Mac
    // target the MAC ones even for a Q4, and a compact Q3S the 10KL ones. Series None uses the Q3S
    // pictures.
    const Case cases[] = {
        {S::Y1, T::Windows, Lay::USTKL, K::TenKeyLess, L::English, Colour::White, Colour::White,
         "KEYBOARD_Y1_10KL_WHITE_BODY", "KEYBOARD_Y1_10KL_WHITE_EN_NOCH", false},
        {S::W1, T::Windows, Lay::JPTKL, K::TenKeyLess, L::Japanese, Colour::Black, Colour::Black,
         "KEYBOARD_W1_10KL_BLACK_BODY", "KEYBOARD_W1_10KL_BLACK_JP_NOCH", true},
        {S::Q4, T::Mac, Lay::USMacFull, K::Full, L::English, Colour::White, Colour::Gray,
         "KEYBOARD_MAC_FULL_WHITE_BODY", "KEYBOARD_MAC_FULL_GRAY2_EN_NOCH", false},
        {S::Q3, T::Windows, Lay::JPFullSpace2, K::Full, L::Japanese, Colour::White, Colour::White,
         "KEYBOARD_SP2_FULL_WHITE_BODY", "KEYBOARD_SP2_FULL_WHITE_JP_NOCH", false},
        {S::Q3S, T::Windows, Lay::USCompact, K::Compact, L::English, Colour::Black, Colour::Gray,
         "KEYBOARD_Q3S_10KL_BLACK_BODY", "KEYBOARD_Q3S_10KL_GRAY2_EN_NOCH", false},
        {S::None, T::Windows, Lay::None, K::TenKeyLess, L::English, Colour::White, Colour::White,
         "KEYBOARD_Q3S_10KL_WHITE_BODY", "KEYBOARD_Q3S_10KL_WHITE_EN_NOCH", false},
        {S::Q4, T::Windows, Lay::JPFull, K::Full, L::Japanese, Colour::BlueGray, Colour::Brown,
         "KEYBOARD_Q4_WIN_FULL_BLUEGRAY_BODY", "KEYBOARD_Q4_WIN_FULL_BROWN_JP_NOCH", false},
    };
    for (const Case& c : cases) {
        // A new entry for each row keeps a colour fallback in one row from changing the next.
        auto keyboard = connect(c.series, c.caseColour, c.keytopColour);
        keyboard->keyboardTargetType = c.target;
        keyboard->keyboardLayoutType = c.layout;
        keyboard->keyboardTenkeyType = c.tenkey;
        keyboard->keyboardLanguagType = c.language;
        const auto [images, area] = AppUtil::getKeyboardImagePath(true);
        EXPECT_EQ(images.keyBody, path(c.body)) << c.body;
        EXPECT_EQ(images.keyButton, path(c.keytops)) << c.keytops;
        EXPECT_EQ(area.has_value(), c.area) << c.body;
        // Unchanged colours prove that the row's pictures were found directly and not through the
        // fallback to Black.
        EXPECT_EQ(keyboard->keyboardCaseColor, c.caseColour) << c.body;
        EXPECT_EQ(keyboard->keyboardKeytopColor, c.keytopColour) << c.keytops;
        expectFiles(images);
    }
}

}  // namespace
}  // namespace kalvero
