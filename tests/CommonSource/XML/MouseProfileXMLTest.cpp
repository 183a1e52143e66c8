/*
 * Checks how the XML definition of a mouse becomes a MouseProfile, first from text in memory, then
 * from archives through AppUtil::loadProfile. The main concern is that an element counts by the
 * group it stands in: the same tag can occur at the top level, among the tab pictures or in a
 * button entry. The last test reads the definition built into the resources and so depends on them
 * being there.
 */
#include <gtest/gtest.h>

#include "CommonSource/XML/AppUtilDefinitions.h"
#include "CommonSource/XML/MouseProfileXML.h"
#include "ProfileTestSupport.h"
#include "platform/core/Folders.h"
#include "platform/core/TempFolder.h"
#include "resources/definitions/ResourcePacker.h"

namespace kalvero {
namespace {

TEST(MouseProfileXML, ReadsValuesPicturesAndButtonsByGroup) {
    // The document puts several tags into a group where they do not belong, with values that would
    // show up in the result if the reader went by tag name alone.
    const auto reader = test::parsed<MouseProfileXML>(
        "<MouseProfile><Type>Mouse</Type><Name>KALVERO</Name><Name> KM1</Name>"
        "<VendorID>4B56</VendorID><ProductID>0201</ProductID><InterfaceID>0</InterfaceID>"
        "<ModelNumber>KM1</ModelNumber><ProfileExt>KM1</ProfileExt>"
        "<ProfileVersion>KM1_1_2_0</ProfileVersion><MultiDeviceModel>true</MultiDeviceModel>"
        "<MouseImage>m &amp; n.png</MouseImage><LedTabLogoRed>outside.png</LedTabLogoRed>"
        "<TabBodyImages><ButtonTab>b.png</ButtonTab><LedTabLogoRed>red.png</LedTabLogoRed>"
        "<SettingTab>s.png</SettingTab><LedTabAlpha>mask.png</LedTabAlpha>"
        "<Type>ignored</Type></TabBodyImages>"
        "<ButtonEntry><Name>Left</Name><Code>1</Code><Margin>1,2</Margin><Align>left</Align>"
        "<Data>7</Data></ButtonEntry>"
        "<ButtonEntry><Name>Wheel</Name><Align>center</Align><ModelNumber>X</ModelNumber>"
        "</ButtonEntry></MouseProfile>");
    const MouseProfile& p = reader.mouseProfile;
    EXPECT_EQ(p.type, "Mouse");
    // The two elements hold "KALVERO" and " KM1"; the text is added as it stands, so the space
    // comes from the second one.
    EXPECT_EQ(p.name, "KALVERO KM1");  // top-level names are joined; button names are not here
    EXPECT_EQ(p.vendorID, "4B56");
    EXPECT_EQ(p.productID, "0201");
    EXPECT_EQ(p.interfaceID, "0");
    // The second button entry also has a ModelNumber, "X", which must not replace this one.
    EXPECT_EQ(p.modelNumber, "KM1");
    EXPECT_EQ(p.profileExt, "KM1");
    EXPECT_EQ(p.profileVersion, "KM1_1_2_0");
    EXPECT_TRUE(p.multiDeviceModel);
    // An entity can split the text into several pieces for the parser, so they have to be put
    // together and not overwrite each other.
    EXPECT_EQ(p.mouseImage, "m & n.png");
    EXPECT_EQ(p.tabBodyImages.buttonTab, "b.png");
    // The same tag stands earlier outside TabBodyImages with "outside.png", which is ignored.
    EXPECT_EQ(p.tabBodyImages.ledTabLogoRed, "red.png");
    EXPECT_EQ(p.tabBodyImages.settingTab, "s.png");
    EXPECT_EQ(p.tabBodyImages.ledTabAlpha, "mask.png");  // the LED tab's colour mask
    EXPECT_EQ(p.tabBodyImages.ledTabOff, "");
    // The checks below index the list, so the test has to stop here if its size is wrong.
    ASSERT_EQ(p.buttonList.size(), 2u);
    EXPECT_EQ(p.buttonList[0].name, "Left");
    EXPECT_EQ(p.buttonList[0].code, 1);
    EXPECT_EQ(p.buttonList[0].margin, "1,2");
    EXPECT_EQ(p.buttonList[0].align, "left");
    // The field called date is filled from the Data element.
    EXPECT_EQ(p.buttonList[0].date, 7);
    EXPECT_EQ(p.buttonList[1].name, "Wheel");
    EXPECT_EQ(p.buttonList[1].code, 0);  // no Code: 0
    EXPECT_EQ(p.buttonList[1].align, "center");
}

TEST(MouseProfileXML, MultiDeviceModelOnlyForTrue) {
    // The match is exact: "TRUE" and "1" count as false just as empty text does.
    for (const auto& [text, expected] :
         {std::pair{"true", true}, {"TRUE", false}, {"1", false}, {"", false}}) {
        // The root element is named M here, and the value is still read, so the reader does not
        // insist on the root's name.
        const auto reader = test::parsed<MouseProfileXML>(std::string("<M><MultiDeviceModel>") +
                                                          text + "</MultiDeviceModel></M>");
        EXPECT_EQ(reader.mouseProfile.multiDeviceModel, expected) << text;
    }
}

TEST(MouseProfileXML, TheArchiveMemberIsFoundByItsExactName) {
    platform::TempFolder temp;
    const std::string doc = "<MouseProfile><ModelNumber>KM9</ModelNumber></MouseProfile>";
    const std::string exact = temp.path() + "/exact.mou";
    const std::string lower = temp.path() + "/lower.mou";
    // pack() returns an error text, and an empty one means success.
    ASSERT_EQ(resgen::ResourcePacker::pack(exact, {{"Profile.xml", doc}}, {}), "");
    ASSERT_EQ(resgen::ResourcePacker::pack(lower, {{"profile.xml", doc}}, {}), "");
    MouseProfile profile;
    EXPECT_EQ(AppUtil::loadProfile(exact, profile, "Profile.xml"), AppError::NoError);
    EXPECT_EQ(profile.modelNumber, "KM9");
    MouseProfile other;
    // The two archives differ only in the case of one letter, so the result rests on the member
    // name alone. On failure the record keeps its empty fields.
    EXPECT_EQ(AppUtil::loadProfile(lower, other, "Profile.xml"), AppError::FileRead);
    EXPECT_EQ(other.modelNumber, "");
}

TEST(MouseProfileXML, TheSimulatedMousesDefinitionIsBuilt) {
    MouseProfile profile;
    ASSERT_EQ(AppUtil::loadProfile(*platform::Folders::resources() + "/Profile/KM1.mou", profile,
                                   "Profile.xml"),
              AppError::NoError);
    EXPECT_EQ(profile.vendorID, "4B56");
    EXPECT_EQ(profile.productID, "0201");
    EXPECT_EQ(profile.modelNumber, "KM1");
    EXPECT_EQ(profile.buttonList.size(), 6u);
    EXPECT_EQ(profile.tabBodyImages.sensorTabLoDHigh, "mouse.png");
    // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison skips
    // the first byte.
    EXPECT_EQ(test::member(*platform::Folders::resources() + "/Profile/KM1.mou", "mouse.png")
                  .substr(1, 3),
              "PNG");
}

}  // namespace
}  // namespace kalvero
