/*
 * Follows a device from definition file to usable entry. Definitions are gathered from a built-in
 * and a computer-wide folder into AppParam::targetProfileList, plugged devices are then matched to
 * them by GetDevicePathList and syncDeviceList, and the matched entry is opened. The order is
 * fixed: folders and backend first, then enumDeviceProfile, then the device list, which is passed
 * back in on the next refresh so that earlier results carry over. AppParam and the current HID
 * backend are global, so the tests put both back. Most tests pack small definitions of their own,
 * while one runs the built definitions with the default simulated devices.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CommonSource/XML/DeviceProfile.h"
#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/ProfilePicture.h"
#include "devsim/SimRig.h"
#include "platform/core/Folders.h"
#include "platform/core/TempFolder.h"
#include "platform/hid/HidBackend.h"
#include "q2app/Device/AppUtil.h"
#include "q2app/Device/DeviceEnumerator.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Utility/AppParam.h"
#include "resources/definitions/ResourcePacker.h"
#include "support/PlugWatch.h"
#include "support/QtMainLoop.h"

namespace kalvero::q2 {
namespace {

namespace fs = std::filesystem;
using kalvero::test::pumpUntil;

// For what must happen: a few scaled seconds, at least half a minute of real
// time on a loaded machine.
constexpr kalvero::test::WaitBound kMustHappen{5.0, std::chrono::seconds(30)};

// The version is the text as it stands in the file, such as Def_1_2_0, and the product is in hex
// without a prefix.
struct Definition {
    std::string model;
    std::string version;
    std::string product;
    bool multiDeviceModel = false;
};

// `buttonTab` names the button tab's picture; the archive holds "button.png".
void write(const std::string& path, const Definition& d, const std::string& buttonTab = "") {
    fs::create_directories(fs::path(path).parent_path());
    // The ending decides whether a mouse or a keyboard definition is written. Capitals are
    // accepted here so that a test can produce a proper archive under an ending that the listing
    // passes over.
    const bool mouse = fs::path(path).extension() == ".mou" || fs::path(path).extension() == ".MOU";
    const std::string root = mouse ? "MouseProfile" : "KeyboardProfile";
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + "><Type>" +
        (mouse ? "Mouse" : "Keyboard") + "</Type><Name>" + d.model + "</Name><ProfileExt>" +
        d.model + "</ProfileExt><ProfileVersion>" + d.version +
        "</ProfileVersion><VendorID>4B56</VendorID><ProductID>" + d.product +
        "</ProductID><ModelNumber>" + d.model + "</ModelNumber><MultiDeviceModel>" +
        (d.multiDeviceModel ? "true" : "false") + "</MultiDeviceModel><TabBodyImages><ButtonTab>" +
        buttonTab + "</ButtonTab></TabBodyImages></" + root + ">\n";
    // The length is given explicitly. These eight bytes are only the PNG signature, with no image
    // behind them, yet mice naming this picture pass the check, so the check does not need a
    // picture that can be decoded.
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    // pack returns an error text, empty on success. A failed assertion leaves only this function,
    // and the calling test goes on.
    ASSERT_EQ(resgen::ResourcePacker::pack(path, {{"Profile.xml", xml}}, {{"button.png", png}}),
              "");
}

// Built-in and computer-wide definition folders of the test's own.
class Q2Definitions : public kalvero::test::QtMainLoop {
  protected:
    void SetUp() override {
        AppParam::resetForTesting();
        // The variable has to be set when the test starts, as its value is copied here to be put
        // back in TearDown.
        resources = std::getenv("KALVERO_RESOURCES");
        ::setenv("KALVERO_RESOURCES", (folder.path() + "/resources").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (folder.path() + "/data").c_str(), 1);
        // An empty name gives the folder itself. Both variables are set before this, so the
        // folders are created inside the temporary one.
        fs::create_directories(builtIn(""));
        fs::create_directories(computerWide(""));
    }
    void TearDown() override {
        ::setenv("KALVERO_RESOURCES", resources.c_str(), 1);
        AppParam::resetForTesting();
    }

    std::string builtIn(const std::string& name) {
        return folder.path() + "/resources/Profile/" + name;
    }
    // Asks Folders on every call, so it gives the test's folder only after SetUp has changed the
    // environment.
    std::string computerWide(const std::string& name) {
        return platform::Folders::olderComputerFolder() + "/" + name;
    }
    std::vector<std::string> listed() {
        std::vector<std::string> paths;
        for (const auto& definition : AppParam::targetProfileList) {
            // to_string writes a floating-point number with six decimals, which is why the
            // expected texts end in .000000.
            paths.push_back(fs::path(definition->profilePath).filename().string() + " " +
                            std::to_string(definition->dProfileVersion));
        }
        return paths;
    }

    platform::TempFolder folder;
    std::string resources;
};

TEST_F(Q2Definitions, TheNewestOfEachModelIsListed) {
    write(builtIn("a.key"), {"TX1234AB", "Def_1_2_0", "0250"});
    write(computerWide("a.key"), {"TX1234AB", "Def_1_2_0", "0250"});  // equal: the shared wins
    write(builtIn("b.mou"), {"X05UB000", "Def_1_3_0", "0260"});
    write(computerWide("b.mou"), {"X05UB000", "Def_1_2_5", "0260"});    // older: the built-in wins
    write(computerWide("old.mou"), {"X04U0912", "Def_1_1_9", "0261"});  // below 1002
    write(computerWide("upper.MOU"), {"KM10A14B", "Def_1_2_0", "0262"});
    write(computerWide("short.mou"), {"KM10A14C", "Def_1_2", "0263"});
    std::ofstream(computerWide("broken.key")) << "not an archive";
    write(builtIn("c.mou"), {"X04U0912", "Def_1_2_0", "0261"});

    // Only the built-in folder is read here, with nothing dropped for its version and no choice
    // yet between two files for one model.
    EXPECT_EQ(AppUtil::getApplicationProfilePaths(),
              (std::vector<std::string>{builtIn("a.key"), builtIn("b.mou"), builtIn("c.mou")}));
    DeviceEnumerator enumerator;
    enumerator.enumDeviceProfile(false);
    // Mice come before keyboards, although a.key is first by name. Def_1_3_0 counts as 1003 and
    // Def_1_2_0 as 1002. Not listed are upper.MOU, whose ending is in capitals, short.mou, whose
    // version has two numbers instead of three, and broken.key, which is no archive.
    EXPECT_EQ(listed(), (std::vector<std::string>{"b.mou 1003.000000", "c.mou 1002.000000",
                                                  "a.key 1002.000000"}));
    // The file name is the same in both folders, so only the full path shows which of the two
    // equal versions was taken.
    EXPECT_EQ(AppParam::targetProfileList[2]->profilePath, computerWide("a.key"));

    // Keyboard definitions whose pictures do not load are dropped on a check;
    // the others are still examined.
    enumerator.enumDeviceProfile(true);
    // The written keyboard definition names no pictures at all, so it goes. The mice stay although
    // their button tab is empty: a tab without a name is not held against them.
    EXPECT_EQ(listed(), (std::vector<std::string>{"b.mou 1003.000000", "c.mou 1002.000000"}));
}

TEST_F(Q2Definitions, ACheckDropsMiceWhoseTabPicturesDoNotLoad) {
    // The archive holds button.png, so this one passes only because the name is matched without
    // regard to case.
    write(builtIn("a.mou"), {"KM10A14A", "Def_1_2_0", "0260"}, "Button.PNG");
    write(builtIn("b.mou"), {"KM10A14B", "Def_1_2_0", "0261"}, "missing.png");
    write(builtIn("c.mou"), {"KM10A14C", "Def_1_2_0", "0262"}, "button.png");
    DeviceEnumerator enumerator;
    enumerator.enumDeviceProfile(false);
    EXPECT_EQ(listed().size(), 3u);  // pictures are not looked at without the check
    enumerator.enumDeviceProfile(true);
    EXPECT_EQ(listed(), (std::vector<std::string>{"a.mou 1002.000000", "c.mou 1002.000000"}));
}

class Q2Listing : public Q2Definitions {
  protected:
    // The definitions are written before they are enumerated, and the simulated backend is made
    // current before a test asks for devices.
    void SetUp() override {
        Q2Definitions::SetUp();
        write(builtIn("tx.key"), {"tx12", "Def_1_2_0", "0250", true});
        write(builtIn("x05.mou"), {"X05UB000", "Def_1_2_0", "0260"});
        write(builtIn("x04.mou"), {"X04U0912", "Def_1_2_0", "0261"});
        platform::HidBackend::setCurrent(sim.backend);
        enumerator->enumDeviceProfile(false);
    }
    void TearDown() override {
        // The backend is taken out of use while the simulation behind it still exists; `sim` is
        // destroyed only with the fixture.
        platform::HidBackend::setCurrent(nullptr);
        Q2Definitions::TearDown();
    }
    // Counts what has reached the keyboard at location 50, so an unchanged number proves that it
    // was not asked again. Gives 0 while it is unplugged.
    std::size_t keyboardFrames() {
        const auto device = sim.server->device(50);
        return device ? device->frameLog().size() : 0;
    }

    // The two X05UB000 mice are given with location 20 before 10, so the expected order cannot
    // come about by simply keeping this one.
    devsim::test::SimRig sim{
        {"mouse X05UB000 20 usb 10.14 product=0x260", "mouse X05UB000 10 usb 10.14 product=0x260",
         "mouse X04U0912 30 usb 10.09 product=0x261", "mouse ZZZZ 40 usb 10.14 product=0x999",
         "keyboard-q2 TX1234AB 50 usb 12.10 product=0x250"}};
    std::shared_ptr<DeviceEnumerator> enumerator = std::make_shared<DeviceEnumerator>();
};

TEST_F(Q2Listing, ListsClaimedDevicesAndBindsByModel) {
    auto fresh = enumerator->GetDevicePathList();
    EXPECT_EQ(fresh.size(), 4u);  // the unknown product is not listed
    // The empty second argument stands for a first refresh, with no earlier entries to take over.
    const auto list = enumerator->syncDeviceList(fresh, {});
    std::vector<std::pair<std::string, std::int32_t>> order;
    for (const auto& entry : list) {
        order.emplace_back(entry->modelNumber, entry->deviceLocation);
        EXPECT_TRUE(entry->isEnable);
        EXPECT_TRUE(entry->profile) << entry->modelNumber;
    }
    // Sorted by model number and then by location, so the two equal mice come out as 10 and 20.
    EXPECT_EQ(order, (std::vector<std::pair<std::string, std::int32_t>>{
                         {"TX1234AB", 50}, {"X04U0912", 30}, {"X05UB000", 10}, {"X05UB000", 20}}));
    // The multi-model definition binds by prefix, ignoring case.
    EXPECT_EQ(list[0]->profile->modelNumber, "tx12");
    // Looks at the devices present now and not at the list made above, so the answer changes as
    // soon as the keyboard is unplugged.
    EXPECT_TRUE(AppUtil::isRerirezedDevice(50));
    sim.server->unplug(50);
    EXPECT_FALSE(AppUtil::isRerirezedDevice(50));
}

TEST_F(Q2Listing, AFailedProbeIsNotRepeatedUntilTheDeviceWasGone) {
    // Has to be in place before the first sync, as that is when the keyboard is asked for its
    // model number.
    sim.server->device(50)->addFault(devsim::Fault{devsim::FaultKind::WrongStatus, 1, 0, 1});
    auto fresh = enumerator->GetDevicePathList();
    auto list = enumerator->syncDeviceList(fresh, {});
    ASSERT_EQ(list[0]->deviceLocation, 50);  // no model number: first
    EXPECT_FALSE(list[0]->isEnable);
    EXPECT_FALSE(list[0]->profile);
    const std::size_t frames = keyboardFrames();

    fresh = enumerator->GetDevicePathList();
    // The earlier list goes back in, and with it the knowledge that the probe failed. An empty
    // list here would leave no trace of the failure.
    list = enumerator->syncDeviceList(fresh, list);
    EXPECT_FALSE(list[0]->isEnable);
    EXPECT_EQ(keyboardFrames(), frames);

    // A refresh without it, then back: asked afresh.
    std::string error;
    // Copied before the unplugging, because afterwards the server no longer has a device at this
    // location to ask.
    const auto spec = sim.server->device(50)->spec();
    sim.server->unplug(50);
    fresh = enumerator->GetDevicePathList();
    // This refresh runs while the keyboard is away, so its failed entry drops out of the list.
    // Plugging it back without a refresh in between would not test being forgotten.
    list = enumerator->syncDeviceList(fresh, list);
    ASSERT_TRUE(sim.server->plug(spec, error)) << error;
    fresh = enumerator->GetDevicePathList();
    list = enumerator->syncDeviceList(fresh, list);
    EXPECT_EQ(list[0]->modelNumber, "TX1234AB");
    EXPECT_TRUE(list[0]->isEnable);
}

TEST_F(Q2Listing, PlugEventsArriveOncePerPlugOnTheMainThread) {
    int plugged = 0;
    int unplugged = 0;
    bool mainThread = true;
    enumerator->startPolling();
    // The second call must not add another watch, or each plug would be counted twice below.
    enumerator->startPolling();
    EXPECT_TRUE(enumerator->isPolling());
    // Started after the enumerator's own watch, so what it has seen the enumerator has been told
    // of already. That order is what the last wait relies on.
    const kalvero::test::PlugWatch bus;
    // Nothing arrives before the callbacks are set: the arrivals of the
    // devices already there have run once a call queued after them has.
    ASSERT_TRUE(kalvero::test::pumpPastQueue());
    enumerator->plugInDeviceCallback = [&] {
        ++plugged;
        // Once false it stays false, so a single call on another thread is enough to fail the
        // test.
        mainThread = mainThread && QThread::currentThread() == qApp->thread();
    };
    enumerator->plugOffDeviceCallback = [&] { ++unplugged; };
    std::string error;
    const auto spec = sim.server->device(30)->spec();
    sim.server->unplug(30);
    ASSERT_TRUE(pumpUntil([&] { return unplugged == 1; }, kMustHappen));
    ASSERT_TRUE(sim.server->plug(spec, error)) << error;
    ASSERT_TRUE(pumpUntil([&] { return plugged == 1; }, kMustHappen));
    // Every call the enumerator's watch made of the two events has run once
    // the later watch has seen the device back.
    ASSERT_TRUE(pumpUntil([&] { return bus.arrivals(30) == 2; }, kMustHappen));
    EXPECT_EQ(plugged, 1);
    EXPECT_EQ(unplugged, 1);
    EXPECT_TRUE(mainThread);
}

// Absent or unreadable bytes give a null picture of size 0 × 0, which the size checks of the
// caller then report.
QImage decoded(const std::optional<std::string>& bytes) {
    QImage picture;
    if (bytes) {
        picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                             static_cast<int>(bytes->size()));
    }
    return picture;
}

// The alpha of a picture that covers the main view (1000 × 560 points) at a
// point of the view, origin at its bottom left.
int alphaAt(const QImage& picture, double x, double upwardsY) {
    // Works for both resolutions: 2000 pixels give a scale of 2 and 1000 a scale of 1. The point
    // (500, 215) lies 345 below the top, so it is pixel (1000, 690) in the large pictures and
    // (500, 345) in the thumbnail. `upwardsY` has to be above 0, since 0 would land one row below
    // the last.
    const double scale = picture.width() / 1000.0;
    return picture
        .pixelColor(static_cast<int>(x * scale), static_cast<int>((560 - upwardsY) * scale))
        .alpha();
}

// A built keyboard definition's pictures cover the main view: body and key
// caps at two pixels per point, the device picker's thumbnail at one. Every
// key's rectangle lies on a key cap; the body's margin below the keys is
// body, no cap.
void expectPicturesUnderTheKeys(const KeyboardEntry& keyboard, const std::string& file) {
    // Set up by hand with the archive's path and the picture names, so the pictures are loaded
    // without reading the rest of the definition.
    KeyboardProfile definition;
    definition.profilePath = keyboard.profilePath;
    definition.keyboardImage = "keyboard.png";
    definition.keytopImage = "keytop.png";
    definition.keyboardBodyImage = "body.png";
    const KeyboardProfile::KeyboardImage pictures = definition.getKeyboardImage();
    const QImage body = decoded(pictures.keyBody);
    const QImage caps = decoded(pictures.keyButton);
    const QImage thumbnail =
        decoded(ProfilePicture::load(definition.profilePath, definition.keyboardImage, false));
    EXPECT_EQ(body.size(), QSize(2000, 1120)) << file;
    EXPECT_EQ(caps.size(), QSize(2000, 1120)) << file;
    // Stops here on a wrong size, because the points below would then not mean the same place.
    ASSERT_EQ(thumbnail.size(), QSize(1000, 560)) << file;
    for (const KeytopEntry& key : keyboard.keytopList) {
        // A key can consist of several rectangles. The middle of each one is tested, well away
        // from rounded or smoothed edges.
        for (const platform::Rect& r : key.keytop) {
            const double x = r.origin.x + r.size.width / 2;
            const double y = r.origin.y + r.size.height / 2;
            EXPECT_EQ(alphaAt(caps, x, y), 255) << file << " " << key.name;
            EXPECT_EQ(alphaAt(thumbnail, x, y), 255) << file << " " << key.name;
        }
    }
    // 215 is just above the lower end of the keyboard area, which starts at 205, and below the
    // lowest key caps.
    EXPECT_EQ(alphaAt(caps, 500, 215), 0) << file;
    EXPECT_EQ(alphaAt(body, 500, 215), 255) << file;
    // 550 upwards is above the area's top at 535 and falls on pixel row 20 of the body picture.
    EXPECT_EQ(alphaAt(body, 500, 560 - 10), 0) << file;  // above the body: the view shows through
}

// The older program's simulated devices of devsim/default-devices.txt bind to
// the built definitions and connect with them; the keys lie in the main
// view's keyboard area, every one with a device code but the one with 255,
// and on the key caps of the definition's pictures.
TEST(Q2BuiltDefinitions, TheDefaultDevicesBindAndConnect) {
    AppParam::resetForTesting();
    // Gives the view the size that the key area and the pictures are measured against, before any
    // definition is loaded.
    AppParam::mainFrame = platform::Rect{{0, 0}, {1000, 560}};
    // Spans x 2 to 998 and y 205 to 535. A key may touch the border, as the comparisons include
    // it.
    const platform::Rect area{{2, 205}, {996, 330}};
    const auto inside = [&](const platform::Rect& r) {
        return r.origin.x >= area.origin.x && r.origin.y >= area.origin.y &&
               r.origin.x + r.size.width <= area.origin.x + area.size.width &&
               r.origin.y + r.size.height <= area.origin.y + area.size.height;
    };
    // The variable has to be set, as its value goes straight into a string. A file that cannot be
    // read gives no lines, and the comparison of the bound names at the end then fails.
    std::ifstream file(std::string(std::getenv("KALVERO_SOURCE_DIR")) +
                       "/devsim/default-devices.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // The space after each word makes it match as a whole, so comments and other kinds of
        // device in the file are passed over.
        if (line.starts_with("mouse ") || line.starts_with("keyboard-q2 ")) {
            lines.push_back(line);
        }
    }
    devsim::test::SimRig sim(lines);
    platform::HidBackend::setCurrent(sim.backend);
    auto enumerator = std::make_shared<DeviceEnumerator>();
    // With the picture check on, a built definition whose pictures do not load would drop out here
    // and leave its device without a profile.
    enumerator->enumDeviceProfile(true);
    auto fresh = enumerator->GetDevicePathList();
    const auto list = enumerator->syncDeviceList(fresh, {});
    std::vector<std::string> bound;
    for (const auto& entry : list) {
        ASSERT_TRUE(entry->profile) << entry->modelNumber;
        const std::string file = fs::path(entry->profile->profilePath).filename().string();
        bound.push_back(entry->modelNumber + " " + file);
        std::unique_ptr<IDeviceEntry> device;
        if (file.ends_with(".key")) {
            auto keyboard = std::make_unique<KeyboardEntry>();
            ASSERT_EQ(keyboard->loadProfile(entry->profile->profilePath),
                      kalvero::AppError::NoError);
            // Counted over the whole keyboard, as exactly one key may lack a device code.
            int noCode = 0;
            for (const KeytopEntry& key : keyboard->keytopList) {
                noCode += key.code == 255 ? 1 : 0;
                EXPECT_TRUE(key.code >= 0 && key.code <= 255);
                for (const platform::Rect& r : key.keytop) {
                    EXPECT_TRUE(inside(r)) << file << " " << key.name;
                }
            }
            EXPECT_EQ(noCode, 1) << file;
            // Has to come before the move below, which leaves `keyboard` empty.
            expectPicturesUnderTheKeys(*keyboard, file);
            device = std::move(keyboard);
        } else {
            auto mouse = std::make_unique<MouseEntry>();
            ASSERT_EQ(mouse->loadProfile(entry->profile->profilePath), kalvero::AppError::NoError);
            EXPECT_EQ(mouse->buttonList.size(), 9u);
            device = std::move(mouse);
        }
        // From here on both kinds go through the shared interface. The profile is loaded before
        // the device is opened, and the parameters are read only while it is open.
        EXPECT_EQ(device->open(entry->deviceLocation), kalvero::AppError::NoError);
        EXPECT_EQ(device->modelNumber(), entry->modelNumber);
        EXPECT_EQ(device->loadDeviceParam(), kalvero::AppError::NoError) << file;
        EXPECT_EQ(device->close(true), kalvero::AppError::NoError);
    }
    // Pairs each model with the file it was bound to, in the order of the list, so a device bound
    // to a neighbour's definition is noticed.
    EXPECT_EQ(bound, (std::vector<std::string>{"KM10A14B KM10A14B.mou", "TX1234AB TX1234AB.key",
                                               "TX5678CD TX5678CD.key", "X04U0912 X04U0912.mou"}));
    // Done while `sim` still exists, so that the global pointer does not outlast the backend it
    // refers to.
    platform::HidBackend::setCurrent(nullptr);
    AppParam::resetForTesting();
}

TEST(Q2AppUtil, JisLayoutFollowsTheLanguage) {
    // The same product and vendor numbers are passed both times, so the differing answers can only
    // come from the language.
    AppParam::appLanguage = AppLanguage::Japanese;
    EXPECT_TRUE(AppUtil::isJisKeyboardLayout(0x201, 0x4B56));
    AppParam::appLanguage = AppLanguage::English;
    EXPECT_FALSE(AppUtil::isJisKeyboardLayout(0x201, 0x4B56));
    AppParam::resetForTesting();
}

}  // namespace
}  // namespace kalvero::q2
