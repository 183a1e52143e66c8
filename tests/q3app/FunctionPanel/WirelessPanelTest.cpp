#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckView.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "q3app/FunctionPanel/DashboardTestSupport.h"
#include "q3app/FunctionPanel/PanelWirelessController.h"

namespace kalvero::test {
namespace {

using q3::PanelWirelessController;
using Choice = q3::IPanelHost::EcoModeCustomChoice;

class WirelessPanelTest : public DashboardTest {
  protected:
    // The panel holds plain pointers to the window and its pane, so it has to go before the base
    // class takes those down.
    void TearDown() override {
        panel.reset();
        DashboardTest::TearDown();
    }
    void makePanel() {
        panel = std::make_unique<PanelWirelessController>(window->pane.get(), window.get());
    }
    // Clearing comes after initControler, so that nothing from the setup is counted as an effect
    // of the action under test.
    void fill() {
        panel->initControler();
        rig->clearLog();
        window->marks = 0;
    }
    std::vector<std::uint8_t> page(int number) { return rig->workingPage(number); }

    std::unique_ptr<PanelWirelessController> panel;
};

TEST_F(WirelessPanelTest, EcoModeMenuWritesPage52AndGatesTheCustomButton) {
    connectKeyboard("Q4HA110101");
    makePanel();
    // The menu stands on item 3 before initControler has run, and the custom button is enabled to
    // match.
    EXPECT_EQ(panel->ecoModelMenu->currentText(), Theme::localized("EcomodeLv4"));
    EXPECT_TRUE(panel->ecoModeCustomButton->isEnabled());
    fill();
    // Item 3 comes last on purpose: it leaves 3 stored for the repeated choice below. It is also
    // the only item that enables the custom button.
    for (const int item : {0, 1, 2, 4, 3}) {
        panel->ecoMode_SelectionChanged(item);
        EXPECT_EQ(page(52)[0], item);
        EXPECT_EQ(panel->ecoModeCustomButton->isEnabled(), item == 3) << item;
    }
    EXPECT_EQ(window->marks, 5);
    EXPECT_EQ(std::pair(window->pollingStops, window->pollingStarts), std::pair(5, 5));
    // The stored value again: nothing sent, but marked.
    rig->clearLog();
    panel->ecoMode_SelectionChanged(3);
    EXPECT_TRUE(writtenPages().empty());
    EXPECT_EQ(window->marks, 6);
}

TEST_F(WirelessPanelTest, StoredEcoModeAndSeriesChooseTheItems) {
    connectKeyboard("Q4HA110101");
    makePanel();
    // The series decides the key of the first item, while items 3 and 4 have the same text for
    // all. The button depends on the stored value alone.
    struct Case {
        Q3_KeyboardSeries series;
        int stored;
        std::string firstKey;
        bool customEnabled;
        int shownIndex;
    } cases[] = {
        {Q3_KeyboardSeries::Q4, 3, "EcomodeLv1_Q4", true, 3},
        {Q3_KeyboardSeries::W1, 0, "EcomodeLv1_W1", false, 0},
        {Q3_KeyboardSeries::Q3S, 4, "EcomodeLv1", false, 4},
        {Q3_KeyboardSeries::Q4, 9, "EcomodeLv1_Q4", false, -1},  // no item for 9
    };
    for (const Case& c : cases) {
        keyboard->keyboardSeries = c.series;
        // Only the entry's memory map is changed; initControler takes the stored mode from there.
        keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 52, 0, c.stored);
        panel->initControler();
        EXPECT_EQ(panel->ecoModelMenu->itemText(0), Theme::localized(c.firstKey));
        EXPECT_EQ(panel->ecoModelMenu->itemText(3), Theme::localized("EcomodeLv4"));
        EXPECT_EQ(panel->ecoModelMenu->itemText(4), Theme::localized("EcomodeDisable"));
        EXPECT_EQ(panel->ecoModelMenu->currentIndex(), c.shownIndex);
        EXPECT_EQ(panel->ecoModeCustomButton->isEnabled(), c.customEnabled) << c.stored;
    }
}

TEST_F(WirelessPanelTest, OpenMenuMakesTransactionsWaitOutTimeouts) {
    connectKeyboard("Q4HA110101");
    makePanel();
    // A popup needs a window that is shown, so the window is opened before the menu.
    window->window.show();
    panel->ecoModelMenu->showPopup();
    EXPECT_TRUE(AppParam::sendBuffTimeoutLoopFourceWait);
    panel->ecoModelMenu->hidePopup();
    EXPECT_FALSE(AppParam::sendBuffTimeoutLoopFourceWait);
}

TEST_F(WirelessPanelTest, SlotsShowPairingNamesAndTheLastSlot) {
    connectKeyboard("Q4HA110101");
    keyboard->Q3_SetInfo(Q3_FirmwareInfo::Slot1, "Desk PC");
    keyboard->Q3_SetInfo(Q3_FirmwareInfo::Slot2, "Tablet");
    // One value per slot: slots 1 and 3 are paired. Slot 2 has a name stored as well but is not
    // paired, so its row shows the dashes instead of "Tablet".
    control("pairing", {1, 0, 1, 0});
    control("slot", {0});
    makePanel();
    fill();
    EXPECT_EQ(panel->slotRows[0].text->text(), "Desk PC");
    EXPECT_EQ(panel->slotRows[1].text->text(), "       ---");
    // Ties the constant to the literal text above, leading blanks included.
    EXPECT_EQ(panel->slotRows[1].text->text(), PanelWirelessController::kUnpairedName);
    const bool paired[] = {true, false, true, false};
    // Editing and the tooltip follow the pairing, while the check mark follows the last slot, here
    // 0.
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(panel->slotRows[n].buttonEdit->isEnabled(), paired[n]) << n;
        EXPECT_EQ(panel->slotRows[n].text->toolTipDisplay, paired[n]) << n;
        EXPECT_EQ(panel->slotRows[n].checkView->checkValue, n == 0) << n;
    }
    // Readings handed over by the polling: a slot paired since, another
    // name; none marked after a failed read.
    panel->Update_PairingSlotInfo(
        q3::WirelessSlotState{{1, 1, 1, 0}, -1, {"Desk PC", "Phone", "Tablet", ""}});
    EXPECT_EQ(panel->slotRows[1].text->text(), "Phone");
    EXPECT_TRUE(panel->slotRows[1].buttonEdit->isEnabled());
    // Slot 4 is still unpaired, so it shows the dashes and not its empty name.
    EXPECT_EQ(panel->slotRows[3].text->text(), PanelWirelessController::kUnpairedName);
    for (const auto& slot : panel->slotRows) {
        EXPECT_FALSE(slot.checkView->checkValue);
    }
}

TEST_F(WirelessPanelTest, EcoCustomWritesPage54) {
    connectKeyboard("Q4HA110101");
    makePanel();
    fill();
    // The first byte is (index + 1) * 10: 17 gives 180, 0 gives 10, and -1 for no choice gives 0.
    // The flag becomes 1 or 0. For the third, 0 and 2 pass unchanged, while -1 and 3 become 1.
    struct Case {
        Choice choice;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {{17, true, 2}, {180, 1, 2}},
        {{0, false, -1}, {10, 0, 1}},
        {{5, true, 3}, {60, 1, 1}},
        {{-1, false, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        window->ecoReplies.push_back(c.choice);
        panel->pushEcoCustomButton();
        const auto stored = page(54);
        // Only the first three bytes of the page are compared.
        EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.begin() + 3), c.bytes);
    }
    EXPECT_EQ(window->marks, 4);
    EXPECT_EQ(window->pollingStarts, 4);
    EXPECT_TRUE(window->doPoling);
}

TEST_F(WirelessPanelTest, EcoCustomCancelWaitAndUnplugWriteNothing) {
    connectKeyboard("Q4HA110101");
    makePanel();
    fill();
    panel->pushEcoCustomButton();  // cancelled
    // A cancelled dialog returns before polling is touched, so there is nothing to start again.
    EXPECT_EQ(window->pollingStarts, 0);

    // A polling pass that does not end within 5 s.
    window->resume = true;
    window->ecoReplies.push_back(Choice{17, true, 2});
    panel->pushEcoCustomButton();
    // Polling is started again although the wait ran out and no page was sent.
    EXPECT_EQ(window->pollingStarts, 1);
    window->resume = false;

    // The keyboard unplugged while the dialog closes.
    window->ecoReplies.push_back(Choice{17, true, 2});
    // Runs between the dialog's reply and the write, and marks the device as disconnected at that
    // moment.
    window->beforeEcoWrite = [this] {
        auto device = keyboard->mDevice();
        device->disconnected = 1;
        keyboard->setMDevice(device);
    };
    panel->pushEcoCustomButton();
    EXPECT_EQ(window->pollingStarts, 2);
    // Checked once at the end, this covers all three attempts: none of them may write a page or
    // mark a change.
    EXPECT_TRUE(writtenPages().empty());
    EXPECT_EQ(window->marks, 0);
}

TEST_F(WirelessPanelTest, RenamingASlotWritesItsPage) {
    connectKeyboard("Q4HA110101");
    control("pairing", {1, 1, 1, 1});
    makePanel();
    fill();
    window->editReplies.push_back({1, "Laptop"});
    panel->slotRows[1].buttonEdit->click();
    // A name fills the whole page of 32 bytes, so the 6 letters of "Laptop" are followed by 26
    // zeros that wipe out any longer name.
    std::vector<std::uint8_t> expected(32, 0);
    std::copy_n("Laptop", 6, expected.begin());
    EXPECT_EQ(page(42), expected);
    // Row 1 writes page 42 and no other; row 0 has page 41.
    EXPECT_EQ(writtenPages(), std::vector<int>{42});
    EXPECT_EQ(panel->slotRows[1].text->text(), "Laptop");
    ASSERT_EQ(window->editDialogs.size(), 1U);
    EXPECT_EQ(window->editDialogs[0].mode, 32);
    EXPECT_FALSE(window->editDialogs[0].masked);
    EXPECT_EQ(window->marks, 1);

    // Cancelled: nothing written, polling untouched.
    rig->clearLog();
    // No reply is left in the queue, so this dialog counts as cancelled. The single stop seen
    // below comes from the first renaming.
    panel->slotRows[2].buttonEdit->click();
    EXPECT_TRUE(writtenPages().empty());
    EXPECT_EQ(window->pollingStops, 1);
}

TEST_F(WirelessPanelTest, FailedSlotWriteEndsThroughTheDeviceErrorPath) {
    connectKeyboard("Q4HA110101");
    control("pairing", {1, 1, 1, 1});
    makePanel();
    fill();
    rig->device()->addFault(devsim::Fault{devsim::FaultKind::WriteError, 10});
    window->editReplies.push_back({1, "Gone"});
    testing::internal::CaptureStdout();
    // Rows count from 0 and slots from 1, so row 3 is logged as Slot4.
    panel->slotRows[3].buttonEdit->click();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Error: Q3_SetInfo Slot4"), std::string::npos);
    // A failed transfer is reported to the window once, with the location of the keyboard, and the
    // renaming is not marked as a change.
    EXPECT_EQ(window->deviceErrors, std::vector<std::int64_t>{kRigLocation});
    EXPECT_EQ(window->marks, 0);
}

TEST_F(WirelessPanelTest, SlotNameTheModelRefusesIsNoLostKeyboard) {
    connectKeyboard("Q4HA110101");
    control("pairing", {1, 1, 1, 1});
    keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 41, 0, 0xE9);
    // The keyboard gets the byte as well, so its page 41 and the entry's memory map agree before
    // the panel reads the name.
    ASSERT_EQ(keyboard->_CMD_WriteWithUpdateROM(41), AppError::NoError);
    makePanel();
    fill();
    // The reply is the very text the panel shows, as if the dialog were confirmed without an edit.
    const QString stored = panel->slotRows[0].text->text();
    window->editReplies.push_back({1, stored});
    testing::internal::CaptureStdout();
    panel->slotRows[0].buttonEdit->click();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Error: Q3_SetInfo Slot1"), std::string::npos);
    // The refusal is logged like a failed write, but it must not count as a device error, since
    // the keyboard is still connected.
    EXPECT_TRUE(window->deviceErrors.empty());
    EXPECT_EQ(window->marks, 0);
    EXPECT_EQ(panel->slotRows[0].text->text(), stored);
    // The name is turned down before anything is sent; the write above is not seen here because
    // fill cleared the log.
    EXPECT_TRUE(writtenPages().empty());
}

}  // namespace
}  // namespace kalvero::test
