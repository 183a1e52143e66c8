/*
 * Checks the simulated mouse from the host's side: commands go through an opened HID interface,
 * and whole replies are compared with expected frames. The fixture plugs one mouse per test and
 * runs each parameterized test once over USB and once over Bluetooth. Where a reply cannot show
 * the effect, the tests look past the interface, into the model's live and stored settings or the
 * device's frame log.
 */
#include <gtest/gtest.h>

#include "SimRig.h"
#include "devsim/MouseModel.h"

namespace kalvero::devsim::test {
namespace {

constexpr std::int64_t kMouse = 0x01300000;

struct MouseCase {
    std::uint8_t command;
    Bytes data;
    int status;  // the reply's status; -1: off the protocol, no reply
};

class MouseTest : public ::testing::TestWithParam<bool> {
  protected:
    MouseTest()
        : rig({bluetooth() ? "mouse KM1A 0x01300000 bluetooth 01.10"
                           : "mouse KM1A 0x01300000 usb 01.10"}),
          device(rig.open(kMouse)) {}
    static bool bluetooth() { return GetParam(); }
    // Copies the settings out inside the callback, so the caller compares a snapshot. The cast is
    // to a reference, so a model of another type throws instead of giving a null pointer.
    MouseModel::Settings settings(bool stored = false) {
        MouseModel::Settings s;
        rig.server->device(kMouse)->withModel([&](DeviceModel& model) {
            auto& mouse = dynamic_cast<MouseModel&>(model);
            s = stored ? mouse.storedSettings() : mouse.settings();
        });
        return s;
    }

    // Must stay declared before `device`: members initialize in this order, and `device` is opened
    // through the rig.
    SimRig rig;
    std::shared_ptr<platform::HidInterface> device;
};

TEST_P(MouseTest, SetCommandsAnswerAndStore) {
    const MouseCase cases[] = {
        {0x10, {1}, 0},
        {0x11, {3, 0x21}, 0},
        {0x12, {2, 0x02, 0x04}, 0},
        {0x30, {1, 2, 1, 0}, 0},
        {0x50, {1, 1, 16}, 0},
        {0x50, {2, 1, 32}, 0},
        {0x51, {3}, 0},
        // Out of range: refused, nothing changes.
        {0x10, {2}, 1},
        {0x11, {6, 1}, 1},
        {0x12, {7, 0, 0}, 1},
        {0x50, {4, 1, 1}, 1},
        {0x51, {4}, 1},
        // A length byte the command does not allow, a command of the older
        // series: off the protocol.
        {0x30, {1, 2}, -1},
        {0x13, {}, -1},
    };
    // All cases run on one mouse, so their effects add up and order matters.
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << int(c.command));
        EXPECT_EQ(SimRig::send(*device, bluetooth(), c.command, c.data),
                  c.status < 0 ? Bytes()
                               : SimRig::reply(bluetooth(), c.command,
                                               static_cast<std::uint8_t>(c.status), {}));
    }
    // Each refused case follows an accepted one for the same command, so a leaked write would
    // show. Stage 2 was set last with {2, 1, 32}; the refused {4, 1, 1} must leave `lastDpiStage`
    // at 2.
    const MouseModel::Settings s = settings();
    EXPECT_EQ(s.buttons12, 1);
    EXPECT_EQ(s.buttonFunction[3], 0x21);
    EXPECT_EQ(s.customKeys[2], (MouseModel::CustomKey{0x02, 0x04}));
    EXPECT_EQ(s.led, (std::array<std::uint8_t, 4>{1, 2, 1, 0}));
    EXPECT_EQ(s.dpi[2], (MouseModel::DpiStage{1, 32}));
    EXPECT_EQ(s.lastDpiStage, 2);
    EXPECT_EQ(s.liftOff, 3);
    // Accepted commands change the live settings alone; they reach the stored copy with command
    // 0x04.
    EXPECT_NE(settings(true), s);
    EXPECT_EQ(SimRig::send(*device, bluetooth(), 0x04, {}),
              SimRig::reply(bluetooth(), 0x04, 0, {}));
    EXPECT_EQ(settings(true), s);
}

TEST_P(MouseTest, DeviceInformation) {
    EXPECT_EQ(SimRig::send(*device, bluetooth(), 0x02, {}),
              SimRig::reply(bluetooth(), 0x02, 0, {'K', 'M', '1', 'A', 0, 0, 0, 0, 0, 1, 1, 0}));
}

TEST_P(MouseTest, InItsUpdaterTheMouseRefusesTheStartAndGivesItsShortIdentity) {
    std::string error;
    const std::int64_t on[] = {1};
    ASSERT_TRUE(rig.server->device(kMouse)->control("updater", on, error)) << error;
    EXPECT_EQ(SimRig::send(*device, bluetooth(), 0x01, {0}),
              SimRig::reply(bluetooth(), 0x01, CommandFrame::kStatusBadParameter, {}));
    // Eight bytes here against twelve in normal operation: one zero follows the name instead of
    // five.
    EXPECT_EQ(SimRig::send(*device, bluetooth(), 0x02, {}),
              SimRig::reply(bluetooth(), 0x02, 0, {'K', 'M', '1', 'A', 0, 1, 1, 0}));
    const std::int64_t block[] = {70000};
    EXPECT_FALSE(rig.server->device(kMouse)->control("vanish-at-block", block, error));
}

INSTANTIATE_TEST_SUITE_P(Transports, MouseTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bluetooth" : "USB"; });

TEST(MouseFrames, ReportID0x12OnUsbIsOffTheProtocol) {
    // A mouse on USB takes unnumbered reports only: a frame that carries
    // report ID 0x12 there is not one of its frames.
    SimRig rig({"mouse KM1A 0x01300000 usb 01.10"});
    auto device = rig.open(kMouse);
    const Bytes f = SimRig::frame(true, 0x51, {2});
    ASSERT_EQ(device->setOutputReport(0x12, f), platform::HidStatus::Success);
    EXPECT_FALSE(device->waitInputReport(0.3));
    // Reads the newest record, so this check must come before the next send.
    EXPECT_NE(rig.server->device(kMouse)->frameLog().records().back().note.find("report ID 0x12"),
              std::string::npos);
    // The same command framed for USB is answered, so the stray frame did not block the mouse.
    EXPECT_EQ(SimRig::send(*device, false, 0x51, {2}), SimRig::reply(false, 0x51, 0, {}));
}

}  // namespace
}  // namespace kalvero::devsim::test
