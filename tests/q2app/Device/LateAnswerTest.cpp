// Answers that come after their command has ended, on the older keyboard and
// the mouse: the answers to an indicator read or a macro-name read do not say
// which indicator or macro they are for, so a late one must never be taken
// for the next read of another.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "devsim/MouseModel.h"
#include "q2app/Device/KalveroKeyboard.h"
#include "q2app/Device/KalveroMouse.h"
#include "q2app/Device/Q2Rig.h"
#include "support/LateAnswerTable.h"

namespace kalvero::q2 {
namespace {

using kalvero::test::LateCase;
using kalvero::test::LateRow;
using kalvero::test::ReadOutcome;
using Bytes = std::vector<std::uint8_t>;

constexpr int kIndicators = 6;

// The older keyboard's indicators, each with its own colours; the host reads
// a component of 255 as full and any other as none.
class IndicatorReads {
  public:
    explicit IndicatorReads(test::Q2Rig& rig) : rig_(rig) {
        rig.withModel([](devsim::KeyboardQ2Model& model) {
            for (int i = 0; i < kIndicators; ++i) {
                std::array<std::uint8_t, 12> colors{};
                colors[static_cast<std::size_t>(i)] = 255;
                model.settings().indicators[static_cast<std::uint8_t>(i + 1)] = colors;
            }
        });
        EXPECT_EQ(keyboard_.hidOpen(test::kKeyboardLocation), kalvero::AppError::NoError);
    }
    ReadOutcome operator()(int index) {
        std::vector<platform::Color> colors;
        const bool ok = keyboard_.CMD_GetIndicatorLed(index, colors) == AppError::NoError;
        Bytes read;
        for (const platform::Color& color : colors) {
            for (const double component : {color.red, color.green, color.blue}) {
                read.push_back(component == 1.0 ? 1 : 0);
            }
        }
        Bytes truth;
        rig_.withModel([&](devsim::KeyboardQ2Model& model) {
            for (const std::uint8_t byte :
                 model.settings().indicators[static_cast<std::uint8_t>(index + 1)]) {
                truth.push_back(byte == 255 ? 1 : 0);
            }
        });
        return ReadOutcome{ok, read, truth};
    }
    devsim::SimulatedDevice& device() { return *rig_.device(); }

  private:
    test::Q2Rig& rig_;
    KalveroKeyboard keyboard_;
};

// The mouse's four macros, each with its own name.
class MacroNameReads {
  public:
    explicit MacroNameReads(test::Q2Rig& rig) : device_(rig.sim.server->device(kLocation)) {
        withMouse([](devsim::MouseModel& model) {
            for (std::size_t i = 0; i < model.settings().macros.size(); ++i) {
                const std::string name = "Macro " + std::to_string(i * 111);
                auto& stored = model.settings().macros[i].name;
                stored.fill(0);
                std::copy(name.begin(), name.end(), stored.begin());
            }
        });
        EXPECT_EQ(mouse_.hidOpen(kLocation), kalvero::AppError::NoError);
    }
    ReadOutcome operator()(int index) {
        std::string name;
        const bool ok = mouse_.CMD_GetMacroName(index, name) == AppError::NoError;
        Bytes truth;
        withMouse([&](devsim::MouseModel& model) {
            const auto& stored = model.settings().macros[static_cast<std::size_t>(index)].name;
            truth.assign(stored.begin(), std::find(stored.begin(), stored.end(), 0));
        });
        return ReadOutcome{ok, Bytes(name.begin(), name.end()), truth};
    }
    devsim::SimulatedDevice& device() { return *device_; }

  private:
    static constexpr std::int64_t kLocation = test::kNewerMouseLocation;
    void withMouse(const std::function<void(devsim::MouseModel&)>& task) {
        device_->withModel(
            [&](devsim::DeviceModel& model) { task(dynamic_cast<devsim::MouseModel&>(model)); });
    }

    std::shared_ptr<devsim::SimulatedDevice> device_;
    KalveroMouse mouse_;
};

class LateAnswerTest : public ::testing::TestWithParam<LateCase> {
  protected:
    test::Q2Rig rig;
};

template <typename Reads>
void run(const LateRow& row, Reads& reads, const std::vector<int>& pages) {
    kalvero::test::ReadTally tally(::testing::UnitTest::GetInstance()->current_test_info()->name());
    kalvero::test::runLateRow(
        row, pages, [&](int page) { return reads(page); }, reads.device(), tally);
}

TEST_P(LateAnswerTest, EveryReadReturnsItsOwnValuesOrAnError) {
    const LateCase& c = GetParam();
    if (c.link == "Mouse") {
        MacroNameReads reads(rig);
        run(c.row, reads, {0, 1, 2, 3, 1, 2});
    } else {
        IndicatorReads reads(rig);
        run(c.row, reads, {0, 1, 2, 3, 4, 5});
    }
}

// A command waits 10 s for its answer and tries three times with a pause of
// 1 s after each; the link then waits up to 15 s without an answer for what
// the device still owes.
constexpr auto kAnswers = LateRow::First::Answers;
constexpr auto kFails = LateRow::First::Fails;
const std::vector<LateRow> kRows = {
    {0.5, 1, kAnswers, true},  {0.5, 2, kAnswers, true},  {4.0, 1, kAnswers, true},
    {4.0, 2, kAnswers, true},  {10.5, 1, kAnswers, true}, {10.5, 2, kAnswers, true},
    {12.0, 1, kAnswers, true}, {12.0, 2, kAnswers, true}, {40.0, 1, kFails, true},
    {40.0, 2, kFails, true},   {80.0, 1, kFails, false},  {80.0, 2, kFails, false},
};

INSTANTIATE_TEST_SUITE_P(Delays, LateAnswerTest,
                         ::testing::ValuesIn(kalvero::test::lateCases({"Keyboard", "Mouse"},
                                                                      kRows)),
                         kalvero::test::caseName);

}  // namespace
}  // namespace kalvero::q2
