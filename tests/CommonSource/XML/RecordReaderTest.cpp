/*
 * Runs the index, common, defaults and mouse profile readers over small documents and compares the
 * records they fill. Where a writer exists, its output goes back through the reader, so both sides
 * must agree on element names and escaping. The remaining tests feed handwritten XML to fix what
 * happens with absent elements, unknown words, numbers out of range and elements outside their
 * group. A new reader is built for each document, so nothing carries over from one parse to the
 * next.
 */
#include <gtest/gtest.h>

#include "CommonSource/XML/CommonProfileXML.h"
#include "CommonSource/XML/DefaultProfileXML.h"
#include "CommonSource/XML/FileIndexXML.h"
#include "CommonSource/XML/ProfileTestSupport.h"
#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/UserMProfileXML.h"

using namespace kalvero;
using test::parsed;

// The ampersand in the second name must be escaped by construct and restored by the reader,
// otherwise the document would not be well-formed XML.
TEST(FileIndexXML, WrittenIndexReadsBackInOrder) {
    const std::string document =
        FileIndexXML::construct({{"profile.A.xml", "0A1B"}, {"a&b.xml", "FFFF"}});
    // Conversion to CRLF gives the reader the stored line endings, which must not leak into names
    // or signs.
    const FileIndex index = parsed<FileIndexXML>(ProfileText::toCRLF(document)).fileIndex;
    ASSERT_EQ(index.fileIndexEntry.size(), 2U);
    EXPECT_EQ(index.fileIndexEntry[0].name, "profile.A.xml");
    EXPECT_EQ(index.fileIndexEntry[0].sign, "0A1B");
    EXPECT_EQ(index.fileIndexEntry[1].name, "a&b.xml");
    EXPECT_NE(index.description().find("a&b.xml"), std::string::npos);
    // Names outside an entry count for nothing.
    EXPECT_TRUE(parsed<FileIndexXML>("<FileIndex><Name>x</Name></FileIndex>")
                    .fileIndex.fileIndexEntry.empty());
}

// An absent element and an unknown word end differently. With no Language the record stays
// Japanese, but "japanese" in lower case matches no name and gives English; likewise Theme stays
// Dark when absent and turns Light on "dark". UserName loses its XML escapes only: "Tom&amp;Jerry"
// becomes "Tom&Jerry", while "A%20B" keeps its percent code for the caller to decode. The Other
// case shows that nesting does not hide the element.
TEST(CommonProfileXML, ReadsLanguageThemeAndTheEncodedName) {
    struct Case {
        const char* body;
        AppLanguage language;
        AppTheme theme;
        const char* userName;
    };
    const Case cases[] = {
        {"", AppLanguage::Japanese, AppTheme::Dark, ""},
        {"<Language>japanese</Language><Theme>dark</Theme>", AppLanguage::English, AppTheme::Light,
         ""},
        {"<Language>Japanese</Language>", AppLanguage::Japanese, AppTheme::Dark, ""},
        {"<Language>English</Language><Theme>Light</Theme>", AppLanguage::English, AppTheme::Light,
         ""},
        {"<UserName>A%20B</UserName>", AppLanguage::Japanese, AppTheme::Dark, "A%20B"},
        {"<UserName>Tom&amp;Jerry</UserName>", AppLanguage::Japanese, AppTheme::Dark, "Tom&Jerry"},
        {"<Other><UserName>n</UserName></Other>", AppLanguage::Japanese, AppTheme::Dark, "n"},
    };
    for (const Case& c : cases) {
        const CommonProfile p =
            parsed<CommonProfileXML>(std::string("<CommonProfile>") + c.body + "</CommonProfile>")
                .profile;
        EXPECT_EQ(p.language, c.language) << c.body;
        EXPECT_EQ(p.theme, c.theme) << c.body;
        EXPECT_EQ(p.userName, c.userName) << c.body;
    }
}

// The name passes through two encodings. percentEncodeQuery turns the space into %20 but leaves
// "/" and "&" as they are, then the XML writer turns "&" into "&amp;". Reading undoes them in
// reverse: the parser restores "&", and percentDecode must follow to get the original name back.
TEST(CommonProfileXML, WritesTheCommonDocument) {
    CommonProfileFile file;
    file.language = AppLanguage::English;
    file.theme = AppTheme::Light;
    file.userName = ProfileText::percentEncodeQuery("A B%\xC3\xA9/&");
    EXPECT_EQ(*CommonProfileXML::construct(file),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<CommonProfile>\n"
              "    <Language>English</Language>\n"
              "    <Theme>Light</Theme>\n"
              "    <UserName>A%20B%25%C3%A9/&amp;</UserName>\n"
              "</CommonProfile>\n");
    const CommonProfile read = parsed<CommonProfileXML>(*CommonProfileXML::construct(file)).profile;
    EXPECT_EQ(ProfileText::percentDecode(read.userName), "A B%\xC3\xA9/&");
}

// A string element counts only inside one of the two groups, so "stray" is dropped, and the
// indentation between elements adds no entries. The reference &#x46; is the letter F, so
// "00&#x46;F00" must arrive as the single text "00FF00", not cut into pieces at the reference.
TEST(DefaultProfileXML, CollectsLanguagesAndColoursOfTheirGroups) {
    const DefaultProfile p =
        parsed<DefaultProfileXML>(
            "<Defaults>\n  <string>stray</string>\n"
            "  <LocalizeList>\n    <string>English</string>\n    <string>Japanese</string>\n  "
            "</LocalizeList>\n"
            "  <StanderdColor><string>FF0000</string><string>00&#x46;F00</string></StanderdColor>\n"
            "</Defaults>")
            .profile;
    EXPECT_EQ(p.localizeList, (std::vector<std::string>{"English", "Japanese"}));
    EXPECT_EQ(p.standerdColor, (std::vector<std::string>{"FF0000", "00FF00"}));
}

// These initial values are what a reader of an incomplete profile ends up with, so changing a
// default in the record changes how such files are understood.
TEST(UserMProfileXML, EmptyDocumentLeavesTheInitialValues) {
    const UserMProfileFile p = parsed<UserMProfileXML>("<UserMProfileFile/>").userProfile;
    EXPECT_EQ(p.color, LedColor::Off);
    EXPECT_EQ(p.luminance, eLuminance::Level1);
    EXPECT_EQ(p.dpiSelected, DpiSettingNo::Setting1);
    EXPECT_EQ(p.liftOffDistance, LoD::LoD_2mm);
    EXPECT_TRUE(p.buttonList.empty());
}

// The same tag means different things by position: Name directly under the root fills the profile,
// and Name inside ButtonSetting fills that button. If nesting were ignored, "Left" would replace
// "Main". Buttons from Surface1 and Surface2 join one list in document order. The document also
// mixes in unknown words and numbers that do not fit, to show that they spoil neither their entry
// nor the rest of the record.
TEST(UserMProfileXML, ReadsGroupsWhereverTheyStand) {
    const UserMProfileFile p =
        parsed<UserMProfileXML>(
            "<UserMProfileFile><Type>M1</Type><Name>Main</Name><Comment>fast &amp; light</Comment>"
            "<IndicatorEnable>-1</IndicatorEnable><LogoEnable>300</LogoEnable>"
            "<Color>Purple</Color><Luminance>Level4</Luminance><DpiSelected>Setting4</DpiSelected>"
            "<LiftOffDistance>LoD_3mm</LiftOffDistance>"
            "<Surface1><ButtonSetting><Name>Left</Name><Code>Button1</Code><Data>Func_LClick</"
            "Data></ButtonSetting></Surface1>"
            "<Surface2><ButtonSetting><Code>Button7</Code><Data>Func_Teleport</Data></"
            "ButtonSetting></Surface2>"
            "<DpiSetting><Setting>Setting2</Setting><Enable>1</Enable><Value>-1600</Value></"
            "DpiSetting>"
            "<DpiSetting><Setting>Setting4</Setting><Enable>256</Enable></DpiSetting>"
            "<DpiSetting><Setting>_count</Setting></DpiSetting>"
            "<CustomKeyEntry><Code>Button3</Code><Modifier>5</Modifier><KeyCode>4</KeyCode></"
            "CustomKeyEntry>"
            "</UserMProfileFile>")
            .userProfile;
    EXPECT_EQ(p.type, "M1");
    EXPECT_EQ(p.name, "Main");
    EXPECT_EQ(p.comment, "fast & light");
    EXPECT_EQ(p.indicatorEnable, -1);
    EXPECT_EQ(p.logoEnable, 0);  // out of range: kept
    EXPECT_EQ(p.color, LedColor::Purple);
    // "Level4" is no known luminance, so the result is Level1, which is also the initial value.
    EXPECT_EQ(p.luminance, eLuminance::Level1);
    EXPECT_EQ(p.dpiSelected, DpiSettingNo::Setting4);
    EXPECT_EQ(p.liftOffDistance, LoD::LoD_3mm);
    ASSERT_EQ(p.buttonList.size(), 2U);
    EXPECT_EQ(p.buttonList[0].name, "Left");
    EXPECT_EQ(p.buttonList[0].code, ButtonNo::Button1);
    EXPECT_EQ(p.buttonList[0].data, ButtonAssignCode::Func_LClick);
    // Unknown button words still produce an entry, with None for both code and data, so the list
    // length follows the document.
    EXPECT_EQ(p.buttonList[1].code, ButtonNo::None);
    EXPECT_EQ(p.buttonList[1].data, ButtonAssignCode::None);
    ASSERT_EQ(p.dpiSettings.size(), 3U);
    EXPECT_EQ(p.dpiSettings[0].setting, DpiSettingNo::Setting2);
    EXPECT_EQ(p.dpiSettings[0].value, -1600);
    EXPECT_EQ(p.dpiSettings[1].setting, DpiSettingNo::Setting4);
    // 256 does not fit the field, so enable remains 0 while the entry itself is kept.
    EXPECT_EQ(p.dpiSettings[1].enable, 0);
    // "_count" names no setting, yet the entry is added and its setting reads Setting4, not the
    // Setting1 of a default entry.
    EXPECT_EQ(p.dpiSettings[2].setting, DpiSettingNo::Setting4);
    ASSERT_EQ(p.customKeyList.size(), 1U);
    EXPECT_EQ(p.customKeyList[0].modifier, 5);
    EXPECT_EQ(p.customKeyList[0].keyCode, 4);
}

// The text is compared exactly, including the blanks after an empty value and after the comma
// between entries. An empty list prints as [] on one line, while a filled one starts each entry on
// a new indented line. The second DPI entry is default-built and shows its initial values,
// Setting1, 0 and 0.
TEST(UserMProfileXML, DescriptionListsEveryField) {
    UserMProfileFile p;
    p.name = "Main";
    p.buttonList.push_back({"Left", ButtonNo::Button1, ButtonAssignCode::Func_LClick});
    p.dpiSettings.push_back({DpiSettingNo::Setting2, 1, 800});
    p.dpiSettings.push_back({});
    EXPECT_EQ(p.description(),
              "\n== UserMProfileFile ==\n"
              "type:              \n"
              "name:              Main\n"
              "comment:           \n"
              "buttonList:        [\n   [name: Left, code: Button1, date: Func_LClick]]\n"
              "indicatorEnable:   0\n"
              "logoEnable:        0\n"
              "color:             Off\n"
              "luminance:         Level1\n"
              "dpiSettings:       [\n   [setting: Setting2, enable: 1, value: 800], \n"
              "   [setting: Setting1, enable: 0, value: 0]]\n"
              "dpiSelected:       Setting1\n"
              "liftOffDistance:   LoD_2mm\n"
              "customKeyList:     []\n");
}
