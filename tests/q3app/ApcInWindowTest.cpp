/*
 * Works the APC panel in the real window against a simulated keyboard and judges the outcome from
 * both ends: the panel's widgets and fields on one side, the device's logged frames and memory
 * pages on the other. A test serves a keyboard, starts the window and opens the APC group before
 * it touches the panel. Effects arrive through the event loop, so the tests pump until a state
 * appears and then check it. The key picked for metering is shared through
 * AppParam::kyboard_ScanStroke, which decides what the polling reads.
 */
#include <QImage>
#include <QTimer>
#include <algorithm>

#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/ZTApcUserButton.h"
#include "CommonSource/Controls/ZTPanelButton.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "devsim/FrameLog.h"
#include "devsim/KeyboardQ3Model.h"
#include "platform/ui/ModalSession.h"
#include "q3app/FunctionPanel/PanelApcController.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "q3app/MainPanelController.h"
#include "q3app/Q3WindowRig.h"
#include "support/WindowInput.h"

namespace kalvero::q3::test {
namespace {

namespace input = kalvero::test::input;

constexpr std::uint8_t kWriteRom = 0xC2;
constexpr std::uint8_t kReadRam = 0xC3;
constexpr int kSet1 = 56;  // first page of APC set 1: one level byte a key

// The APC group of the window on a served keyboard, reached as the user
// reaches it: by its entry in the side menu.
class ApcInWindowTest : public Q3WindowRig {
  protected:
    void showApcGroup() {
        ASSERT_TRUE(input::click(*controller->views().mainMenu->menu[1]));
        ASSERT_EQ(AppParam::functionTabSelect.load(), FunctionTab::ApcSetting);
    }
    // A cast to a reference throws when the panel has another type, so a wrong panel ends the test
    // here and not at a later use.
    PanelApcController& panel() {
        return dynamic_cast<PanelApcController&>(*controller->panels().apc);
    }
    // Clicks `control` once the panel strip has ended its scroll.
    ::testing::AssertionResult clickWhenShown(QWidget& control) {
        // The strip's x changes throughout the scroll. Clicking before it reaches its target would
        // aim at a place the control is about to leave.
        const QWidget& strip = *controller->views().strip;
        pumpUntil([&] { return strip.x() == controller->mainPanelController().stripTargetX(); });
        return input::click(control);
    }
    static const KeytopEntryQ3& firstKey() {
        const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
        // The result is dereferenced unchecked, so the keyboard must have at least one such key.
        // The reference points into the entry's own list and is good only while that entry is held
        // elsewhere, as AppParam does.
        return *std::find_if(
            keyboard->keytopList.begin(), keyboard->keytopList.end(), [](const KeytopEntryQ3& key) {
                return key.type == KeytopEntryType::Button && key.code >= 1 && key.code <= 128;
            });
    }
    // Where the picture draws a key (its first rectangle, y upwards inside).
    static QPoint centreOf(const QWidget& picture, const KeytopEntryQ3& key) {
        // Key frames count y from the bottom and widgets from the top. In a picture 300 high, a
        // key at y 40 with height 20 has its centre 50 above the bottom, so the point returned has
        // y 250.
        const auto& f = key.frame.front();
        return QPoint(static_cast<int>(f.origin.x + f.size.width / 2),
                      picture.height() - static_cast<int>(f.origin.y + f.size.height / 2));
    }
    void keyControl(std::int64_t location, std::int64_t key, std::int64_t on, std::int64_t raw) {
        std::string error;
        const std::int64_t arguments[] = {key, on, raw};
        ASSERT_TRUE(sim->server->device(location)->control("key", arguments, error)) << error;
    }
    // Returns a copy of one 32-byte page, so it can be kept and compared after the device has
    // changed. Page 56, for example, is bytes 1792 to 1823.
    static std::vector<std::uint8_t> workingPage(devsim::SimulatedDevice& device, int page) {
        std::vector<std::uint8_t> bytes;
        device.withModel([&](devsim::DeviceModel& model) {
            const auto& rom = dynamic_cast<devsim::KeyboardQ3Model&>(model).workingRom();
            bytes.assign(rom.begin() + page * 32, rom.begin() + (page + 1) * 32);
        });
        return bytes;
    }
    // The length test comes first and also covers callers that go on to read frame[6].
    static bool isCommand(const std::vector<std::uint8_t>& frame, std::uint8_t command) {
        return frame.size() > 6 && frame[3] == command;
    }
};

TEST_F(ApcInWindowTest, TheMeterFollowsTheStrokeTheKeyboardReportsForThePickedKey) {
    serve({kQ3SLine});
    AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
    start();
    showApcGroup();
    KeyboardView& picture = *controller->views().keyboardViewController->keyboardView;
    const KeytopEntryQ3& key = firstKey();
    ASSERT_TRUE(input::click(picture, centreOf(picture, key)));
    ASSERT_EQ(AppParam::kyboard_ScanStroke, key.code);

    PanelApcController& apc = panel();
    QWidget& meter = *apc.keyStrokeMeterView;
    // geometry() is relative to the cell's parent, which has to be the meter view for the point to
    // fit the image grabbed from it.
    const QPoint top = apc.meter.front()->geometry().center();
    // Taken before the key is pressed, as the colour that both later comparisons refer to.
    const QRgb empty = meter.grab().toImage().pixel(top);
    const int full = apc.max_level + 1;

    // Pressed all the way down, then let go.
    keyControl(kQ3S, key.code, 1, 0xFFFF);
    ASSERT_TRUE(pumpUntil([&] { return apc.now_level == full; }));
    // The level can change before the meter is repainted, so the pixel gets a wait of its own. The
    // wait's result is dropped because the check after it looks again.
    pumpUntil([&] { return meter.grab().toImage().pixel(top) != empty; });
    EXPECT_NE(meter.grab().toImage().pixel(top), empty);
    keyControl(kQ3S, key.code, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return apc.now_level == 0; }));
    pumpUntil([&] { return meter.grab().toImage().pixel(top) == empty; });
    EXPECT_EQ(meter.grab().toImage().pixel(top), empty);
}

TEST_F(ApcInWindowTest, ApcWritesAllArriveBetweenTheStopAndTheRestartOfPolling) {
    serve({kQ4Line});
    AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
    start();
    showApcGroup();
    // A metered key keeps the loop reading every few milliseconds.
    const KeytopEntryQ3& metered = firstKey();
    AppParam::kyboard_ScanStroke = metered.code;
    const auto isMeterRead = [&](const std::vector<std::uint8_t>& frame) {
        // The frame counts keys from 0 while codes count from 1: the key with code 1 is read as 0.
        return isCommand(frame, kReadRam) && frame[6] == metered.code - 1;
    };
    // The log keeps its newest frames only, so it starts afresh for each look.
    devsim::FrameLog& log = sim->server->device(kQ4)->frameLog();
    log.clear();
    // Three reads prove that polling is running before the click. Without that, finding no read
    // among the writes would mean nothing.
    ASSERT_TRUE(pumpUntil([&] {
        const auto frames = hostFrames(kQ4);
        return std::count_if(frames.begin(), frames.end(), isMeterRead) >= 3;
    }));

    PanelApcController& apc = panel();
    ASSERT_TRUE(clickWhenShown(*apc.apcLevelAllSwitch));
    // Cleared after the switch has been clicked, so the search for writes starts with the level
    // button.
    log.clear();
    ASSERT_TRUE(clickWhenShown(*apc.apcUserControlList[4].button));
    // Polling goes on after the writes.
    const auto lastWrite = [&](const std::vector<std::vector<std::uint8_t>>& frames) {
        // A reverse iterator's base() lies one past its element. With writes at positions 2 and 5,
        // at.base() is 6 and (at + 1).base() is 5, the last write itself. Without a write the
        // result is end().
        const auto at = std::find_if(frames.rbegin(), frames.rend(),
                                     [&](const auto& f) { return isCommand(f, kWriteRom); });
        return at == frames.rend() ? frames.end() : (at + 1).base();
    };
    // A meter read after the last write marks the restart of polling; checking earlier could catch
    // the log halfway through the writes.
    ASSERT_TRUE(pumpUntil([&] {
        const auto frames = hostFrames(kQ4);
        const auto last = lastWrite(frames);
        return last != frames.end() && std::any_of(last, frames.end(), isMeterRead);
    }));

    // A new copy of the log: first and last below must both point into this one, not into the
    // copies made while pumping.
    const auto frames = hostFrames(kQ4);
    const auto first = std::find_if(frames.begin(), frames.end(),
                                    [&](const auto& f) { return isCommand(f, kWriteRom); });
    const auto last = lastWrite(frames);
    ASSERT_NE(first, frames.end());
    // With a single write, first and last would be equal and the check for reads between them
    // would pass on an empty range.
    EXPECT_GT(
        std::count_if(first, last + 1, [&](const auto& f) { return isCommand(f, kWriteRom); }), 1);
    EXPECT_TRUE(std::none_of(first, last, isMeterRead)) << "a poll read among the writes";

    // Every key of the set took the level.
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    auto& device = *sim->server->device(kQ4);
    for (const KeytopEntryQ3& key : keyboard->keytopList) {
        // A negative index has no place in the table and is skipped. Index 37 lies on page 57 at
        // byte 5, since 37 / 32 is 1 and 37 % 32 is 5.
        const int n = key.tableIndex();
        if (key.type == KeytopEntryType::Button && n >= 0) {
            EXPECT_EQ(workingPage(device, kSet1 + n / 32)[static_cast<std::size_t>(n % 32)], 4)
                << key.code;
        }
    }
}

TEST_F(ApcInWindowTest, UnpluggingTheKeyboardEndsTheUserLevelEditorUnsaved) {
    serve({kQ4Line});
    start();
    showApcGroup();
    PanelApcController& apc = panel();
    // Held from before the unplugging, because the pages are read through it again after the
    // keyboard has gone.
    const auto device = sim->server->device(kQ4);
    std::vector<std::vector<std::uint8_t>> levels;
    for (int page = 4; page <= 6; ++page) {
        levels.push_back(workingPage(*device, page));
    }

    bool unplugged = false;
    bool outlived = false;
    // The double click below does not return while the editor is up, so the unplugging has to
    // happen from a timer that fires inside the editor's own loop.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* window = platform::ModalSession::current();
        // The slider identifies the editor; a modal window without one is passed over until a
        // later tick.
        auto* slider = window != nullptr ? window->findChild<ZTSlider*>() : nullptr;
        if (slider == nullptr) {
            return;
        }
        // The first tick that finds the editor moves the slider to a value it does not have yet:
        // 150 if it stands at 200, otherwise 200. There is then a real change that could be saved.
        if (!unplugged) {
            // A point chosen but not saved when the keyboard goes.
            slider->setValue(slider->value() == 200 ? 150 : 200);
            // A failed unplug leaves the flag false, and the next tick tries again.
            unplugged = sim->server->unplug(kQ4);
        } else if (!exits.empty()) {
            // The program has ended with the editor still up.
            outlived = true;
            // Ends the editor by hand so that the double click returns and the failure is reported
            // instead of the test hanging.
            platform::ModalSession::stop(*window, 1);
        }
    });
    watch.start(10);
    auto* button = apc.apcUserControlList[3].button;
    ASSERT_TRUE(clickWhenShown(*button));
    ASSERT_TRUE(input::doubleClick(*button));  // returns when the editor has ended
    watch.stop();
    EXPECT_TRUE(unplugged);
    EXPECT_FALSE(outlived);
    EXPECT_FALSE(controller->hasMaskView());
    ASSERT_TRUE(pumpUntil([&] { return !exits.empty(); }));
    EXPECT_EQ(shownBoxes, std::vector<std::string>{"MsgLostRerirezionToDevice"});
    for (int page = 4; page <= 6; ++page) {
        // levels starts at page 4, hence the offset. Equal pages mean that the moved point did not
        // reach the keyboard.
        EXPECT_EQ(workingPage(*device, page), levels[static_cast<std::size_t>(page - 4)]) << page;
    }
}

}  // namespace
}  // namespace kalvero::q3::test
