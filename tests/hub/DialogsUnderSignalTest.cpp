#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CommonSource/Utility/AppParam.h"
#include "hub/DialogFirmwareFileSelect.h"
#include "hub/DialogSettings.h"
#include "platform/ui/UiTestSupport.h"
#include "support/DialogUnderSignal.h"

namespace kalvero::hub {
namespace {

using test::DialogRow;

// Every dialog class of the hub, as its opener builds it. The shared
// message box and picture chooser are in KALVERO Q3 Software's table.
const std::vector<DialogRow> kEveryDialog = {
    {"DialogFirmwareFileSelect",
     [] {
         return std::make_shared<DialogFirmwareFileSelect>("", 0x01100000,
                                                           HubDeviceList::InfoList{});
     }},
    {"DialogSettings", [] { return std::make_shared<DialogSettings>(); }},
};

class EveryDialog : public ::testing::TestWithParam<DialogRow> {
  protected:
    EveryDialog() { test::uiApplication(); }
    void SetUp() override {
        AppParam::resetForTesting();
        AppParam::appLanguage = AppLanguage::English;
    }
};

TEST_P(EveryDialog, SigtermEndsItAsCancelAndTheProgramQuits) {
    test::expectEndsAsCancelOnSigterm(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, EveryDialog, ::testing::ValuesIn(kEveryDialog),
                         test::dialogRowName);

// A dialog class added to the hub joins the table, or this fails.
TEST(EveryDialogTable, HoldsEveryDialogClassOfTheHub) {
    EXPECT_EQ(test::namesOf(kEveryDialog), test::dialogClassesIn({"hub"}));
}

}  // namespace
}  // namespace kalvero::hub
