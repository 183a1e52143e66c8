/*
 * Tests the settings documents of three programs: the Q3 application, an older application and the
 * hub. A Q3 record is written to XML and read back, by its own reader and by the older one, to
 * show which fields survive and in what form. Handwritten bodies then probe single elements,
 * covering defaults, spelling, nesting and repeats. The helpers wrap a body in a root element,
 * parse it, and build one fully filled record that several tests reuse, so changing a value there
 * affects their expected results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/ApplicationProfileXML.h"
#include "CommonSource/XML/ApplicationQ3ProfileXML.h"
#include "CommonSource/XML/ProfileTestSupport.h"
#include "CommonSource/XML/RerirezProfileXML.h"

using namespace kalvero;
using test::parsed;

namespace {

// A settings document with `body` inside the root element.
std::string settings(const std::string& body, const std::string& root = "ApplicationProfile") {
    // The root name can be chosen because the hub's document has its own, although the AutoStart
    // checks below read hub elements under the default root too.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">\n" + body + "\n</" + root +
           ">\n";
}

ApplicationQ3Profile q3(const std::string& body) {
    return parsed<ApplicationQ3ProfileXML>(settings(body)).appProfile;
}

// Dereferencing relies on construct having produced a document, which these records are expected
// to allow.
ApplicationQ3Profile roundTrip(const ApplicationQ3Profile& profile) {
    return parsed<ApplicationQ3ProfileXML>(*ApplicationQ3ProfileXML::construct(profile)).appProfile;
}

// A record with a value different from its default in every written field.
ApplicationQ3Profile fullQ3Profile() {
    ApplicationQ3Profile p;
    p.functionTabSelect = FunctionTab::KeyMapping;
    p.profileFilePath = "/home/u/profiles & more <1>/";
    p.firmwareFilePath = "/home/u/fw/";
    p.selectDevice = 0x14200000;
    p.selectDeviceType = DeviceType::Keyboard;
    p.selectColor = "80123456";
    // Each slot gets its own text, from FF000010 in slot 0 to FF000029 in slot 19, so a shifted or
    // swapped slot shows up.
    for (std::size_t i = 0; i < p.customColor.size(); ++i) {
        p.customColor[i] = "FF0000" + std::to_string(10 + i);
    }
    p.customColorSelect = 7;
    // The fractions are deliberate: they are cut toward zero when written, so the record read back
    // differs from this one in a known way.
    p.windowPlacement = {1, 2, 3, {4, 5}, {-6, 7}, {{100.7, -0.5}, {1280.4, 720.9}}};
    p.appBackgroundImagePath = "/pics/bg.png";
    p.appBackgroundImageRect = {{0.1, 2.5}, {640.25, 480}};
    p.appBackgroundImageBlur = 3.75;
    p.appKeyboardTopPanel = WapllPaperType::UserColor;
    p.appPanelImagePath = "/pics/panel.png";
    p.appPanelImageRect = {{1, 2}, {3, 4}};
    p.appPanelImageBlur = 1e-7;
    // The alpha of 0.5 does not survive writing. The three colour parts are exact multiples of
    // 1/255, so they do.
    p.KeyboardBackgroundColor = {0.2, 0.4, 0.6, 0.5};
    // Zero is the value that differs here, because the switch starts as 1.
    p.KeyboardWallpaperSwitch = 0;
    p.KeyboardRefreshTiming = KeyRefreshTimig::Always;
    p.KeyboardRefreshRate = 4000;
    p.OutputImagePath = "/out/a.png";
    p.OutputPreviewCSVPath = "/out/a.csv";
    p.KeyMappingOther = {"C0E2", "0004", "10C1"};
    p.printerName = "Office";
    p.printZoom = 1.5;
    p.printOffsetX = -2.25;
    p.printOffsetY = 0.1;
    p.printKeyboardImageAll = true;
    return p;
}

}  // namespace

TEST(ApplicationQ3ProfileXML, WrittenRecordReadsBackAsWritten) {
    const ApplicationQ3Profile written = fullQ3Profile();
    const ApplicationQ3Profile read = roundTrip(written);
    // Window coordinates come back as whole numbers, the panel colour opaque
    // in steps of 1/255; every other written field as it was.
    ApplicationQ3Profile expected = written;
    // Cutting toward zero takes 100.7 to 100, -0.5 to 0, 1280.4 to 1280 and 720.9 to 720. The
    // positions given as whole numbers are unchanged.
    expected.windowPlacement = {1, 2, 3, {4, 5}, {-6, 7}, {{100, 0}, {1280, 720}}};
    // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, and dividing again gives these values. Alpha
    // returns as 1.
    expected.KeyboardBackgroundColor = {51 / 255.0, 102 / 255.0, 153 / 255.0, 1};
    EXPECT_EQ(read.windowPlacement, expected.windowPlacement);
    EXPECT_EQ(read.KeyboardBackgroundColor, expected.KeyboardBackgroundColor);
    EXPECT_EQ(read.profileFilePath, written.profileFilePath);
    EXPECT_EQ(read.KeyMappingOther, written.KeyMappingOther);
    EXPECT_EQ(read.appPanelImageBlur, written.appPanelImageBlur);
    // Writing both records and comparing the texts covers the written fields that have no check of
    // their own above.
    EXPECT_EQ(*ApplicationQ3ProfileXML::construct(read),
              *ApplicationQ3ProfileXML::construct(expected));
}

TEST(ApplicationQ3ProfileXML, WritesTheDocumentsTextForms) {
    ApplicationQ3Profile p;
    // The second pair is a size, and it is stored under Right and Bottom as it stands: Right is
    // the width 1280, not the left edge plus the width. NaN and -0.5 both come out as 0.
    p.windowPlacement.normalPosition = {{100.7, std::nan("")}, {1280.4, -0.5}};
    const std::string document = *ApplicationQ3ProfileXML::construct(p);
    for (const char* expected :
         {"<Left>100</Left>", "<Top>0</Top>", "<Right>1280</Right>", "<Bottom>0</Bottom>",
          "<PrintZoom>2.0</PrintZoom>", "<PrintOffsetX>0.0</PrintOffsetX>",
          "<KeyboardRefreshTiming>0</KeyboardRefreshTiming>",
          "<FunctionTabSelect>None</FunctionTabSelect>",
          "<KeyboardTopPanel>PanelColor</KeyboardTopPanel>", "<KeyboardBackgroundColor>FFFF0000<",
          "<PrintKeyboardImageAll>false<", "<SelectDeviceType>Unknown<",
          "<KeyMappingOther></KeyMappingOther>", "<string>00000000</string>"}) {
        EXPECT_NE(document.find(expected), std::string::npos) << expected;
    }
    // Neither spelling of a user name may appear in this document.
    EXPECT_EQ(document.find("Username"), std::string::npos);
    EXPECT_EQ(document.find("UserName"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(
        document.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ApplicationProfile>\n", 0),
        0U);
}

// Each body is parsed into a new record, and the predicate looks at the fields that the body
// should, or should not, have changed.
TEST(ApplicationQ3ProfileXML, ReadsEachElementByItsRules) {
    struct Case {
        const char* body;
        std::function<bool(const ApplicationQ3Profile&)> holds;
    };
    // Words must match in exact case, so "keymapping" and "TRUE" do not count. X and Y matter
    // inside maxPosition but not directly under WindowPlacement or in normalPosition, while Left
    // and Top count even outside WindowPlacement. Text that is no number, such as "1.5" for Top or
    // "nan" for PrintZoom, leaves the initial value. When an element is repeated, the last one
    // wins, as SelectDevice shows.
    const Case cases[] = {
        {"",
         [](const auto& p) {
             return p.customColor == std::vector<std::string>(20, "00000000") &&
                    p.printZoom == 2.0 && p.KeyboardWallpaperSwitch == 1 && p.selectDevice == -1;
         }},
        {"<FunctionTabSelect>KeyMapping</FunctionTabSelect>",
         [](const auto& p) { return p.functionTabSelect == FunctionTab::KeyMapping; }},
        {"<FunctionTabSelect>keymapping</FunctionTabSelect>",
         [](const auto& p) { return p.functionTabSelect == FunctionTab::None; }},
        {"<KeyboardRefreshTiming>2</KeyboardRefreshTiming>",
         [](const auto& p) { return p.KeyboardRefreshTiming == KeyRefreshTimig::Forground; }},
        {"<KeyboardRefreshTiming>1</KeyboardRefreshTiming>",
         [](const auto& p) { return p.KeyboardRefreshTiming == KeyRefreshTimig::Always; }},
        {"<PrintKeyboardImageAll>TRUE</PrintKeyboardImageAll>",
         [](const auto& p) { return !p.printKeyboardImageAll; }},
        {"<SelectDeviceType>Mouse</SelectDeviceType>",
         [](const auto& p) { return p.selectDeviceType == DeviceType::Mouse; }},
        {"<SelectDeviceType>keyboard</SelectDeviceType>",
         [](const auto& p) { return p.selectDeviceType == DeviceType::Unknown; }},
        {"<KeyboardTopPanel>usercolor</KeyboardTopPanel>",
         [](const auto& p) { return p.appKeyboardTopPanel == WapllPaperType::PanelColor; }},
        {"<KeyboardBackgroundColor>8000FF00</KeyboardBackgroundColor>",
         [](const auto& p) {
             // The text starts with alpha, then red, green and blue: 80 is disregarded in favour
             // of opaque, and FF is the green part.
             return p.KeyboardBackgroundColor == platform::Color{0, 1, 0, 1};
         }},
        {"<WindowPlacement><X>5</X><Y>6</Y><normalPosition><X>7</X></normalPosition></"
         "WindowPlacement>",
         [](const auto& p) { return p.windowPlacement == WINDOWPLACEMENT(); }},
        {"<WindowPlacement><maxPosition><X>-5</X><Y>6</Y></maxPosition></WindowPlacement>",
         [](const auto& p) {
             return p.windowPlacement.maxPosition == platform::Point{-5, 6} &&
                    p.windowPlacement.minPosition == platform::Point{};
         }},
        {"<Left>12</Left><Top>1.5</Top>",
         [](const auto& p) {
             return p.windowPlacement.normalPosition.origin == platform::Point{12, 0};
         }},
        {"<KeyMappingOther><string>A</string><x>B</x><string>C</string><string>D</string></"
         "KeyMappingOther>",
         [](const auto& p) {
             return p.KeyMappingOther == std::vector<std::string>{"A", "C", "D"};
         }},
        {"<string>outside</string>", [](const auto& p) { return p.KeyMappingOther.empty(); }},
        {"<CustomColorSelect>x</CustomColorSelect><KeyboardRefreshRate></"
         "KeyboardRefreshRate><PrintZoom>nan</PrintZoom>",
         [](const auto& p) {
             return p.customColorSelect == 0 && p.KeyboardRefreshRate == 0 && p.printZoom == 2.0;
         }},
        {"<SelectDevice>-1</SelectDevice><SelectDevice>9223372036854775807</SelectDevice>",
         [](const auto& p) { return p.selectDevice == INT64_MAX; }},
        {"<ProfileFilePath>/a&amp;b&lt;c/</ProfileFilePath>",
         [](const auto& p) { return p.profileFilePath == "/a&b<c/"; }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.holds(q3(c.body))) << c.body;
    }
}

TEST(ApplicationQ3ProfileXML, CustomColorsFillTwentySlotsInOrder) {
    std::string colors;
    // Two entries more than there are slots: C20 and C21 must be dropped, not stored past the end
    // or over earlier ones.
    for (int i = 0; i < 22; ++i) {
        colors += "<string>C" + std::to_string(i) + "</string>";
    }
    const auto full = q3("<CustomColor>" + colors + "</CustomColor>").customColor;
    ASSERT_EQ(full.size(), 20U);
    EXPECT_EQ(full.front(), "C0");
    EXPECT_EQ(full.back(), "C19");
    const auto few =
        q3("<CustomColor><string>A</string><string>B</string></CustomColor>").customColor;
    EXPECT_EQ(few[1], "B");
    // Slots without an entry keep the initial colour, so the list has its full length however few
    // the document supplies.
    EXPECT_EQ(few[2], "00000000");
}

// The older reader gets a document written by the newer program. It must skip elements it does not
// know and still fill the fields that both records have.
TEST(ApplicationProfileXML, ReadsTheSharedFieldsOnly) {
    const std::string newer = *ApplicationQ3ProfileXML::construct(fullQ3Profile());
    const ApplicationProfile older = parsed<ApplicationProfileXML>(newer).appProfile;
    EXPECT_EQ(older.selectDevice, 0x14200000);
    EXPECT_EQ(older.profileFilePath, "/home/u/profiles & more <1>/");
    EXPECT_EQ(older.customColorSelect, 7);
    EXPECT_EQ(older.customColor[19], "FF000029");
    EXPECT_EQ(older.windowPlacement.normalPosition.size.width, 1280);
    // "KeyMapping" is no tab of the older program.
    EXPECT_EQ(older.functionTabSelect, FunctionTab::None);

    const auto tab = [](const std::string& name) {
        return parsed<ApplicationProfileXML>(
                   settings("<FunctionTabSelect>" + name + "</FunctionTabSelect>"))
            .appProfile.functionTabSelect;
    };
    EXPECT_EQ(tab("MButtonSetting"), FunctionTab::MButtonSetting);
    // A tab name outside the reader's own set gives None, just as "KeyMapping" does above.
    EXPECT_EQ(tab("MyKalvero"), FunctionTab::None);
    // 8589934592 is 2 to the power of 33, so the device number must be held in more than 32 bits.
    EXPECT_EQ(parsed<ApplicationProfileXML>(settings("<SelectDevice>8589934592</SelectDevice>"))
                  .appProfile.selectDevice,
              8589934592);
}

// The hub uses its own element names for the user image, and shares others such as Left and
// ProfileFilePath.
TEST(RerirezProfileXML, ReadsTheHubsElements) {
    const RerirezProfile p =
        parsed<RerirezProfileXML>(
            settings("<Left>100</Left><FunctionTabSelect>MSensorSetting</FunctionTabSelect>"
                     "<WindowPlacement><X>3</X></WindowPlacement><AutoStart>true</AutoStart>"
                     "<ProfileFilePath>/a &amp; b/</ProfileFilePath><UserName>Me</UserName>"
                     "<appUserImageRectX>10.5</appUserImageRectX><appUserImageBlur>2.0</"
                     "appUserImageBlur>"
                     "<appUserImagePath>/p&amp;q.png</appUserImagePath>",
                     "RerirezProfile"))
            .appProfile;
    EXPECT_EQ(p.windowPlacement.normalPosition.origin.x, 100.0);
    // The X directly under WindowPlacement belongs to no position and is ignored.
    EXPECT_EQ(p.windowPlacement.minPosition, platform::Point{});
    EXPECT_EQ(p.functionTabSelect, FunctionTab::MSensorSetting);
    EXPECT_TRUE(p.autoStart);
    EXPECT_EQ(p.profileFilePath, "/a & b/");
    // The UserName element holds "Me", but this reader does not take it, so the initial text
    // stays.
    EXPECT_EQ(p.userName, "Username");
    EXPECT_EQ(p.appUserImageRect.origin.x, 10.5);
    EXPECT_EQ(p.appUserImageBlur, 2.0);
    EXPECT_EQ(p.appUserImagePath, "/p&q.png");
    // Each body first sets AutoStart to true and then repeats the element. Of the three texts,
    // "false" alone switches it off; "yes" and an empty element leave it on.
    for (const char* text : {"false", "yes", ""}) {
        const std::string body =
            std::string("<AutoStart>true</AutoStart><AutoStart>") + text + "</AutoStart>";
        EXPECT_EQ(parsed<RerirezProfileXML>(settings(body)).appProfile.autoStart,
                  std::string(text) != "false")
            << text;
    }
}

// Changing the device in a stored document must leave its other lines identical. The record goes
// through a round trip first, so its coordinates and colour already have their stored form and the
// edit is the only source of differences.
TEST(ApplicationQ3ProfileXML, AHandOverRewriteChangesOnlyTheSelectedDevice) {
    const std::string original = *ApplicationQ3ProfileXML::construct(roundTrip(fullQ3Profile()));
    ApplicationQ3Profile handedOver = parsed<ApplicationQ3ProfileXML>(original).appProfile;
    handedOver.selectDevice = 0x22100000;
    handedOver.selectDeviceType = DeviceType::Mouse;
    const std::string rewritten = *ApplicationQ3ProfileXML::construct(handedOver);

    // Splitting relies on the text ending in a newline: the last step then moves start to the
    // text's size and the loop ends.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> result;
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            result.push_back(text.substr(start, end - start));
        }
        return result;
    };
    const auto before = lines(original);
    const auto after = lines(rewritten);
    // Equal line counts must be certain before the loop, which indexes both lists with one
    // counter.
    ASSERT_EQ(before.size(), after.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            changed.push_back(after[i]);
        }
    }
    // Device numbers are written in decimal, and 0x22100000 is 571473920. The order is that of the
    // document, with the number before the type.
    EXPECT_EQ(changed,
              (std::vector<std::string>{"    <SelectDevice>571473920</SelectDevice>",
                                        "    <SelectDeviceType>Mouse</SelectDeviceType>"}));
}
