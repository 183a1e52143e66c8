/*
 * Drives the device panel against a simulated keyboard and checks what a rename leaves in four
 * places: page 40 of the keyboard, the labels, the notification on the session bus and the info
 * file on disk. connectKeyboard comes first in each test because makePanel builds the panel on the
 * window made there. listen has to run before rename, or the notification goes by unheard. The
 * dialog answer is queued before the button is clicked, and the click runs the rename to its end,
 * so pages and labels can be checked at once, while the notification has to be waited for.
 */
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPixmap>
#include <cstdint>
#include <map>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/core/Clock.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "q3app/FunctionPanel/DashboardTestSupport.h"
#include "q3app/FunctionPanel/PanelDeviceController.h"
#include "support/QtMainLoop.h"

namespace kalvero::test {
namespace {

using q3::PanelDeviceController;
using UserInfo = std::map<std::string, std::string>;

// Takes the characters up to the first zero byte. A page without a zero is taken whole, so no
// terminator is needed: 'A', 'B', 0, 'C' gives "AB".
std::string pageText(const std::vector<std::uint8_t>& page) {
    std::string text;
    for (const std::uint8_t byte : page) {
        if (byte == 0) {
            break;
        }
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

class DevicePanelTest : public DashboardTest {
  protected:
    // The observer goes first because its callback writes to this fixture's list. The panel goes
    // next, since it was built on the window's pane, which the base class then destroys.
    void TearDown() override {
        if (observer_ != platform::DistributedNotificationCenter::kNoObserver) {
            platform::DistributedNotificationCenter::defaultCenter().removeObserver(observer_);
        }
        panel.reset();
        DashboardTest::TearDown();
    }
    // The info file is removed so that finding one later proves that the test's own rename wrote
    // it. The log and the marks are cleared after the fill, so the counts in the tests begin with
    // the first user action.
    void makePanel() {
        AppUtil::removeDeviceInfoFile();
        panel = std::make_unique<PanelDeviceController>(window->pane.get(), window.get());
        panel->initControler();
        rig->clearLog();
        window->marks = 0;
    }
    // Call it once in a test: observer_ holds a single id, and TearDown removes just that one.
    void listen() {
        observer_ = platform::DistributedNotificationCenter::defaultCenter().addObserver(
            "ChangeDeviceNameNotification",
            [this](const std::string&, const UserInfo& info) { heard.push_back(info); });
    }
    // Posted notifications arrive over the session bus.
    bool hear(std::size_t count) {
        // The count covers the whole test, as the list is not emptied between renames: after a
        // second rename the test waits for 2.
        return kalvero::test::pumpUntil([&] { return heard.size() >= count; }, kOverTheBus);
    }
    // Waits until what the panel queued has run and a notification posted
    // after it has come back over the bus, which keeps one sender's messages
    // in order: whatever the panel posted has arrived by then.
    bool heardAllPosted() {
        auto& bus = platform::DistributedNotificationCenter::defaultCenter();
        bool back = false;
        const auto marker = bus.addObserver(
            "DevicePanelTestMarker", [&back](const std::string&, const UserInfo&) { back = true; });
        // The order of the three steps matters: the queue is run first, so that anything the panel
        // still has to post goes out ahead of the marker. A failed step skips the rest and gives
        // false.
        const bool heardAll = kalvero::test::pumpPastQueue() && bus.post("DevicePanelTestMarker") &&
                              kalvero::test::pumpUntil([&] { return back; }, kOverTheBus);
        // The marker's callback refers to a local variable, so it must be removed before this
        // method returns.
        bus.removeObserver(marker);
        return heardAll;
    }
    static constexpr kalvero::test::WaitBound kOverTheBus{20.0, std::chrono::seconds(30)};
    // The first value of the reply is the dialog's result: 1 confirms and 0 cancels. It has to be
    // queued before the click, which opens the dialog.
    void rename(const QString& name) {
        window->editReplies.push_back({1, name});
        panel->buttomEdit->click();
    }
    // A missing file gives no value, which keeps it apart from an empty file. The file name ends
    // in the decimal location.
    std::optional<std::string> infoFile(std::int64_t location) {
        QFile file(QString::fromStdString(AppUtil::deviceInfoFolder() + ".deviceInfo_" +
                                          std::to_string(location)));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll().toStdString();
    }
    // The picture sits right after the centred name.
    void expectPictureAfterName() {
        // The text is centred, so its right end lies half its width past the label's middle. A
        // label at x 100, 200 wide, with a text 60 wide puts the picture at 100 + 100 + 30 = 230.
        const QLabel& label = *window->label;
        const double width = QFontMetricsF(label.font()).horizontalAdvance(label.text());
        EXPECT_EQ(window->picture->x(),
                  static_cast<int>(label.x() + label.width() / 2.0 + width / 2));
    }
    // Both sides are brought to one pixel format, because images in different formats do not
    // compare equal even when they look the same. An image that cannot be loaded gives false.
    bool pictureIs(const std::string& name) {
        const auto image = AppUtil::getImageLightOrDark(name);
        return image && window->picture->pixmap().toImage().convertToFormat(
                            QImage::Format_ARGB32) == image->convertToFormat(QImage::Format_ARGB32);
    }

    std::unique_ptr<PanelDeviceController> panel;
    std::vector<UserInfo> heard;

  private:
    platform::DistributedNotificationCenter::ObserverId observer_ =
        platform::DistributedNotificationCenter::kNoObserver;
};

TEST_F(DevicePanelTest, FillsThePanelTheHeaderAndTheWindowsCopies) {
    connectKeyboard("Q3UD110101");
    makePanel();
    const std::string hardNumber = pageText(rig->workingPage(1));
    const std::string name = pageText(rig->workingPage(40));
    // An empty number would match an empty field and let the checks below pass without proving
    // anything.
    ASSERT_FALSE(hardNumber.empty());
    // Page 0 has to differ from page 1, or a panel that read the wrong page would go unnoticed.
    EXPECT_NE(hardNumber, pageText(rig->workingPage(0)));
    EXPECT_EQ(panel->devModel->text().toStdString(), hardNumber);
    EXPECT_EQ(window->nowHardNumber(), hardNumber);
    EXPECT_EQ(panel->devName->text().toStdString(), name);
    EXPECT_EQ(window->label->text().toStdString(), name);
    EXPECT_EQ(window->nowDeviceName, name);
    EXPECT_TRUE(panel->devName->toolTipDisplay);
    EXPECT_EQ(panel->devFwVersion->text(), "01.05");
    // A US layout keyboard of the simulator.
    EXPECT_EQ(panel->devLayout->text(), Theme::localized("DevnameInterfaceLunguageEnglish"));
    EXPECT_TRUE(pictureIs("RerirezionUSB.png"));
    expectPictureAfterName();

    // No firmware version read: the row stays empty.
    keyboard->setFirmwareVersion(std::nullopt);
    // The same panel is filled a second time, so the version shown before must be cleared as well
    // as not set.
    panel->initControler();
    EXPECT_EQ(panel->devFwVersion->text(), "");
}

// A long name and then a single letter move the picture in both directions, so a position kept
// from the first fill would fail. The last check makes sure that the renames leave the Bluetooth
// picture in place.
TEST_F(DevicePanelTest, BluetoothKeyboardShowsItsPictureAlsoAfterARename) {
    connectKeyboard("Q4HA110101", "bluetooth");
    makePanel();
    EXPECT_TRUE(pictureIs("RerirezionBT.png"));
    expectPictureAfterName();
    rename("A rather long one");
    expectPictureAfterName();
    rename("X");
    expectPictureAfterName();
    EXPECT_TRUE(pictureIs("RerirezionBT.png"));
}

TEST_F(DevicePanelTest, RenameStoresPage40AndTellsTheHub) {
    connectKeyboard("Q3UD110101");
    makePanel();
    listen();
    rename("ABCDEFGHIJKLMNOP");
    // The page is 32 bytes long: the 16 letters fill the first half and the rest must be zero.
    std::vector<std::uint8_t> expected(32, 0);
    std::copy_n("ABCDEFGHIJKLMNOP", 16, expected.begin());
    EXPECT_EQ(rig->workingPage(40), expected);
    EXPECT_EQ(writtenPages(), std::vector<int>{40});
    ASSERT_EQ(window->editDialogs.size(), 1U);
    EXPECT_EQ(window->editDialogs[0].mode, 16);
    EXPECT_TRUE(window->editDialogs[0].masked);
    EXPECT_FALSE(window->mask);
    EXPECT_EQ(window->marks, 1);
    EXPECT_EQ(window->label->text(), "ABCDEFGHIJKLMNOP");
    ASSERT_TRUE(hear(1));
    EXPECT_EQ(heard[0].at("DeviceLocation"), std::to_string(kRigLocation));
    EXPECT_EQ(heard[0].at("DeviceName"), "ABCDEFGHIJKLMNOP");
    // The file holds the name, a line break and the hard number, with no line break at the end.
    EXPECT_EQ(infoFile(kRigLocation), "ABCDEFGHIJKLMNOP\n" + window->nowHardNumber());

    // The same name again sends nothing, but marks, posts and rewrites the file.
    std::remove(
        (AppUtil::deviceInfoFolder() + ".deviceInfo_" + std::to_string(kRigLocation)).c_str());
    // With an empty log, the check below sees the second rename alone. The marks and the heard
    // notifications run on, which is why 2 is expected for both.
    rig->clearLog();
    rename("ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(writtenPages().empty());
    EXPECT_EQ(window->marks, 2);
    ASSERT_TRUE(hear(2));
    EXPECT_TRUE(infoFile(kRigLocation).has_value());
    // The rename leaves the window's copy of the name as the connection read it.
    EXPECT_NE(window->nowDeviceName, "ABCDEFGHIJKLMNOP");
}

TEST_F(DevicePanelTest, CancelChangesNothing) {
    connectKeyboard("Q3UD110101");
    makePanel();
    const QString before = panel->devName->text();
    // The text would show up in the label if the panel used a reply without looking at its result.
    window->editReplies.push_back({0, "ignored"});
    panel->buttomEdit->click();
    EXPECT_EQ(panel->devName->text(), before);
    EXPECT_TRUE(writtenPages().empty());
    // Polling is not even interrupted, so the cancel is handled before any work on the keyboard
    // starts.
    EXPECT_EQ(window->pollingStops, 0);
    EXPECT_EQ(window->marks, 0);
    EXPECT_FALSE(window->mask);
}

TEST_F(DevicePanelTest, NameTheModelRefusesKeepsTheStoredNameAndRuns) {
    connectKeyboard("Q3UD110101");
    // A stored name with a byte the entry field never produces.
    keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 40, 0, 0xE9);
    // The changed byte goes to the keyboard before the panel is made, so the panel loads it as the
    // stored name. makePanel then clears the log, which keeps this write out of the pages checked
    // below.
    ASSERT_EQ(keyboard->_CMD_WriteWithUpdateROM(40), AppError::NoError);
    makePanel();
    listen();
    const QString stored = panel->devName->text();
    testing::internal::CaptureStdout();
    rename(stored);  // confirmed unchanged
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Error: Q3_SetInfo DeviceName"), std::string::npos);
    EXPECT_EQ(panel->devName->text(), stored);
    EXPECT_EQ(window->label->text(), stored);
    // A refused name is logged but does not count as a device error, unlike the failed transfer in
    // the next test.
    EXPECT_TRUE(window->deviceErrors.empty());
    EXPECT_EQ(window->marks, 0);
    EXPECT_TRUE(writtenPages().empty());
    EXPECT_FALSE(infoFile(kRigLocation).has_value());
    // Checking the list straight away would prove little, as a notification could still be on its
    // way.
    ASSERT_TRUE(heardAllPosted());
    EXPECT_TRUE(heard.empty());
}

TEST_F(DevicePanelTest, FailedTransferTakesTheDeviceErrorPath) {
    connectKeyboard("Q3UD110101");
    makePanel();
    listen();
    // The fault is added after the panel was filled, so that it meets the rename and not the
    // loading.
    rig->device()->addFault(devsim::Fault{devsim::FaultKind::WriteError, 10});
    testing::internal::CaptureStdout();
    rename("Lost");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Error: Q3_SetInfo DeviceName"), std::string::npos);
    EXPECT_EQ(window->deviceErrors, std::vector<std::int64_t>{kRigLocation});
    // Polling has to start again even though the transfer failed, or the keyboard would no longer
    // be read.
    EXPECT_EQ(std::pair(window->pollingStops, window->pollingStarts), std::pair(1, 1));
    EXPECT_EQ(window->marks, 0);
    EXPECT_FALSE(infoFile(kRigLocation).has_value());
    ASSERT_TRUE(heardAllPosted());
    EXPECT_TRUE(heard.empty());
}

TEST_F(DevicePanelTest, LocationBeyond32BitsPostsButWritesNoFile) {
    connectKeyboard("Q3UD110101");
    makePanel();
    listen();
    // The shift is done on a 64-bit one, since shifting a 32-bit int by 33 is undefined. The low
    // 32 bits of the result are all 0.
    const std::int64_t location = std::int64_t{1} << 33;
    // The location changes after the panel was made, so the rename has to read it at the time it
    // runs.
    AppParam::selectDeviceLocation = location;
    rename("Far");
    ASSERT_TRUE(hear(1));
    EXPECT_EQ(heard[0].at("DeviceLocation"), std::to_string(location));
    EXPECT_FALSE(infoFile(location).has_value());
    // The whole folder is checked because a location cut to 32 bits would name another file, here
    // one ending in 0.
    EXPECT_TRUE(AppUtil::getFiles(AppUtil::deviceInfoFolder()).empty());
}

}  // namespace
}  // namespace kalvero::test
