/*
 * Loads the keyboard definitions twice, once as a plain KeyboardProfile and once bound into a
 * KeyboardEntryQ3, and holds both against the layout catalogue they should match. Further tests
 * pack small hand-written documents into a temporary archive, or feed text straight to the reader,
 * to pin down the edge cases of parsing and binding. Binding flips key frames against
 * AppParam::mainFrame, which is shared static state, so it has to be set before an entry is
 * loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/XML/AppUtilDefinitions.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/KeyboardProfileXML.h"
#include "platform/core/Folders.h"
#include "platform/core/TempFolder.h"
#include "resources/definitions/DefinitionDocument.h"
#include "resources/definitions/ResourcePacker.h"
#include "resources/keyboards/LayoutCatalog.h"

namespace kalvero {
namespace {

std::string profileFolder() {
    return *platform::Folders::resources() + "/Profile";
}

TEST(Definitions, EveryFamilyAndLayoutIsBuiltAndBinds) {
    // The height of 500 enters the expected frames below. A key 30 high whose top lies 50 below
    // the view's top must get the y origin 500 - (50 + 30) = 420.
    AppParam::mainFrame = platform::Rect{{0, 0}, {1200, 500}};
    int count = 0;
    for (const auto& family : layouts::LayoutCatalog::families()) {
        for (const char letter : family.layoutLetters) {
            const layouts::KeyboardLayout& layout =
                *layouts::LayoutCatalog::layoutFor(family, letter);
            const std::string name = resgen::DefinitionDocument::fileName(family, layout);
            const std::string path = profileFolder() + "/" + name;
            SCOPED_TRACE(name);
            KeyboardProfile definition;
            ASSERT_EQ(AppUtil::loadProfile(path, definition, "profile.xml"), AppError::NoError);
            EXPECT_EQ(definition.type, "KeyboardQ3");
            EXPECT_TRUE(definition.multiDeviceModel);
            EXPECT_EQ(definition.vendorID, "4B56");
            // The product ID is hexadecimal text. A text that is no number makes stoul throw,
            // which fails the test as well.
            const unsigned product = std::stoul(definition.productID, nullptr, 16);
            EXPECT_GE(product, 0x300u);
            EXPECT_LE(product, 0x330u);
            // The LEDs share the list with the keys. Keys come first and LEDs last, which the
            // front() and back() checks below rely on.
            EXPECT_EQ(definition.keytopList.size(), layout.keys().size() + layout.leds().size());
            definition.profilePath = path;
            EXPECT_TRUE(definition.getKeyboardImage().keyBody.has_value());

            KeyboardEntryQ3 entry;
            ASSERT_EQ(entry.loadProfile(path), AppError::NoError);
            EXPECT_TRUE(entry.isEnable());
            // The extension is the family code followed by the layout letter, so "Q30" with layout
            // B gives "Q30B".
            EXPECT_EQ(entry.profileExt(), family.code + std::string(1, layout.letter()));
            EXPECT_TRUE(entry.supportAPC);
            ASSERT_EQ(entry.keytopList.size(), definition.keytopList.size());
            // The first key (Esc, on the Y1 pad `) sits at the top left: flipped,
            // its frame is near the top of a 500-point-high view.
            const layouts::LayoutKey& escKey = layout.keys().front();
            // Layout frames measure y downwards from the top, while the entry's frames measure it
            // upwards from the bottom, hence the subtraction in the check of y.
            const layouts::PointRect esc = layout.keyFrame(escKey.rects.front());
            const KeytopEntryQ3& first = entry.keytopList.front();
            EXPECT_EQ(first.code, escKey.number);
            EXPECT_EQ(first.name, family.code == "Y10" ? "`" : "Esc");
            // The Y1 keeps the settings of keys 1 to 32 only.
            if (family.code == "Y10") {
                for (const KeytopEntryQ3& key : entry.keytopList) {
                    EXPECT_LE(key.code, 32) << key.name;
                }
            }
            ASSERT_EQ(first.frame.size(), 1u);
            EXPECT_NEAR(first.frame[0].origin.y, 500 - (esc.y + esc.height), 0.01);
            EXPECT_NEAR(first.frame[0].origin.x, esc.x, 0.01);
            const KeytopEntryQ3& led = entry.keytopList.back();
            EXPECT_EQ(led.type, KeytopEntryType::LedIndicator);
            // An LED has no place in the key tables, so its index is negative and must not be used
            // to address one.
            EXPECT_EQ(led.tableIndex(), -1);
            EXPECT_GT(led.ledFrame.size.width, 0);
            ++count;
        }
    }
    // Q3, Q3S and Q4 in all eleven layouts, the W1 in the six without a
    // numeric keypad, the Y1 as its pad.
    EXPECT_EQ(count, 3 * 11 + 6 + 1);
    AppParam::resetForTesting();
}

// A definition archive made from a document, as the build packs them.
std::string packDefinition(const platform::TempFolder& folder, const std::string& document) {
    // Each call for the same folder writes the same file, so an archive has to be loaded before
    // the next one is packed.
    const std::string path = folder.path() + "/test.q3k";
    EXPECT_EQ(resgen::ResourcePacker::pack(path, {{"Profile.XML", document}}, {}), "");
    return path;
}

// The code is inserted as raw text, so callers can pass values that are no number. The keytop has
// five numbers on purpose, one more than a rectangle needs, and the key frame has eight, which
// make two rectangles.
std::string keyDocument(const std::string& code) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KeyboardProfile><Name>K</Name>"
           "<KeytopEntry><Name>a</Name><Code>" +
           code +
           "</Code><Keytop>1, 2,3,4,5</Keytop>"
           "<KeyFrame>0,0,10,10,20,0,10,10</KeyFrame></KeytopEntry></KeyboardProfile>\n";
}

TEST(Definitions, KeyNumbersOutsideTheTablesStopTheBinding) {
    platform::TempFolder folder;
    struct Case {
        const char* code;
        AppError expected;
    };
    // Codes 0 to 127 bind, and 255 is accepted as an exception above that range. 128 is the first
    // value refused.
    const Case cases[] = {{"0", AppError::NoError},   {"127", AppError::NoError},
                          {"255", AppError::NoError}, {"128", AppError::BadParam},
                          {"-1", AppError::BadParam}, {"x", AppError::BadParam}};
    for (const Case& c : cases) {
        // A fresh entry for each case keeps the enabled state of an earlier load from hiding a
        // failure.
        KeyboardEntryQ3 entry;
        // The index names the member "Profile.XML": found regardless of case.
        EXPECT_EQ(entry.loadProfile(packDefinition(folder, keyDocument(c.code))), c.expected)
            << c.code;
        EXPECT_EQ(entry.isEnable(), c.expected == AppError::NoError) << c.code;
    }
    KeyboardEntryQ3 entry;
    ASSERT_EQ(entry.loadProfile(packDefinition(folder, keyDocument("5"))), AppError::NoError);
    const KeytopEntryQ3& key = entry.keytopList.at(0);
    EXPECT_EQ(key.keytop.size(), 1u);  // the fifth number is not a whole rectangle
    EXPECT_EQ(key.frame.size(), 2u);
    EXPECT_EQ(key.ledFrame, platform::Rect{});  // no LED frame: a zero rectangle
    EXPECT_EQ(key.type, KeytopEntryType::Button);
}

TEST(Definitions, ReaderRules) {
    KeyboardProfileXML reader;
    // The text breaks off inside its last key and never closes the root, yet everything completed
    // before that point must survive.
    reader.parse(
        "<?xml version=\"1.0\"?><R><Name>Q4 &amp; </Name><Name>JIS</Name>"
        "<MultiDeviceModel>True</MultiDeviceModel><Unknown>x</Unknown>"
        "<KeytopEntry><Code>3</Code><ModelNumber>M</ModelNumber></KeytopEntry>"
        "<KeytopEntry><Type>LedIndicator</Type><Code>0</Code></KeytopEntry>"
        "<KeytopEntry><Type>Other</Type><Code>4</Code></KeytopEntry>"
        "<KeytopEntry><Code>9</Code>");
    const KeyboardProfile& p = reader.keyboardProfile;
    // Repeated elements are joined rather than replaced: "Q4 & " and "JIS" give "Q4 & JIS", with
    // the space before the second part kept.
    EXPECT_EQ(p.name, "Q4 & JIS");
    // The capitalised "True" does not count as true.
    EXPECT_FALSE(p.multiDeviceModel);
    EXPECT_EQ(p.modelNumber, "");        // a key's elements never set the definition's fields
    ASSERT_EQ(p.keytopList.size(), 3u);  // the unclosed key is not in the list
    // A key without a Type element is a button, whereas an unknown type such as "Other" gives
    // None.
    EXPECT_EQ(p.keytopList[0].type, KeytopEntryType::Button);
    EXPECT_EQ(p.keytopList[1].type, KeytopEntryType::LedIndicator);
    EXPECT_EQ(p.keytopList[2].type, KeytopEntryType::None);
}

TEST(Definitions, MissingOrBrokenDefinitionIsAnError) {
    platform::TempFolder folder;
    KeyboardEntryQ3 entry;
    EXPECT_EQ(entry.loadProfile(folder.path() + "/none.q3k"), AppError::FileRead);
    EXPECT_FALSE(entry.isEnable());
    // The archive itself is sound here and only the XML inside it is cut short. The caller gets
    // the same error as for an absent file.
    EXPECT_EQ(entry.loadProfile(packDefinition(folder, "<K><KeytopEntry>")), AppError::FileRead);
    EXPECT_FALSE(entry.isEnable());
}

}  // namespace
}  // namespace kalvero
