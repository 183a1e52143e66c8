/*
 * Follows a device to the program's device list: enumDeviceProfile() fills the global
 * AppParam::targetProfileList with definitions, isTargetDevice() finds the one that claims a
 * vendor and product ID, GetDevicePathList() lists the claimed devices on the bus, and
 * syncDeviceList() completes, sorts and prunes that list against an older one. Tests that need a
 * bus serve simulated devices through BusRig; the hot-plug tests also need a main loop, where the
 * callbacks arrive. The definition list belongs to the whole process and outlives a test, so a
 * test that relies on it scans, assigns or clears it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Device/DeviceEnumerator.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/MouseProfile.h"
#include "DefinitionFixtures.h"
#include "devsim/SimRig.h"
#include "platform/core/Folders.h"
#include "platform/core/MainThread.h"
#include "platform/core/TempFolder.h"
#include "platform/hid/HidBackend.h"
#include "support/PlugWatch.h"
#include "support/QtMainLoop.h"

namespace kalvero {
namespace {

using test::pumpUntil;

using Entry = DeviceEnumerator::DeviceEnumEntry;
using EntryList = DeviceEnumerator::EntryList;
using test::DefinitionSpec;

// Simulated devices served in process as the program's HID backend.
struct BusRig {
    devsim::test::SimRig sim;
    // The backend is process-wide, so the rig must exist before devices are listed or polling
    // starts. Lock markers are named after locations, which the tests reuse, so leftovers are
    // removed first.
    explicit BusRig(const std::vector<std::string>& lines) : sim(lines) {
        platform::HidBackend::setCurrent(sim.backend);
        DeviceLockFile::deletefolder();
    }
    // This body runs before the member sim is destroyed, so the process-wide backend is cleared
    // while the simulated bus still exists.
    ~BusRig() {
        platform::HidBackend::setCurrent(nullptr);
        DeviceLockFile::deletefolder();
    }
};

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
std::vector<std::string> models(const EntryList& list) {
    std::vector<std::string> result;
    for (const auto& entry : list) {
        result.push_back(entry->modelNumber);
    }
    return result;
}

// A null definition gives "", so a failed binding shows as a plain mismatch instead of a crash.
std::string fileOf(const std::shared_ptr<DeviceProfile>& definition) {
    return definition ? std::filesystem::path(definition->profilePath).filename().string() : "";
}

// syncDeviceList() asks no device when both model number and firmware version are filled in, so
// tests that pass both need no bus.
std::shared_ptr<Entry> entry(std::int64_t location, std::string model, std::string firmware = "") {
    auto e = std::make_shared<Entry>();
    e->isEnable = true;
    e->deviceLocation = location;
    e->modelNumber = std::move(model);
    e->firmVersion = std::move(firmware);
    return e;
}

// ---------------------------------------------------------------- definition scan

TEST(DefinitionScan, NewestOfEachModelFromResourcesAndTheComputerWideFolder) {
    platform::TempFolder temp;
    // Declared after temp, so it is destroyed before the folder that holds its files.
    test::FixtureResources resources(temp.path() + "/resources");
    using test::sharedDefinition;
    // The version text becomes one number: the first part times 1000, plus the second, plus the
    // third divided by 1000. QXA_1_3_0 thus gives 1003.0.
    test::writeDefinition(resources.profile("A.q3k"),
                          {.type = "KeyboardQ3", .model = "QXA", .version = "QXA_1_3_0"});
    test::writeDefinition(resources.profile("C.q3k"), {.model = "QYC", .version = "QYC_1_2_0"});
    // 1001.999: too old.
    test::writeDefinition(resources.profile("E.key"), {.model = "QZE", .version = "QZE_1_1_999"});
    // Three version numbers are needed, none of them above 999.
    test::writeDefinition(resources.profile("F.key"), {.model = "QZF", .version = "QZF_1_2"});
    test::writeDefinition(resources.profile("G.key"), {.model = "QZG", .version = "QZG_1_1000_0"});
    // 1002.5 loses to the resources' 1003.0; an equal version from the
    // computer-wide folder wins and moves to the end.
    test::writeDefinition(sharedDefinition("B.key"), {.model = "QXA", .version = "QXA_1_2_500"});
    // Replaces C.q3k, so one QYC definition remains. It also marks the lower bound: 1002.0 is
    // accepted where E.key's 1001.999 is not.
    test::writeDefinition(sharedDefinition("D.key"), {.model = "QYC", .version = "QYC_1_2_0"});
    test::writeDefinition(sharedDefinition("H.mou"),
                          {.type = "Mouse", .model = "KMH", .version = "KMH_1_2_0"});
    // Only .key and .mou are taken from there, compared exactly.
    test::writeDefinition(sharedDefinition("N.q3k"), {.model = "QN1", .version = "QN1_1_9_0"});
    test::writeDefinition(sharedDefinition("N.KEY"), {.model = "QN2", .version = "QN2_1_9_0"});
    std::ofstream(sharedDefinition("Z.key")) << "not an archive";

    DeviceEnumerator enumerator;
    // The last load tried (Z.key) failed; the scan goes on regardless.
    EXPECT_NE(enumerator.enumDeviceProfile(false), AppError::NoError);
    // A reference to the process-wide list, not a copy: after the second scan below it shows the
    // new contents.
    const auto& list = AppParam::targetProfileList;
    // Three of the eleven files remain: E, F and G fail the version rules, B and C lose to another
    // definition of their model, both N files have an extension not taken from that folder, and Z
    // does not load.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(fileOf(list[0]), "A.q3k");
    EXPECT_DOUBLE_EQ(list[0]->dProfileVersion, 1003.0);
    EXPECT_EQ(list[1]->profilePath, sharedDefinition("D.key"));
    EXPECT_DOUBLE_EQ(list[1]->dProfileVersion, 1002.0);
    EXPECT_EQ(fileOf(list[2]), "H.mou");
    EXPECT_NE(dynamic_cast<MouseProfile*>(list[2].get()), nullptr);

    // Verifying drops keyboard definitions without their pictures, except
    // newer-series ones; a mouse definition is no keyboard definition.
    std::filesystem::remove(sharedDefinition("Z.key"));
    // With Z.key gone the last load succeeds, hence NoError. The scan rebuilds the list instead of
    // adding to it, and D.key is the one dropped.
    EXPECT_EQ(enumerator.enumDeviceProfile(true), AppError::NoError);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(fileOf(list[0]), "A.q3k");
    EXPECT_EQ(fileOf(list[1]), "H.mou");
    // Later scans read the same folder, so these definitions must not stay behind.
    std::filesystem::remove_all(platform::Folders::computerSharedFolder());
}

TEST(DefinitionScan, TheBuiltResourcesHoldEveryKeyboardFamilyAndTheMouse) {
    // Start from the resources alone: a definition left in the computer-wide folder could change
    // the count and the order.
    std::filesystem::remove_all(platform::Folders::computerSharedFolder());
    DeviceEnumerator enumerator;
    EXPECT_EQ(enumerator.enumDeviceProfile(false), AppError::NoError);
    const auto& list = AppParam::targetProfileList;
    // Counting the archives on disk keeps the test valid when a family is added. Equality with the
    // list also means that no archive was refused and no two share a model number, since the scan
    // keeps one definition per model.
    std::size_t archives = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(*platform::Folders::resources() + "/Profile")) {
        const auto extension = file.path().extension();
        archives += extension == ".q3k" || extension == ".key" || extension == ".mou";
    }
    ASSERT_EQ(list.size(), archives);
    // "KM1.mou" sorts before every ".q3k".
    EXPECT_EQ(fileOf(list.front()), "KM1.mou");
    EXPECT_EQ(list.front()->modelNumber, "KM1");
    EXPECT_EQ(list.front()->vendorID, "4B56");
    EXPECT_FALSE(list.front()->multiDeviceModel);
}

// ---------------------------------------------------------------- target test

TEST(TargetDevice, ClaimsByFamily) {
    // Definitions hold their IDs as hexadecimal text while a device gives numbers, so letter case
    // and leading zeros must not matter: "4b56" matches 0x4B56, and "00FF" and "ff" both match
    // 0xFF.
    const auto keyboard = [](std::string type, std::string vendor, std::string product) {
        auto p = std::make_shared<KeyboardProfile>();
        p->type = std::move(type);
        p->vendorID = std::move(vendor);
        p->productID = std::move(product);
        return p;
    };
    auto mouse = std::make_shared<MouseProfile>();
    mouse->type = "Mouse";
    mouse->vendorID = "4B56";
    mouse->productID = "0201";
    // The expected results are positions in this list, counted from 0. Position 2 has a vendor ID
    // that is no hexadecimal number and must be passed over. Position 5 would suit 0x310 as well,
    // but position 3 comes first.
    AppParam::targetProfileList = {mouse,
                                   keyboard("Keyboard", "4b56", "0100"),
                                   keyboard("KeyboardQ3", "zz", "0302"),
                                   keyboard("KeyboardQ3", "4B56", "0302"),
                                   keyboard("Keyboard", "00FF", "ff"),
                                   keyboard("KeyboardQ3", "4B56", "0303")};
    using T = EnumDeviceType;
    // expected is the position of the claiming definition, or -1 when none claims the device.
    struct Case {
        std::int32_t product, vendor;
        std::vector<T> families;
        int expected;
    };
    // KeyboardQ3 covers products 0x300 to 0x330 inclusive; 0x2FF and 0x331 lie just outside. The
    // other family needs vendor and product to match exactly. When the first family given does not
    // claim a device, the next is tried: 0x100 with both families gives 1. An empty family list
    // claims nothing.
    const Case cases[] = {
        // A newer keyboard is claimed by the first newer-series definition of
        // its vendor, whatever that definition's product ID; never by the
        // mouse or an older keyboard definition that comes first.
        {0x310, 0x4B56, {T::KeyboardQ3}, 3},
        {0x300, 0x4B56, {T::KeyboardQ3}, 3},
        {0x330, 0x4B56, {T::KeyboardQ3}, 3},
        {0x331, 0x4B56, {T::KeyboardQ3}, -1},
        {0x2FF, 0x4B56, {T::KeyboardQ3}, -1},
        {0x201, 0x4B56, {T::KeyboardQ3}, -1},
        {0x201, 0x4B56, {T::KeyboardQ2_Mouse}, 0},
        {0x100, 0x4B56, {T::KeyboardQ2_Mouse}, 1},
        {0xFF, 0xFF, {T::KeyboardQ2_Mouse}, 4},
        {0x100, 0x4B56, {T::KeyboardQ3, T::KeyboardQ2_Mouse}, 1},
        {0x310, 0x4B56, {T::KeyboardQ2_Mouse, T::KeyboardQ3}, 3},
        {0x310, 0x4B56, {}, -1},
        {0x201, 0x1234, {T::KeyboardQ3, T::KeyboardQ2_Mouse}, -1},
    };
    DeviceEnumerator enumerator;
    for (const Case& c : cases) {
        EXPECT_EQ(enumerator.isTargetDevice(c.product, c.vendor, c.families), c.expected)
            << std::hex << c.product << " " << c.vendor;
    }
}

// ---------------------------------------------------------------- listing and merge

TEST(DeviceList, ListsClaimedDevicesAndMergesThemWithTheirDefinitions) {
    // Four of the six devices are claimed: 0x331 lies one above the newer-series range, and 0x999
    // matches no definition.
    BusRig rig({"keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05",
                "keyboard-q3 Q3SB1A1002 0x01200000 usb 01.02",
                "keyboard-q3 Q4HA1E1102 0x3A5B7C01 bluetooth 01.05",
                "mouse KM1A 0x01300000 usb 01.10",
                "keyboard-q3 Y1HA1E1102 0x01400000 usb 01.05 product=817",  // 0x331
                "mouse KM1B 0x01500000 usb 01.10 product=2457"});           // 0x999
    DeviceEnumerator enumerator;
    // Must precede the listing, which matches the devices against the definitions found here.
    enumerator.enumDeviceProfile(false);

    // One family is requested, so the mouse is left out although it is on the bus.
    EntryList keyboards = enumerator.GetDevicePathList({EnumDeviceType::KeyboardQ3});
    ASSERT_EQ(keyboards.size(), 3u);
    for (const auto& k : keyboards) {
        EXPECT_TRUE(k->isEnable);
        EXPECT_EQ(k->vendorID, 0x4B56u);
        EXPECT_EQ(k->productID, 0x310u);
        EXPECT_EQ(k->isBLEDevice, k->deviceLocation == 0x3A5B7C01);
        // Newer-series definitions serve several models: the device is asked.
        EXPECT_EQ(k->modelNumber, "");
        EXPECT_FALSE(k->profile);
    }

    EntryList all = enumerator.GetDevicePathList(
        {EnumDeviceType::KeyboardQ3, EnumDeviceType::KeyboardQ2_Mouse});
    ASSERT_EQ(all.size(), 4u);
    // The mouse is looked up by location because the order of the listing is not assumed. The
    // result is checked before the cast, which would turn a negative position into a huge index.
    const int mouseAt = enumerator.getDeviceListIndex(all, std::int64_t{0x01300000});
    ASSERT_GE(mouseAt, 0);
    const auto mouse = all[static_cast<std::size_t>(mouseAt)];
    // A single-model definition is bound by the listing.
    EXPECT_EQ(mouse->modelNumber, "KM1");
    EXPECT_EQ(fileOf(mouse->profile), "KM1.mou");

    // With an empty old list nothing is known yet, so the devices are asked for model and
    // firmware. The answer then selects a newer-series definition: Q4HA1E leads to Q40A.q3k,
    // Q3SB1A to Q3SB.q3k. The mouse keeps its definition, but the reported KM1A0000 replaces the
    // KM1 taken from it.
    const EntryList merged = enumerator.syncDeviceList(all, {});
    // The model numbers as the devices report them.
    EXPECT_EQ(models(merged), (std::vector<std::string>{"KM1A0000", "Q3SB1A", "Q4HA1E", "Q4HA1E"}));
    // Equal model numbers are ordered by location, so 0x01100000 comes before 0x3A5B7C01.
    EXPECT_EQ(merged[2]->deviceLocation, 0x01100000);
    EXPECT_EQ(merged[3]->deviceLocation, 0x3A5B7C01);
    EXPECT_EQ(merged[0]->firmVersion, "01.10");
    EXPECT_EQ(fileOf(merged[0]->profile), "KM1.mou");
    EXPECT_EQ(fileOf(merged[1]->profile), "Q3SB.q3k");
    EXPECT_EQ(fileOf(merged[2]->profile), "Q40A.q3k");
    EXPECT_EQ(merged[2]->profile->type, "KeyboardQ3");
    // The entries are shared: the merge changed those of the listing.
    EXPECT_EQ(all, merged);
}

TEST(DeviceList, ABluetoothDeviceThatDoesNotAnswerIsLoggedAndDropped) {
    BusRig rig({"keyboard-q3 Q4HA1E1102 0x3A5B7C01 bluetooth 01.05"});
    // The fault strikes writes, so the keyboard is still listed; the merge is the first step that
    // needs an answer from it.
    rig.sim.server->device(0x3A5B7C01)->addFault(devsim::Fault{devsim::FaultKind::WriteError, 10});
    DeviceEnumerator enumerator;
    enumerator.enumDeviceProfile(false);
    EntryList list = enumerator.GetDevicePathList({EnumDeviceType::KeyboardQ3});
    ASSERT_EQ(list.size(), 1u);
    testing::internal::CaptureStdout();
    const EntryList merged = enumerator.syncDeviceList(list, {});
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(merged.empty());
    // The message gives the location in decimal: 979074049 is 0x3A5B7C01.
    EXPECT_NE(log.find("syncDeviceList(newDeviceList:oldDeviceList:) : Failed to retrieve "
                       "information via Bluetooth connection. location=979074049"),
              std::string::npos)
        << log;
    // Without an answer the model number stays empty. The line break in the search text makes sure
    // that nothing follows the colon.
    EXPECT_NE(log.find("[Error] Not found profile : \n"), std::string::npos) << log;
}

// The archive name comes from the first four characters of the model number. Q3SB stays as it is,
// while an H or U in third place becomes 0: Q3UB gives Q30B, W1HK gives W10K and Y1HD gives Y10D.
// An entry that leads to no archive is logged and left out, so seven entries give four.
TEST(DeviceList, NewerSeriesKeyboardsBindTheirResourceArchiveByModelNumber) {
    DeviceEnumerator enumerator;
    enumerator.enumDeviceProfile(false);
    // Model and firmware known: nobody is asked.
    EntryList list = {entry(1, "Q3SB1A1002", "01.02"), entry(2, "Q3UB1A1002", "01.02"),
                      entry(3, "Y1HD1E1102", "01.05"), entry(4, "W1HK1E1102", "01.05"),
                      entry(5, "Q4", "01.05"),         entry(6, "Q4H/1E1102", "01.05"),
                      entry(7, "Q4HZ1E1102", "01.05")};
    testing::internal::CaptureStdout();
    const EntryList merged = enumerator.syncDeviceList(list, {});
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(models(merged),
              (std::vector<std::string>{"Q3SB1A1002", "Q3UB1A1002", "W1HK1E1102", "Y1HD1E1102"}));
    EXPECT_EQ(fileOf(merged[0]->profile), "Q3SB.q3k");
    EXPECT_EQ(fileOf(merged[1]->profile), "Q30B.q3k");
    EXPECT_EQ(fileOf(merged[2]->profile), "W10K.q3k");
    EXPECT_EQ(fileOf(merged[3]->profile), "Y10D.q3k");
    // Too short, a character that would change the path, no such archive.
    for (const char* model : {"Q4\n", "Q4H/1E1102\n", "Q4HZ1E1102\n"}) {
        // The line break after the model number keeps "Q4" from being found in the message about
        // Q4HZ1E1102.
        EXPECT_NE(log.find(std::string("[Error] Not found profile : ") + model), std::string::npos)
            << log;
    }
}

TEST(DeviceList, SortsByModelNumberThenLocation) {
    // The entries below bring their own definition, so none has to be found in the global list.
    AppParam::targetProfileList.clear();
    DeviceEnumerator enumerator;
    auto single = std::make_shared<MouseProfile>();
    EntryList list = {entry(9, "B", "1"), entry(8, "A", "1"), entry(5, "B", "1"),
                      entry(7, "A", "1")};
    // The merge drops entries without a definition, so each gets one; sharing a single object is
    // enough here.
    for (const auto& e : list) {
        e->profile = single;
    }
    const EntryList merged = enumerator.syncDeviceList(list, {});
    std::vector<std::int64_t> locations;
    for (const auto& e : merged) {
        locations.push_back(e->deviceLocation);
    }
    // The input B9, A8, B5, A7 comes out as A7, A8, B5, B9: the location decides only between
    // equal model numbers.
    EXPECT_EQ(models(merged), (std::vector<std::string>{"A", "A", "B", "B"}));
    EXPECT_EQ(locations, (std::vector<std::int64_t>{7, 8, 5, 9}));
}

TEST(DeviceList, ADisabledEntryStaysDisabledAndIsNotAskedAgain) {
    BusRig rig({"keyboard-q3 Q4HA1E1102 0x00000005 usb 01.05", "mouse KM1A 0x00000006 usb 01.10"});
    DeviceEnumerator enumerator;
    enumerator.enumDeviceProfile(false);
    // entry() makes enabled entries without a firmware version unless one is given. With the
    // version empty, it is the disabled state alone that keeps the device from being asked.
    const auto disabled = [](std::int64_t location, std::string model) {
        auto e = entry(location, std::move(model));
        e->isEnable = false;
        return e;
    };
    // Old and fresh entries are paired by location, so these use the locations of the simulated
    // devices.
    const EntryList old = {disabled(5, "Q4HA1E1102"), disabled(6, "KM1A")};
    EntryList fresh = enumerator.GetDevicePathList(
        {EnumDeviceType::KeyboardQ3, EnumDeviceType::KeyboardQ2_Mouse});
    ASSERT_EQ(fresh.size(), 2u);
    testing::internal::CaptureStdout();
    // The disabled state and model number pass to the fresh entry at the same location, so KM1A
    // replaces the KM1 set by the listing. Nobody is asked, and the firmware version therefore
    // stays empty.
    const EntryList merged = enumerator.syncDeviceList(fresh, old);
    const std::string log = testing::internal::GetCapturedStdout();
    // The keyboard had no definition from the listing: dropped. The mouse's
    // single-model definition keeps it, disabled, with its old model number.
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0]->deviceLocation, 6);
    EXPECT_FALSE(merged[0]->isEnable);
    EXPECT_EQ(merged[0]->modelNumber, "KM1A");
    EXPECT_EQ(merged[0]->firmVersion, "");
    EXPECT_NE(log.find("[Error] Not found profile : Q4HA1E1102"), std::string::npos) << log;
    for (const std::int64_t location : {5, 6}) {
        EXPECT_EQ(rig.sim.server->device(location)->frameLog().size(), 0u);  // never asked
    }
}

// ---------------------------------------------------------------- hot-plug

class HotPlug : public test::QtMainLoop {
  protected:
    struct Counts {
        int in = 0;
        int off = 0;
        // Latches: one callback off the main thread leaves it true, whatever later calls do.
        bool offMain = false;
    };
    // The callbacks keep a reference to counts, so counts must outlive the last event delivered to
    // them.
    static void install(DeviceEnumerator& enumerator, Counts& counts) {
        enumerator.plugInDeviceCallback = [&counts] {
            ++counts.in;
            counts.offMain = counts.offMain || !platform::isMainThread();
        };
        enumerator.plugOffDeviceCallback = [&counts] {
            ++counts.off;
            counts.offMain = counts.offMain || !platform::isMainThread();
        };
    }
};

TEST_F(HotPlug, OneCallbackPerPlugAndUnplugOnTheMainThread) {
    BusRig rig({"keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05"});
    auto enumerator = std::make_shared<DeviceEnumerator>();
    enumerator->startPolling();
    // A second registration would show up as two calls per plug, which the exact counts below
    // would catch.
    enumerator->startPolling();  // registers nothing more
    EXPECT_TRUE(enumerator->isPolling());
    // Must be made after startPolling(), so that it hears of an event later than the enumerator's
    // own watch; the wait for the removal relies on that order.
    const test::PlugWatch bus;
    // The arrival of the device already present comes when the main loop runs;
    // the callbacks are not installed yet, so it is dropped. It has run once a
    // call queued after it has.
    ASSERT_TRUE(test::pumpPastQueue());
    Counts counts;
    install(*enumerator, counts);

    std::string error;
    auto mouse = devsim::DeviceSpec::parseLine("mouse KM1A 0x01300000 usb 01.10", error);
    ASSERT_TRUE(rig.sim.server->plug(*mouse, error)) << error;
    // Pumping stops as soon as the count is reached, so a surplus call could still be queued. The
    // counts are therefore compared again after the removal has been seen.
    ASSERT_TRUE(pumpUntil([&] { return counts.in == 1; }, 100));
    ASSERT_TRUE(rig.sim.server->unplug(0x01100000));
    ASSERT_TRUE(pumpUntil([&] { return counts.off == 1; }, 100));
    // Every call the enumerator's watch made of the two events has run once
    // the later watch has seen the removal.
    ASSERT_TRUE(pumpUntil([&] { return bus.removals(0x01100000) == 1; }, 100));
    EXPECT_EQ(counts.in, 1);
    EXPECT_EQ(counts.off, 1);
    EXPECT_FALSE(counts.offMain);

    // A Bluetooth keyboard shows its command interface on page 0xFF01.
    auto other =
        devsim::DeviceSpec::parseLine("keyboard-q3 Q4HA1E1102 0x3A5B7C01 bluetooth 01.05", error);
    ASSERT_TRUE(rig.sim.server->plug(*other, error)) << error;
    ASSERT_TRUE(pumpUntil([&] { return counts.in == 2; }, 100));
    // Polling ends while counts still exists; it was declared after the enumerator and is
    // destroyed before it.
    enumerator->endPolling();
}

TEST_F(HotPlug, TheEnumeratorThatStartedLastReceivesTheEvents) {
    // The bus starts empty, so no arrival of a device already present adds to the counts and the
    // callbacks can be installed before polling starts.
    BusRig rig({});
    auto first = std::make_shared<DeviceEnumerator>();
    auto second = std::make_shared<DeviceEnumerator>();
    Counts firstCounts;
    Counts secondCounts;
    install(*first, firstCounts);
    install(*second, secondCounts);
    first->startPolling();
    // Takes over as the receiver, while the watch registered for first keeps running. One plug
    // therefore gives two calls, both to second.
    second->startPolling();
    std::string error;
    auto mouse = devsim::DeviceSpec::parseLine("mouse KM1A 0x01300000 usb 01.10", error);
    ASSERT_TRUE(rig.sim.server->plug(*mouse, error)) << error;
    // Both managers see the arrival; both call the enumerator in selfInstance.
    ASSERT_TRUE(pumpUntil([&] { return secondCounts.in == 2; }, 100));
    EXPECT_EQ(firstCounts.in, 0);
    second->endPolling();
    first->endPolling();
}

}  // namespace
}  // namespace kalvero
