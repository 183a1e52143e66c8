/*
 * Checks which vendor functions KeyMap offers and how it labels key codes, depending on the
 * keyboard that is connected. No hardware or simulator is used: an entry is created, its traits
 * are set by hand, and it is placed in the AppParam store, from which KeyMap and ConnectedDevice
 * take what they know. Since that store is shared, each test sets its own device and the fixture
 * empties the store afterwards. The last test keeps hold of the entry and changes it in place, to
 * show that nothing is cached between calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/MouseEntry.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/ConnectedDevice.h"
#include "CommonSource/Utility/KeyMap.h"

namespace kalvero {
namespace {

using Series = Q3_KeyboardSeries;
using Rerirez = Q3_KeyboardRerirezType;

// Series, connection and the feature bits, in that order.
using Traits = ConnectedDevice::Traits;

// Puts a keyboard with these traits in the parameter store and returns it.
std::shared_ptr<KeyboardEntryQ3> connect(const Traits& t) {
    // The entry is never opened, so its definition path and keyboard type keep their initial
    // values. Tests that need a definition set these fields on the returned pointer, which is the
    // same object the store holds.
    auto keyboard = std::make_shared<KeyboardEntryQ3>();
    keyboard->keyboardSeries = t.series;
    keyboard->keyboardRerirezType = t.rerirez;
    keyboard->keyboardSupport_3rdGenAPC = t.thirdGenApc;
    keyboard->keyboardSupport_ShortcutKey = t.shortcutKeys;
    keyboard->keyboardSupport_Shortcut16 = t.shortcut16;
    AppParam::setDevice(keyboard);
    return keyboard;
}

// Keeps the order of the items, so comparing the result checks the sequence of the list as well as
// its content.
std::vector<std::string> labels(const std::vector<KeyMapItem>& items) {
    std::vector<std::string> names;
    for (const KeyMapItem& item : items) {
        names.push_back(item.nameUS);
    }
    return names;
}

// The store outlives a single test. Without the reset, a keyboard left by one test would decide
// the labels seen by the next.
class VendorKeys : public ::testing::Test {
  protected:
    void TearDown() override { AppParam::setDevice(nullptr); }
};

// The block that wireless models add at the end of their list, kept in one place because several
// cases append it.
const std::vector<std::string> kHybrid = {"Slot1",    "Slot2",    "Slot3",    "Slot4",
                                          "USB",      "Pair Del", "Pair Run", "Pair Esc",
                                          "Pair Chk", "Eco",      "Batt Chk"};

// Takes the first list by value, so the caller's list is untouched and a braced list can be passed
// directly.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(VendorKeys, OfferedFunctionsFollowTheKeyboard) {
    struct Case {
        const char* what;
        Traits traits;
        std::vector<std::string> labels;
    };
    // Traits left out of a row keep their defaults, so a row names only what sets it apart. Two
    // effects are easy to miss: third-generation APC replaces the two custom entries with four
    // selectable sets, and shortcut16 without shortcut keys adds momentary maps but no shortcuts.
    const Case cases[] = {
        {"no keyboard connected",
         {},
         {"Fn", "Save", "APC+", "APC Custom1", "APC Custom2", "LED Brt", "LED Col",
          "Stroke Clear"}},
        {"wired Y1",
         {Series::Y1, Rerirez::Wired},
         {"Fn", "Save", "Num Link", "APC+", "APC Custom1", "APC Custom2", "Stroke Clear"}},
        {"wireless Y1",
         {Series::Y1, Rerirez::Hybrid},
         join({"Fn", "Save", "Num Link", "APC+", "APC Custom1", "APC Custom2", "Stroke Clear"},
              kHybrid)},
        {"wired W1",
         {Series::W1, Rerirez::Wired},
         {"Fn", "Save", "APC+", "APC Custom1", "APC Custom2", "Stroke Clear"}},
        {"wireless Q3: brightness keys are a Q4 thing off the cable",
         {Series::Q3, Rerirez::Hybrid},
         join({"Fn", "Save", "APC+", "APC Custom1", "APC Custom2", "Stroke Clear"}, kHybrid)},
        {"Q3S of unknown connection",
         {Series::Q3S, Rerirez::None},
         {"Fn", "Save", "APC+", "APC Custom1", "APC Custom2", "Stroke Clear"}},
        {"eight shortcut keys",
         {Series::Q3, Rerirez::Wired, false, true, false},
         {"Fn", "Save", "APC+", "APC Custom1", "APC Custom2", "LED Brt", "LED Col", "Stroke Clear",
          "Shortcut1", "Shortcut2", "Shortcut3", "Shortcut4", "Shortcut5", "Shortcut6", "Shortcut7",
          "Shortcut8"}},
        {"sixteen without shortcut keys: momentary maps only",
         {Series::Q3S, Rerirez::Wired, false, false, true},
         {"Fn", "Save", "Map1_Momentary", "Map2_Momentary", "Map1Fn_Momentary", "Map2Fn_Momentary",
          "APC+", "APC Custom1", "APC Custom2", "LED Brt", "LED Col", "Stroke Clear"}},
        {"third-generation APC",
         {Series::Q3, Rerirez::Wired, true},
         {"Fn", "Save", "Keymap+", "Keymap1 Select", "Keymap2 Select", "Keymap3 Select",
          "Keymap4 Select", "APC+", "APC-", "APC1 Select", "APC2 Select", "APC3 Select",
          "APC4 Select", "LED Brt", "LED Col", "Stroke Clear"}},
    };
    for (const Case& c : cases) {
        // Replaces the device of the previous case, so the rows do not depend on each other.
        connect(c.traits);
        EXPECT_EQ(labels(KeyMap::functionItems()), c.labels) << c.what;
    }
}

TEST_F(VendorKeys, AFullyEquippedQ4OffersSixtyTwoFunctions) {
    // Turns on every feature bit together with a wireless Q4, to reach the longest combination
    // tried here.
    connect({Series::Q4, Rerirez::Hybrid, true, true, true});
    const std::vector<KeyMapItem> items = KeyMap::functionItems();
    ASSERT_EQ(items.size(), 62u);
    const std::vector<std::string> names = labels(items);
    // A count alone could hide one wrong entry making up for a missing one, so labels that must
    // not appear on this model are ruled out by name.
    for (const char* absent : {"Num Link", "APC Custom1", "APC Custom2", "LED Col", "Pair Esc"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
    }
    // Codes rise through the list; 0x1022 lies between APC- and APC1 Select and is never offered.
    for (std::size_t i = 1; i < items.size(); ++i) {
        // Strictly rising codes also rule out duplicates.
        EXPECT_LT(items[i - 1].usage, items[i].usage) << items[i].nameUS;
        EXPECT_NE(items[i].usage, 0x1022);
    }
    // Fixed points spread over the list tie codes to labels. Shortcut numbers count up from
    // 0x10E0, so Shortcut9 is 0x10E0 + 8 = 0x10E8 and Shortcut16 is 0x10EF.
    const std::pair<std::uint16_t, std::string> anchors[] = {
        {0x1000, "Fn"},        {0x1017, "Keymap4 Select"}, {0x101F, "Map4Fn_Momentary"},
        {0x1021, "APC-"},      {0x1023, "APC1 Select"},    {0x103C, "Mouse R-Tilt"},
        {0x1040, "LED Brt"},   {0x1050, "Stroke Clear"},   {0x1084, "USB"},
        {0x10A0, "Pair Run"},  {0x10A2, "Pair Chk"},       {0x10B3, "Batt Chk"},
        {0x10E8, "Shortcut9"}, {0x10EF, "Shortcut16"}};
    for (const auto& [code, label] : anchors) {
        const auto found =
            std::find_if(items.begin(), items.end(),
                         [code = code](const KeyMapItem& i) { return i.usage == code; });
        ASSERT_NE(found, items.end()) << label;
        EXPECT_EQ(found->nameUS, label);
    }
    // Vendor functions have no translation and no counterpart in the operating system, so all four
    // labels agree and the system key code stays empty.
    for (const KeyMapItem& item : items) {
        EXPECT_EQ(item.type, KeyType::FUNCTION);
        EXPECT_EQ(item.nameJP, item.nameUS);
        EXPECT_EQ(item.nameMacJP, item.nameUS);
        EXPECT_EQ(item.nameMacUS, item.nameUS);
        EXPECT_FALSE(item.osKeycode.has_value());
        EXPECT_FALSE(item.drawTop);
    }
}

TEST_F(VendorKeys, CodesReadAsTheirLabelsForTheConnectedKeyboard) {
    struct Case {
        Rerirez rerirez;
        bool definition;  // a definition is bound
        Q3_KeyboardLanguagType language;
        std::uint16_t usage;
        std::string text;
    };
    using L = Q3_KeyboardLanguagType;
    // A code without a label on this keyboard is shown as hexadecimal digits, two for 0x007F and
    // four for 0x1234. The same code can therefore read differently: 0x1099 is "Pair Del" on a
    // wireless model but "1099" on a wired one. Likewise 0x1023 reads "APC Custom1" here, while
    // the fully equipped Q4 above lists it as "APC1 Select".
    const Case cases[] = {
        {Rerirez::Wired, false, L::Japanese, 0x00E0, "L-Ctrl"},
        {Rerirez::Wired, false, L::Japanese, 0x0006, "C"},
        {Rerirez::Wired, false, L::Japanese, 0x0005, "B"},
        {Rerirez::Wired, false, L::Japanese, 0x007F, "7F"},
        {Rerirez::Wired, false, L::Japanese, 0x1234, "1234"},
        {Rerirez::Wired, false, L::Japanese, 0x1099, "1099"},  // a wireless function on a cable
        {Rerirez::Hybrid, false, L::Japanese, 0x1099, "Pair Del"},
        {Rerirez::Wired, false, L::Japanese, 0x1023, "APC Custom1"},
        {Rerirez::Wired, false, L::Japanese, 0x10E0, "10E0"},  // no shortcut keys
        {Rerirez::Wired, false, L::Japanese, 0x10C0, "M1"},
        {Rerirez::Wired, false, L::Japanese, 0xC0E2, "Mute"},
        // Without a definition the US label; with one the Mac label of the layout.
        {Rerirez::Wired, false, L::Japanese, 0x0000, "Non(Unallocated)"},
        {Rerirez::Wired, true, L::Japanese, 0x0000, "Non(未割り当て)"},
        {Rerirez::Wired, false, L::Japanese, 0x002E, "="},
        {Rerirez::Wired, true, L::Japanese, 0x002E, "^"},
        {Rerirez::Wired, true, L::English, 0x002E, "="},
        {Rerirez::Wired, false, L::English, 0x0053, "Num Lock"},
        {Rerirez::Wired, true, L::English, 0x0053, "Clear"},
        {Rerirez::Wired, true, L::English, 0x00E2, "L-Opt / L-Alt"},
        {Rerirez::Wired, true, L::Japanese, 0x002A, "Back Space"},
        {Rerirez::Wired, true, L::English, 0x002A, "Delete(BS)"},
    };
    for (const Case& c : cases) {
        auto keyboard = connect({Series::Q3, c.rerirez});
        keyboard->keyboardLanguagType = c.language;
        // A path that is not empty is enough to count as a bound definition. The test sets only
        // this string and loads no definition itself.
        keyboard->profilePath = c.definition ? "/definitions/Q30A.q3k" : "";
        EXPECT_EQ(KeyMap::usage2text(c.usage), c.text) << std::hex << c.usage;
    }
}

TEST_F(VendorKeys, ButtonNamesNeverUseTheWindowsJapaneseLabel) {
    // The four labels all differ, so the returned text shows which one was chosen.
    const KeyMapItem item(KeyType::ALPHANUM, 0x0031, "jp", "us", "mac jp", "mac us");
    auto keyboard = connect({});
    // With no definition path the US label is used. Once a path is set, the keyboard's language
    // picks between the two Mac labels.
    EXPECT_EQ(KeyMap::keyButtonName(item), "us");
    keyboard->profilePath = "/definitions/Q30A.q3k";
    keyboard->keyboardLanguagType = Q3_KeyboardLanguagType::Japanese;
    EXPECT_EQ(KeyMap::keyButtonName(item), "mac jp");
    keyboard->keyboardLanguagType = Q3_KeyboardLanguagType::English;
    EXPECT_EQ(KeyMap::keyButtonName(item), "mac us");
}

// What the layers below the device model read of the connected device follows
// the entry as it changes, not as it was put in: the firmware's feature bits
// and the definition arrive after the connection.
TEST_F(VendorKeys, TheConnectedDeviceIsReadAfreshAtEveryCall) {
    const std::shared_ptr<KeyboardEntryQ3> keyboard = connect({Series::Q3S, Rerirez::Wired});
    // The baseline for a wired Q3S is eight functions. The later counts are compared with it and
    // not with a fixed number.
    const std::size_t plain = KeyMap::functionItems().size();
    EXPECT_FALSE(ConnectedDevice::traits().modelLoaded);
    // Changes the entry already in the store, without calling setDevice again. The eight extra
    // functions are Shortcut1 to Shortcut8, as the 16-key bit stays off.
    keyboard->keyboardSupport_ShortcutKey = true;
    // For a keyboard, a type name is enough to count as loaded, even though the definition path is
    // still empty.
    keyboard->keyboardType = "KALVERO_TEST";
    EXPECT_EQ(KeyMap::functionItems().size(), plain + 8);
    EXPECT_TRUE(ConnectedDevice::traits().modelLoaded);

    // Another kind of entry offers the plain keyboard's functions and counts
    // as loaded once it is bound to a definition.
    const auto mouse = std::make_shared<MouseEntry>();
    AppParam::setDevice(mouse);
    EXPECT_FALSE(ConnectedDevice::traits().modelLoaded);
    // A mouse has no keyboard type in this test, so here it is the definition path that turns
    // modelLoaded on.
    mouse->profilePath = "mouse.mou";
    EXPECT_TRUE(ConnectedDevice::traits().modelLoaded);
    AppParam::setDevice(nullptr);
    // An empty store is a valid state: the list falls back to the plain functions, and the loaded
    // flag of the mouse must not linger.
    EXPECT_EQ(KeyMap::functionItems().size(), plain);
    EXPECT_FALSE(ConnectedDevice::traits().modelLoaded);
}

}  // namespace
}  // namespace kalvero
