// Answers that come after their command has ended, on the newer keyboards:
// the answer to a ROM read names no page, so a late one must never be taken
// for the next read of another page.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CommonSource/Device/DeviceRig.h"
#include "CommonSource/Device/KalveroKeyboard.h"
#include "CommonSource/Utility/AppParam.h"
#include "support/LateAnswerTable.h"

namespace kalvero {
namespace {

using test::kBluetoothLocation;
using test::kUsbLocation;
using test::LateCase;
using test::LateRow;
using test::ReadOutcome;
using Data = HidDevice::Data;

class LateAnswerTest : public ::testing::TestWithParam<LateCase> {
  protected:
    void SetUp() override { AppParam::resetForTesting(); }

    test::DeviceRig rig;
};

TEST_P(LateAnswerTest, EveryReadReturnsItsOwnPageOrAnError) {
    const LateCase& c = GetParam();
    const bool bluetooth = c.link == "Bluetooth";
    const std::int64_t location = bluetooth ? kBluetoothLocation : kUsbLocation;
    test::ReadTally tally(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A keyboard object on the other keyboard reads meanwhile, so that the
    // server and the host are busy while the late answers are on their way.
    std::atomic<bool> stop{false};
    std::thread load([&] {
        const std::int64_t other = bluetooth ? kUsbLocation : kBluetoothLocation;
        KalveroKeyboard keyboard;
        ASSERT_EQ(keyboard.hidOpen(other), AppError::NoError);
        while (!stop) {
            Data page;
            const bool ok = keyboard.CMD_ReadROM(41, page) == AppError::NoError;
            tally.count(ReadOutcome{ok, page, rig.romPage(other, 41)});
        }
        keyboard.hidClose();
    });
    KalveroKeyboard keyboard;
    ASSERT_EQ(keyboard.hidOpen(location), AppError::NoError);
    test::runLateRow(
        c.row, {5, 40, 0, 41, 50, 1},
        [&](int page) {
            Data bytes;
            const bool ok = keyboard.CMD_ReadROM(page, bytes) == AppError::NoError;
            return ReadOutcome{ok, bytes, rig.romPage(location, page)};
        },
        *rig.device(location), tally);
    keyboard.hidClose();
    stop = true;
    load.join();
}

// Another keyboard object opens the keyboard while the answers a first one
// gave up on are on their way (a program reopening its keyboard, the hub
// asking what it is): it knows of nothing owed, yet the late answers must not
// pass for its own.
TEST_F(LateAnswerTest, ANewLinkWhileAnswersAreOwedGetsOnlyItsOwnAnswers) {
    test::ReadTally tally("new link");
    const bool strict = !test::ReadTally::stressRun();
    rig.addFault(kUsbLocation, devsim::FaultKind::LateReply, 2, 10.5);
    {
        KalveroKeyboard first;
        ASSERT_EQ(first.hidOpen(kUsbLocation), AppError::NoError);
        Data page;
        const bool ok = first.CMD_ReadROM(5, page) == AppError::NoError;
        tally.count(ReadOutcome{ok, page, rig.romPage(kUsbLocation, 5)});
        first.hidClose();
    }
    // The new link starts as the programs start theirs; the late answers may
    // cost the start its tries, never a read its page.
    KalveroKeyboard second;
    ASSERT_EQ(second.hidOpen(kUsbLocation), AppError::NoError);
    second.CMD_StartEnd(KalveroDevice::eAppStEd::start);
    for (const int page : {40, 0, 41, 5}) {
        Data bytes;
        const bool ok = second.CMD_ReadROM(page, bytes) == AppError::NoError;
        EXPECT_TRUE(ok || !strict) << "page " << page;
        tally.count(ReadOutcome{ok, bytes, rig.romPage(kUsbLocation, page)});
    }
}

// A read waits 1 s for its answer, sends its frame again and waits 1 s more,
// and tries three times with a pause of 1 s after each; the link then waits
// up to 15 s without an answer for what the device still owes.
constexpr auto kAnswers = LateRow::First::Answers;
constexpr auto kFails = LateRow::First::Fails;
constexpr auto kEither = LateRow::First::Either;
const std::vector<LateRow> kRows = {
    {0.5, 1, kAnswers, true}, {0.5, 2, kAnswers, true}, {1.5, 1, kAnswers, true},
    {1.5, 2, kAnswers, true}, {2.5, 1, kAnswers, true}, {2.5, 2, kAnswers, true},
    {4.0, 1, kAnswers, true}, {4.0, 2, kAnswers, true}, {7.0, 1, kEither, true},
    {7.0, 2, kEither, true},  {10.5, 1, kEither, true}, {10.5, 2, kEither, true},
    {60.0, 1, kFails, false}, {60.0, 2, kFails, false},
};

INSTANTIATE_TEST_SUITE_P(Delays, LateAnswerTest,
                         ::testing::ValuesIn(test::lateCases({"Usb", "Bluetooth"}, kRows)),
                         test::caseName);

}  // namespace
}  // namespace kalvero
