/*
 * Runs KeyboardEntryQ3 against simulated keyboards and checks both ends: the entry's state, and
 * the frames and working ROM on the keyboard's side. A KeyboardRig installs the HID backend, so it
 * is created before the entry opens and, being declared first, outlives it. Most tests open and
 * load the entry, clear the frame log and then act, so that the log holds just the frames of the
 * step under test. In that log 0xC1 marks page reads, 0xC2 page writes and 0xC3 status reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "CommonSource/Device/AppUtilKeyboardImages.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/UserProfile.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "KeyboardRig.h"
#include "LogLines.h"
#include "platform/core/TempFolder.h"

namespace kalvero {
namespace {

using test::connect;
using test::countLines;
using test::KeyboardRig;
constexpr std::int64_t kLocation = test::kRigLocation;

// Both ends of a range are included: {0, 3} gives pages 0, 1, 2 and 3. Sorting lets ranges be
// listed in any order, but overlapping ranges would list a page twice.
std::vector<int> expectedPages(std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<int> pages;
    for (const auto& [first, last] : ranges) {
        for (int p = first; p <= last; ++p)
            pages.push_back(p);
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

TEST(KeyboardSim, LoadReadsExactlyTheSelectedPages) {
    struct Case {
        const char* model;
        std::vector<int> pages;
    };
    const Case cases[] = {
        // A wired Q3 without feature bits.
        {"Q3UD110101", expectedPages({{0, 3}, {40, 44}, {48, 54}, {56, 95}, {190, 191}})},
        // A Q4 with every feature bit.
        {"Q4HA110101", expectedPages({{0, 3},
                                      {4, 6},
                                      {7, 39},
                                      {40, 44},
                                      {45, 45},
                                      {48, 54},
                                      {56, 95},
                                      {136, 177},
                                      {190, 191}})},
        // A Y1 with shortcut keys and third-generation APC: the reduced set.
        {"Y1HD110101", expectedPages({{0, 3},
                                      {4, 6},
                                      {7, 39},
                                      {40, 44},
                                      {45, 45},
                                      {48, 54},
                                      {56, 56},
                                      {60, 60},
                                      {64, 65},
                                      {72, 73},
                                      {80, 81},
                                      {88, 89},
                                      {136, 147},
                                      {154, 155},
                                      {162, 163},
                                      {170, 171},
                                      {190, 191}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        KeyboardRig sim(c.model);
        KeyboardEntryQ3 entry;
        ASSERT_EQ(entry.open(kLocation), AppError::NoError);
        // Drops the frames of open(), which already talks to the keyboard to learn its model
        // number.
        sim.clearLog();
        // The retry messages are read from standard output. The capture ends before the first
        // assertion, so a failed load cannot leave it running.
        testing::internal::CaptureStdout();
        const AppError loaded = entry.loadDeviceParam();
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_EQ(loaded, AppError::NoError);
        // A busy machine may make a read go out again (the device then sees
        // its page twice in a row); each page once otherwise, in order.
        std::vector<int> read = sim.pages(0xC1);
        const std::size_t sent = read.size();
        // unique() joins neighbours only: 40, 40, 41 becomes 40, 41, while a page read again later
        // stays in the list and fails the comparison.
        read.erase(std::unique(read.begin(), read.end()), read.end());
        EXPECT_EQ(read, c.pages);
        // Every repeat removed above has to be backed by a logged retry, so an entry that simply
        // reads pages twice still fails.
        EXPECT_LE(sent - read.size(), countLines(log, "keyboard not response! retry send report"));
    }
    // Checks the helper itself: 4 + 5 + 7 + 40 + 2 pages.
    EXPECT_EQ(expectedPages({{0, 3}, {40, 44}, {48, 54}, {56, 95}, {190, 191}}).size(), 58u);
}

TEST(KeyboardSim, ModelNumberDecoding) {
    using S = Q3_KeyboardSeries;
    using R = Q3_KeyboardRerirezType;
    using C = Q3_KeyboardColor;
    struct Case {
        const char* model;
        const char* firmware;
        S series;
        R connection;
        Q3_KeyboardLayoutType layout;
        Q3_KeyboardLanguagType language;
        Q3_KeyboardTargetType target;
        Q3_KeyboardTenkeyType tenkey;
        C keytop;
        C caseColour;
        bool apc;
        bool findOnly;
    };
    using L = Q3_KeyboardLayoutType;
    using G = Q3_KeyboardLanguagType;
    using T = Q3_KeyboardTargetType;
    using K = Q3_KeyboardTenkeyType;
    // The last four characters are two hex bytes, h1 for the keytops and h2 for the case, with the
    // colour in the low digit. "Q3SB111102" has h1 = 0x11, so bit 4 gives APC support and 1 gives
    // White, and h2 = 0x02 gives Black. In "W1HD111E8E" h2 = 0x8E sets bit 7 and still leaves E,
    // BlueGray. The last row shows the results for letters and colour digits that are not known:
    // no connection, no layout, Black.
    const Case cases[] = {
        // Q4 Hybrid: APC support whatever bit 4 of h1 says.
        {"Q4HA110201", "01.05", S::Q4, R::Hybrid, L::JPFull, G::Japanese, T::Windows, K::Full,
         C::Gray, C::White, true, false},
        {"Q3SB111102", "01.05", S::Q3S, R::Wired, L::USFull, G::English, T::Windows, K::Full,
         C::White, C::Black, true, false},
        // Mac layout: keytop digit 2 gives Black, not Gray.
        {"Q3UG110202", "01.05", S::Q3, R::Wired, L::JPMacTKL, G::Japanese, T::Mac, K::TenKeyLess,
         C::Black, C::Black, false, false},
        {"Q3UC110203", "01.05", S::Q3, R::Wired, L::JPTKL, G::Japanese, T::Windows, K::TenKeyLess,
         C::Gray, C::Ivory, false, false},
        // Bit 7 of h2: find-device-only.
        {"W1HD111E8E", "01.05", S::W1, R::Hybrid, L::USTKL, G::English, T::Windows, K::TenKeyLess,
         C::BlueGray, C::BlueGray, true, true},
        // A firmware version beginning "B0": find-device-only too.
        {"Y1UK110F0F", "B0.01", S::Y1, R::Wired, L::USCompact, G::English, T::Windows, K::Compact,
         C::Brown, C::Brown, false, true},
        {"Q3XZ110505", "01.05", S::Q3, R::None, L::None, G::English, T::Windows, K::TenKeyLess,
         C::Black, C::Black, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        KeyboardRig sim(c.model, c.firmware);
        KeyboardEntryQ3 entry;
        ASSERT_EQ(entry.open(kLocation), AppError::NoError);
        EXPECT_EQ(entry.modelNumber(), c.model);
        EXPECT_EQ(entry.keyboardSeries, c.series);
        EXPECT_EQ(entry.keyboardRerirezType, c.connection);
        EXPECT_EQ(entry.keyboardLayoutType, c.layout);
        EXPECT_EQ(entry.keyboardLanguagType, c.language);
        EXPECT_EQ(entry.keyboardTargetType, c.target);
        EXPECT_EQ(entry.keyboardTenkeyType, c.tenkey);
        EXPECT_EQ(entry.keyboardKeytopColor, c.keytop);
        EXPECT_EQ(entry.keyboardCaseColor, c.caseColour);
        EXPECT_EQ(entry.keyboardApcSupport, c.apc);
        EXPECT_EQ(entry.firmwareSupport_findDeviceOnly, c.findOnly);
        // These two follow the series and not the APC bit: the Q3S row has APC support and still
        // expects length 1 and no macros.
        EXPECT_EQ(entry.Q3Api_batteryInfoMemoryLength(), c.series == S::W1 ? 14 : 1);
        EXPECT_EQ(entry.keyboardSupport_Macro.load(), c.series == S::Q4 || c.series == S::Y1);
    }
}

TEST(KeyboardSim, ShortModelNumberLeavesTheAttributes) {
    KeyboardRig sim("Q4HA110101");
    KeyboardEntryQ3 entry;
    ASSERT_EQ(entry.CMD_WriteROM(0, {}), AppError::NoError);  // nothing open: nothing sent
    // hidOpen() connects without decoding a model number, so the entry keeps its initial
    // attributes; open() would have set them from the simulator's Q4.
    ASSERT_EQ(entry.hidOpen(kLocation), AppError::NoError);
    // A keyboard whose page 0 holds a five-character model: nine characters in all.
    ASSERT_EQ(entry.CMD_WriteROM(0, {'Q', '4', 'H', 'A', '1'}), AppError::NoError);
    entry.setModelNumber(std::string("Q4HA1"));
    // The analysis needs ten characters and gives up before it sets anything. Had it decoded the
    // first letters, the series would now be Q4 and the connection Hybrid.
    EXPECT_EQ(entry.Q3_AnalyzeDeviceInfo(), AppError::BadParam);
    EXPECT_EQ(entry.modelNumber(), "Q4HA10000");
    EXPECT_EQ(entry.keyboardSeries, Q3_KeyboardSeries::Q3);  // a new entry's values
    EXPECT_EQ(entry.keyboardRerirezType, Q3_KeyboardRerirezType::Wired);
    EXPECT_EQ(entry.keyboardLayoutType, Q3_KeyboardLayoutType::JPFull);
}

TEST(KeyboardSim, OnlyChangedPagesAreWritten) {
    KeyboardRig sim("Q3UD110101");
    KeyboardEntryQ3 entry;
    connect(entry, "Q3UD110101");
    sim.clearLog();
    // Nothing changed: nothing sent.
    ASSERT_EQ(entry.Q3_ApplyApcLevel(), AppError::NoError);
    EXPECT_TRUE(sim.pages(0xC2).empty());
    // One key's level in set 2: its page only (key 20 lives in page 60).
    KeytopEntryQ3* key = nullptr;
    // Looks the key up by its code, since its position in keytopList is not its number. The
    // pointer stays valid because the list is not resized afterwards.
    for (auto& k : entry.keytopList) {
        if (k.code == 20)
            key = &k;
    }
    ASSERT_NE(key, nullptr);
    key->apcLevel[1] = ApcLevel::Level4;
    ASSERT_EQ(entry.Q3_ApplyApcLevel(), AppError::NoError);
    EXPECT_EQ(sim.pages(0xC2), std::vector<int>{60});
    // APC levels take one byte per key. Set 1 starts at page 56 and set 2 four pages later, so key
    // 20 is byte (20 - 1) % 32 = 19 of page 60. Level4 is stored as 3.
    EXPECT_EQ(sim.workingPage(60)[19], 3);
    // A mode change writes page 48 and nothing else.
    sim.clearLog();
    // The key level changed above must not go out again: after a successful write the entry
    // compares with the new contents.
    entry.apcFunction = FunctionItem::Separate2;
    ASSERT_EQ(entry.Q3_ApplyApcLevel(), AppError::NoError);
    EXPECT_EQ(sim.pages(0xC2), std::vector<int>{48});
    EXPECT_EQ(sim.workingPage(48)[0], 5);
}

TEST(KeyboardSim, AFailedPageWriteIsSentAgain) {
    KeyboardRig sim("Q3UD110101");
    KeyboardEntryQ3 entry;
    connect(entry, "Q3UD110101");
    sim.clearLog();
    // Added after connect(), so that the fault meets the write below and not the load.
    sim.device()->addFault(devsim::Fault{devsim::FaultKind::WriteError, 1, 0, 1});
    ASSERT_EQ(entry.Q3_SetInfo(Q3_FirmwareInfo::DeviceName, "Desk"), AppError::DevceWrite);
    EXPECT_NE(sim.workingPage(40)[0], 'D');
    // The call passes no data: the entry has kept the page with the new name although the write
    // failed, and sends that.
    ASSERT_EQ(entry._CMD_WriteWithUpdateROM(40), AppError::NoError);
    // The keyboard logs the refused frame too, hence page 40 twice.
    EXPECT_EQ(sim.pages(0xC2), (std::vector<int>{40, 40}));
    EXPECT_EQ(sim.workingPage(40)[0], 'D');
    // The identity pages are never written.
    EXPECT_EQ(entry.Q3_SetInfo(Q3_FirmwareInfo::ModelNumber, "X"), AppError::BadParam);
    EXPECT_EQ(entry.Q3_SetInfo(Q3_FirmwareInfo::HardNumber, "X"), AppError::BadParam);
    // Still the two writes from above, so both refusals happened before anything was sent.
    EXPECT_EQ(sim.pages(0xC2).size(), 2u);
}

TEST(KeyboardSim, DefinitionAndSimulatedKeyboardAgree) {
    for (const char* model :
         {"Q4HA110101", "Q3UD110101", "W1HC110101", "Y1HD110101", "Q3SI110101"}) {
        SCOPED_TRACE(model);
        KeyboardRig sim(model);
        KeyboardEntryQ3 entry;
        connect(entry, model);
        // The catalogue serves as the common reference: the fourth character of the model number
        // selects the layout, against which the names and key codes of the loaded entry are
        // compared.
        const auto* layout = layouts::LayoutCatalog::layoutFor(
            *layouts::LayoutCatalog::familyOfModel(model), model[3]);
        ASSERT_NE(layout, nullptr);
        std::size_t keys = 0;
        for (const KeytopEntryQ3& key : entry.keytopList) {
            if (key.type != KeytopEntryType::Button)
                continue;
            ++keys;
            const auto* source = layout->keyByNumber(key.code);
            ASSERT_NE(source, nullptr) << key.name;
            EXPECT_EQ(key.name, source->name);
            EXPECT_EQ(key.keycode[0][0], source->usage) << key.name;
        }
        // The loop sees only keys the entry has; the count finds those the definition lacks.
        EXPECT_EQ(keys, layout->keys().size());
    }
}

// A Y1 loads keys 1 to 32 only. Bound to a definition with more keys (any
// definition may be installed), a change of a key beyond them must not write
// the page the load never read: that would send zeros over its other keys.
TEST(KeyboardSim, KeysTheLoadNeverReadAreRefusedUnsent) {
    KeyboardRig sim("Y1HC110101");  // a Y1 answering with a tenkeyless matrix
    KeyboardEntryQ3 entry;
    // The definition is bound before open(), as in connect(), but belongs to a Q3 with the same
    // layout letter.
    ASSERT_EQ(entry.loadProfile(test::definitionPath("Q3UC110101")), AppError::NoError);
    ASSERT_EQ(entry.open(kLocation), AppError::NoError);
    ASSERT_EQ(entry.loadDeviceParam(), AppError::NoError);
    EXPECT_TRUE(entry.isKeyLoaded(32));
    EXPECT_FALSE(entry.isKeyLoaded(33));
    // Kept for the comparison at the end. It must not be all zeros, or a page overwritten with
    // zeros would go unnoticed.
    const std::vector<std::uint8_t> page71 = sim.workingPage(71);
    ASSERT_NE(page71, std::vector<std::uint8_t>(32, 0));  // F-keys live there
    sim.clearLog();

    // Key codes take two bytes, so a page holds 16 keys and this side starts at page 64. Key 124
    // is in page 64 + (124 - 1) / 16 = 71, beyond the pages 64 and 65 that a Y1 load reads.
    EXPECT_EQ(entry.Q3_SetKeymapCode(Q3_KeymapSide::A_Normal, 124, 0x0068), AppError::BadParam);
    // No level was changed, yet the call is refused as a whole, because the list holds keys that
    // were never loaded.
    EXPECT_EQ(entry.Q3_ApplyApcLevel(), AppError::BadParam);
    platform::TempFolder folder;
    const std::string path = folder.path() + "/Y1.prf";
    // Saving a profile and reading it back work with such an entry; only applying it to the
    // keyboard is refused.
    ASSERT_EQ(UserProfile::Write(path, entry.profileExt(), entry, ""), AppError::NoError);
    UserProfileFile profile;
    ASSERT_EQ(UserProfile::Read(path, entry.profileExt(), profile), AppError::NoError);
    EXPECT_EQ(UserProfile::Apply(entry, profile, {}), AppError::BadParam);
    // The log is empty altogether, so the refused calls sent no reads either.
    EXPECT_TRUE(sim.device()->frameLog().records().empty());

    // A key the load did read still changes, and only its page goes out.
    EXPECT_EQ(entry.Q3_SetKeymapCode(Q3_KeymapSide::A_Normal, 20, 0x0068), AppError::NoError);
    // Key 20 is in page 64 + (20 - 1) / 16 = 65.
    EXPECT_EQ(sim.pages(0xC2), std::vector<int>{65});
    EXPECT_EQ(sim.workingPage(71), page71);
}

// The Y1 as built: all its keys within the pages the load reads, so APC
// levels and profiles apply.
TEST(KeyboardSim, TheY1PadTakesItsSettings) {
    KeyboardRig sim("Y1HD110101");
    KeyboardEntryQ3 entry;
    connect(entry, "Y1HD110101");
    for (const KeytopEntryQ3& key : entry.keytopList) {
        // Entries that are not buttons are exempt from the check.
        EXPECT_TRUE(key.type != KeytopEntryType::Button || entry.isKeyLoaded(key.code)) << key.name;
    }
    entry.keytopList.front().apcLevel[0] = ApcLevel::User05;
    sim.clearLog();
    EXPECT_EQ(entry.Q3_ApplyApcLevel(), AppError::NoError);
    // The first set's levels for keys 1 to 32 fill page 56, so one changed level there costs one
    // page write.
    EXPECT_EQ(sim.pages(0xC2), std::vector<int>{56});
}

// Every definition the suite ships finds its three pictures, with and
// without legends.
TEST(KeyboardSim, EveryShippedDefinitionResolvesItsPictures) {
    const std::string folder = *platform::Folders::resources() + "/Profile";
    int definitions = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        if (file.path().extension() != ".q3k") {
            continue;
        }
        SCOPED_TRACE(name);
        // A definition's file name is the three-character family code followed by the layout
        // letter.
        const auto* family = layouts::LayoutCatalog::family(name.substr(0, 3));
        ASSERT_NE(family, nullptr);
        // The ending gives h1 = 0x01, white keytops, and h2 = 0x02, a black case. The colour
        // checks at the end of the loop rely on these two digits.
        const std::string model = family->modelPrefix + name.substr(3, 1) + "110102";
        KeyboardRig sim(model);
        auto entry = std::make_shared<KeyboardEntryQ3>();
        ASSERT_EQ(entry->loadProfile(file.path().string()), AppError::NoError);
        ASSERT_EQ(entry->open(kLocation), AppError::NoError);
        // getKeyboardImagePath takes no keyboard; it works on the current device.
        AppParam::setDevice(entry);
        for (const bool mapping : {false, true}) {
            const auto [images, area] = AppUtil::getKeyboardImagePath(mapping);
            for (const std::string& picture : {images.keyBody, images.keyPanel, images.keyButton}) {
                EXPECT_FALSE(picture.empty());
                EXPECT_TRUE(std::filesystem::is_regular_file(*platform::Folders::resources() + "/" +
                                                             picture))
                    << picture;
            }
        }
        // Nothing fell back to another colour.
        EXPECT_EQ(entry->keyboardCaseColor, Q3_KeyboardColor::Black);
        EXPECT_EQ(entry->keyboardKeytopColor, Q3_KeyboardColor::White);
        // Takes the entry out of the shared state before it is closed and its simulator goes away
        // at the end of the pass.
        AppParam::setDevice(nullptr);
        entry->close(true);
        ++definitions;
    }
    // An exact count, so that an empty folder cannot pass. It has to change whenever a definition
    // is added or removed.
    EXPECT_EQ(definitions, 40);
}

TEST(KeyboardSim, StatusCountersAndWirelessState) {
    KeyboardRig sim("W1HC110101");
    KeyboardEntryQ3 entry;
    connect(entry, "W1HC110101");
    sim.clearLog();
    ASSERT_EQ(entry.Q3_UpdateHeatmap(Q3_MemorySurface::RAM), AppError::NoError);
    int reads = 0;
    for (const auto& record : sim.device()->frameLog().records()) {
        if (record.fromHost && record.bytes[3] == 0xC3)
            ++reads;
    }
    EXPECT_EQ(reads, 18);  // sixteen counter items, pairing state and last slot

    // What the keyboard reports, decoded: set in the simulator, read through the entry.
    const auto control = [&sim](std::string_view name, std::vector<std::int64_t> values) {
        std::string error;
        ASSERT_TRUE(sim.device()->control(name, values, error)) << error;
    };
    for (const auto& [reported, read] : {std::pair{57, 57}, std::pair{100, 100}, std::pair{0, 0},
                                         std::pair{101, 0}, std::pair{255, 0}}) {
        control("battery", {reported});
        // A start value that no row expects, so an output left untouched cannot pass for a level
        // of 0.
        std::uint8_t battery = 0xEE;
        ASSERT_EQ(entry.Q3_GetBatteryRemainIndex(battery), AppError::NoError);
        EXPECT_EQ(battery, read) << reported;  // above 100 is no level
    }
    control("pairing", {1, 0, 2, 3});
    std::vector<std::uint8_t> pairing;
    EXPECT_EQ(entry.Q3_GetSlotPairingStatus(pairing), AppError::NoError);
    EXPECT_EQ(pairing, (std::vector<std::uint8_t>{1, 0, 2, 3}));
    control("slot", {3});
    int slot = 0;
    EXPECT_EQ(entry.Q3_GetSlotLastRerirezed(slot), AppError::NoError);
    EXPECT_EQ(slot, 3);
    // The simulator counts keys from 1 while Q3_ReadKeyStatus takes an index from 0, so key 5 is
    // read back as index 4. The other two values are the pressed state and the raw sensor reading.
    control("key", {5, 1, 321});
    Q3_KeyStatus status;
    EXPECT_EQ(entry.Q3_ReadKeyStatus(4, status), AppError::NoError);  // key 5
    EXPECT_EQ(status.status, 1u);
    EXPECT_EQ(status.RawData, 321);
    EXPECT_EQ(status.Maximum, 400);  // the simulated sensor's travel
    // The same status object is used again, so the zeros show that the call replaces the 1 and 321
    // left by key 5.
    EXPECT_EQ(entry.Q3_ReadKeyStatus(5, status), AppError::NoError);  // key 6: released
    EXPECT_EQ(status.status, 0u);
    EXPECT_EQ(status.RawData, 0);
    // Index 128 would be key 129. It is refused with an error and not cut down to the last key.
    EXPECT_EQ(entry.Q3_ReadKeyStatus(128, status), AppError::BadParam);
    EXPECT_EQ(entry.Q3_UpdateMemory(Q3_MemorySurface::RAM, 161), AppError::BadParam);
}

}  // namespace
}  // namespace kalvero
