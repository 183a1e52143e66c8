/*
 * Follows a device reset from the boxes offered to the requests sent. The fixture hands AppParam a
 * simulated keyboard and a main controller that counts polling calls, and a test describes the
 * keyboard before it builds the dialog, because the boxes are laid out during construction.
 * Ticking boxes enables the reset button; pushing it asks for confirmation, stops polling, sends
 * the requests for the chosen groups and starts polling again. The simulated keyboard's log shows
 * which requests went out and in what order, and the messages show what the user was told.
 */
#include <QTest>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Device/SimKeyboard.h"
#include "q3app/Dialog/DialogDeviceReset.h"
#include "q3app/Dialog/DialogFrame.h"
#include "q3app/Dialog/DialogTestSupport.h"

namespace kalvero::test {
namespace {

// Given to firstDataBytes() to pick the reset requests out of the log and leave other traffic
// aside.
constexpr std::uint8_t kGeneralRequest = 0xC0;

// Counts how the dialog stops and restarts the polling.
class PollingMainController : public UiMainController {
  public:
    void stopDevicePolling() override {
        ++stops;
        polling = false;
    }
    void startDevicePolling() override {
        ++starts;
        polling = true;
    }
    int stops = 0;
    int starts = 0;
    // Starts as true, as if polling were under way, so a reset that forgot to stop it would be
    // noticed.
    bool polling = true;
};

// The properties that decide which boxes a dialog offers; the name only labels a failed check.
struct Kind {
    const char* name;
    Q3_KeyboardRerirezType connection;
    Q3_KeyboardSeries series;
    bool apc, shortcut, macro, thirdGen;
};

// Overwrites the properties of the one simulated keyboard, so it can stand for each row of a table
// in turn. A dialog built earlier keeps the layout it has.
void describe(KeyboardEntryQ3& keyboard, const Kind& kind) {
    keyboard.keyboardRerirezType = kind.connection;
    keyboard.keyboardSeries = kind.series;
    keyboard.keyboardApcSupport = kind.apc;
    keyboard.keyboardSupport_ShortcutKey = kind.shortcut;
    keyboard.keyboardSupport_Macro = kind.macro;
    keyboard.keyboardSupport_3rdGenAPC = kind.thirdGen;
}

class DialogDeviceResetTest : public DialogTest {
  protected:
    void SetUp() override {
        // The base goes first, so the values set below are the ones in force when the test starts.
        DialogTest::SetUp();
        AppParam::mainController = &polling;
        AppParam::setDevice(sim.keyboard);
        AppParam::selectDeviceLocation = SimKeyboard::kLocation;
        sim.keyboard->profilePath = "loaded";
    }
    void TearDown() override {
        AppParam::setDevice(nullptr);
        DialogTest::TearDown();
    }

    // The localised titles of the visible boxes of one column, top down.
    static std::vector<QString> column(const DialogDeviceReset& dialog, int x) {
        // Membership goes by an exact left edge. isHidden() is used because isVisible() is false
        // for every child of a window that has not been shown, and these dialogs are inspected
        // before they run.
        std::vector<ZTCheckBox*> boxes;
        for (ZTCheckBox* box : dialog.checkBoxItems()) {
            if (!box->isHidden() && box->x() == x) {
                boxes.push_back(box);
            }
        }
        // Sorting by y makes the result independent of the order in which checkBoxItems() lists
        // the boxes.
        std::sort(boxes.begin(), boxes.end(),
                  [](const ZTCheckBox* a, const ZTCheckBox* b) { return a->y() < b->y(); });
        std::vector<QString> titles;
        for (const ZTCheckBox* box : boxes) {
            titles.push_back(box->text());
        }
        return titles;
    }
    // Looks the keys up just as the dialog's titles are, so the comparison does not depend on the
    // current language.
    static std::vector<QString> texts(std::initializer_list<const char*> keys) {
        std::vector<QString> list;
        for (const char* key : keys) {
            list.push_back(Theme::localized(key));
        }
        return list;
    }

    // A member and not a local, so the pointer given to AppParam in SetUp() is still valid in
    // TearDown().
    PollingMainController polling;
    SimKeyboard sim{"Q4HA1E1102"};
};

TEST_F(DialogDeviceResetTest, BoxesFollowTheKeyboardKind) {
    using C = Q3_KeyboardRerirezType;
    using S = Q3_KeyboardSeries;
    // In these rows a hybrid connection brings the slot names and the eco mode box, and the
    // shortcut flag brings the shortcut box. Without macro support the right column is empty.
    const struct {
        Kind kind;
        std::vector<QString> left;
        std::vector<QString> right;
    } cases[] = {
        {{"wired Q3", C::Wired, S::Q3, true, true, true, false},
         texts({"DevresetDeviceName", "DevresetApcResetAll", "DevresetApcSeparate1",
                "DevresetApcSeparate2", "DevresetSelectMap", "DevresetRemapA", "DevresetRemapB",
                "DevresetShortcutKey", "DevresetLedSettings", "DevresetKeySpacer"}),
         texts({"DevresetMacroSettings", "DevresetMacroEditor"})},
        {{"hybrid Q4, third generation", C::Hybrid, S::Q4, true, true, true, true},
         texts({"DevresetDeviceNameAndSlotNames", "DevresetApcResetAll", "DevresetApcCustom1",
                "DevresetApcCustom2", "DevresetApcCustom3", "DevresetApcCustom4",
                "DevresetSelectMap", "DevresetRemap1", "DevresetRemap2", "DevresetRemap3",
                "DevresetRemap4", "DevresetShortcutKey", "DevresetLedSettings", "DevresetEcoMode",
                "DevresetKeySpacer"}),
         texts({"DevresetMacroSettings", "DevresetMacroEditor"})},
        {{"hybrid W1", C::Hybrid, S::W1, true, false, false, false},
         texts({"DevresetDeviceNameAndSlotNames", "DevresetApcMode", "DevresetApcSeparate1",
                "DevresetApcSeparate2", "DevresetSelectMap", "DevresetRemapA", "DevresetRemapB",
                "DevresetEcoMode", "DevresetKeySpacer"}),
         {}},
        {{"wired Y1", C::Wired, S::Y1, false, false, false, false},
         texts({"DevresetDeviceName", "DevresetApcMode", "DevresetApcSeparate1",
                "DevresetApcSeparate2", "DevresetSelectMap", "DevresetRemapA", "DevresetRemapB",
                "DevresetKeySpacer"}),
         {}},
        {{"Q3S", C::Wired, S::Q3S, true, false, false, false},
         texts({"DevresetDeviceName", "DevresetApcMode", "DevresetApcSeparate1",
                "DevresetApcSeparate2", "DevresetRemap", "DevresetLedSettings",
                "DevresetKeySpacer"}),
         {}},
    };
    // No window has height 0, so the first row passes. The left columns hold 10, 15, 9, 8 and 7
    // boxes, so neighbouring rows must differ in height.
    int previousHeight = 0;
    for (const auto& c : cases) {
        describe(*sim.keyboard, c.kind);
        DialogDeviceReset dialog;
        EXPECT_EQ(column(dialog, DialogFrame::kMargin), c.left) << c.kind.name;
        // The macro box marks the right column even in rows where it is hidden, which is how an
        // empty column can be checked.
        const int right = dialog.checkMacroButton->x();
        EXPECT_EQ(column(dialog, right), c.right) << c.kind.name;
        EXPECT_FALSE(dialog.resetButton->isEnabled());
        // The dialog grows with its longer column.
        const int height = dialog.window()->height();
        EXPECT_EQ(height, dialog.resetButton->y() + dialog.resetButton->height() + 20);
        EXPECT_NE(height, previousHeight) << c.kind.name;
        previousHeight = height;
    }

    // Without APC its boxes are off and select-all passes them by.
    describe(*sim.keyboard, {"no APC", C::Wired, S::Y1, false, false, false, false});
    DialogDeviceReset noApc;
    EXPECT_FALSE(noApc.checkApcModeButton->isEnabled());
    QTest::mouseClick(noApc.checkAllButton, Qt::LeftButton);
    EXPECT_FALSE(noApc.checkApcModeButton->isChecked());
    EXPECT_TRUE(noApc.checkSpacerButton->isChecked());
    // Select-all counts as ticked although the disabled boxes stay clear; otherwise the second
    // click would not untick the rest.
    EXPECT_TRUE(noApc.checkAllButton->isChecked());
    EXPECT_TRUE(noApc.resetButton->isEnabled());
    QTest::mouseClick(noApc.checkAllButton, Qt::LeftButton);
    EXPECT_FALSE(noApc.resetButton->isEnabled());
}

TEST_F(DialogDeviceResetTest, SelectAllSendsTheGroupsInOrderAndReadsBack) {
    describe(*sim.keyboard, {"full", Q3_KeyboardRerirezType::Hybrid, Q3_KeyboardSeries::Q4, true,
                             true, true, true});
    // A changed spacer comes back at its factory value.
    const int factorySpacer = sim.romPage(53)[0];
    // The value has to differ from the factory one, or the check after the reset would prove
    // nothing: 2 becomes 1, and anything else becomes 2.
    sim.keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 53, 0, factorySpacer == 2 ? 1 : 2);
    sim.keyboard->_CMD_WriteWithUpdateROM(53);
    sim.clearLog();
    DialogDeviceReset dialog;
    bool pollingDuringReset = true;
    // Called during the reset to record the polling state. The variable starts as true, so the
    // test also fails if this is not called.
    dialog.initControlPanel = [&] { pollingDuringReset = polling.polling; };
    dialog.nowDeviceName = "My Keyboard";
    const int code = runWhileUp(dialog, [&] {
        QTest::mouseClick(dialog.checkAllButton, Qt::LeftButton);
        for (ZTCheckBox* box : {dialog.checkApcCollect1Button, dialog.checkApcCollect2Button,
                                dialog.checkApcCollect3Button, dialog.checkApcCollect4Button}) {
            EXPECT_FALSE(box->isEnabled());  // all of APC covers them
        }
        dialog.pushReset();
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"DevresetYouWantToReset"});
    // This keyboard offers 17 boxes, and the four APC boxes covered by the full APC reset send
    // nothing of their own, which leaves 13 requests. Their order is part of the check.
    EXPECT_EQ(sim.firstDataBytes(kGeneralRequest),
              (std::vector<int>{13, 10, 11, 5, 6, 26, 27, 23, 9, 12, 14, 15, 16}));
    // Both copies must be back at the factory value: the simulated ROM and the memory map that is
    // read again after the reset.
    EXPECT_EQ(sim.romPage(53)[0], factorySpacer);
    EXPECT_EQ(sim.keyboard->RefMemoryMapByte(Q3_MemorySurface::ROM, 53, 0), factorySpacer);
    EXPECT_FALSE(pollingDuringReset);
    // One stop spans the whole series of requests; polling is not halted once per group.
    EXPECT_EQ(polling.stops, 1);
    EXPECT_TRUE(polling.polling);
}

TEST_F(DialogDeviceResetTest, AFailingRequestLetsTheOthersGoAndIsToldAfterwards) {
    describe(*sim.keyboard, {"wired Q3", Q3_KeyboardRerirezType::Wired, Q3_KeyboardSeries::Q3, true,
                             false, false, false});
    DialogDeviceReset dialog;
    const int code = runWhileUp(dialog, [&] {
        dialog.checkDeviceNameButton->setChecked(true);
        dialog.checkSpacerButton->setChecked(true);
        // setChecked() sends no clicked() signal, so the dialog's handler is called by hand.
        dialog.checkBox_Check();
        // Added last, right before the reset, so that the errors meet the first request, 13, and
        // nothing sent earlier.
        sim.addFault(devsim::FaultKind::WriteError, 3);
        // The failed request is reported on standard output. The capture stays open until
        // GetCapturedStdout() ends it after the run.
        testing::internal::CaptureStdout();
        dialog.pushReset();
    });
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_NE(log.find("Error: 13"), std::string::npos) << log;
    const auto sent = sim.firstDataBytes(kGeneralRequest);
    EXPECT_EQ(sent.back(), 14);
    // The order shows that the failure is told after the confirmation, in one message for the
    // whole reset.
    EXPECT_EQ(messages,
              (std::vector<std::string>{"DevresetYouWantToReset", "DevresetFailedToReset"}));
}

TEST_F(DialogDeviceResetTest, DecliningOrCancellingSendsNothing) {
    DialogDeviceReset dialog;
    // Answers 0 to the confirmation, which stands for declining.
    AppUtil::setMessageBoxPresenter(
        [](const std::string&, const std::string&, const std::string&) { return 0; });
    const int code = runWhileUp(dialog, [&] {
        dialog.checkSpacerButton->setChecked(true);
        dialog.checkBox_Check();
        dialog.pushReset();
        // Declining leaves the dialog up, so it still has a window and Cancel is what ends the
        // run. Polling is untouched because the question comes before the stop.
        EXPECT_NE(dialog.window(), nullptr);
        dialog.pushCancel();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sim.firstDataBytes(kGeneralRequest).empty());
    EXPECT_EQ(polling.stops, 0);
}

}  // namespace
}  // namespace kalvero::test
