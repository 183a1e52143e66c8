/*
 * Runs three device dialogs without real hardware and checks what they show, what they return and
 * what they leave behind. A test first puts bytes into page 53 or 54 of a simulated keyboard, or
 * sets a static hook, because the dialogs take their starting state from there. It then builds the
 * dialog and lets runWhileUp() run it while a lambda plays the user; the code is 1 after OK and 0
 * after cancel, close or unplug. The simulated ROM, the list of written pages and the AppParam
 * globals are compared afterwards. Those globals and hooks outlive a dialog, so they are reset
 * wherever a later check depends on them.
 */
#include <QTest>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Device/SimKeyboard.h"
#include "q3app/Dialog/DialogAccessorySettings.h"
#include "q3app/Dialog/DialogEcoModeCustom.h"
#include "q3app/Dialog/DialogFirmwareCheck.h"
#include "q3app/Dialog/DialogTestSupport.h"
#include "support/WindowInput.h"

namespace kalvero::test {
namespace {

class AccessorySettingsTest : public KeyboardDialogTest {
  protected:
    // Changes byte 0 of page 53 in the memory map and then writes the page, so that the map and
    // the simulated ROM agree before a dialog opens.
    void store(int value) {
        sim.keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 53, 0, value);
        sim.keyboard->_CMD_WriteWithUpdateROM(53);
        // Without this, the write above would still be listed in writtenPages() and the checks for
        // an empty list would fail.
        sim.clearLog();
    }
};

// The stored byte n turns on radio n + 1, so 1 selects autoSpacerRadio2. InitDialogItem() alone
// sets the radios; the dialog need not be running.
TEST_F(AccessorySettingsTest, OpensOnTheStoredSpacer) {
    const struct {
        int stored;
        bool none, twoMm, threeMm;
    } cases[] = {{0, true, false, false},
                 {1, false, true, false},
                 {2, false, false, true},
                 {7, false, false, false}};  // no such spacer: no radio
    for (const auto& c : cases) {
        store(c.stored);
        DialogAccessorySettings dialog;
        dialog.InitDialogItem();
        EXPECT_EQ(dialog.autoSpacerRadio1->isChecked(), c.none) << c.stored;
        EXPECT_EQ(dialog.autoSpacerRadio2->isChecked(), c.twoMm) << c.stored;
        EXPECT_EQ(dialog.autoSpacerRadio3->isChecked(), c.threeMm) << c.stored;
    }
}

// Four dialogs share one keyboard in turn. The first changes the byte from 0 to 1, and the other
// three open on that 1 and must leave it alone.
TEST_F(AccessorySettingsTest, OkWritesOnlyAChangedSpacer) {
    store(0);
    DialogAccessorySettings dialog;
    dialog.mainController = &main;
    dialog.InitDialogItem();
    int code = runWhileUp(dialog, [&] {
        QTest::mouseClick(dialog.autoSpacerRadio2, Qt::LeftButton);
        dialog.pushOK();
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(sim.writtenPages(), std::vector<int>{53});
    EXPECT_EQ(sim.romPage(53)[0], 1);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);

    // The first run set this flag and nothing else here clears it, so the check for false below
    // needs a fresh start.
    AppParam::keyboardSettingsChanged = false;
    sim.clearLog();
    DialogAccessorySettings same;
    same.mainController = &main;
    same.InitDialogItem();
    code = runWhileUp(same, [&] { same.pushOK(); });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(sim.writtenPages().empty());
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);

    // Radio 3 stands for byte 2, but Cancel drops the choice: the global setting stays at the 2 mm
    // spacer that the first dialog stored.
    DialogAccessorySettings cancelled;
    cancelled.InitDialogItem();
    code = runWhileUp(cancelled, [&] {
        cancelled.pushRadioSpacer3();
        cancelled.pushCancel();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sim.writtenPages().empty());
    EXPECT_EQ(AppParam::spacerSetting, Q3_SpacerSetting::Spacer2mm);

    // Losing the keyboard counts as a cancel, even with a changed radio pending.
    DialogAccessorySettings unplugged;
    unplugged.InitDialogItem();
    code = runWhileUp(unplugged, [&] {
        unplugged.pushRadioSpacer3();
        unplug();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sim.writtenPages().empty());
}

// A byte that no spacer has stays as the keyboard holds it: no radio is on
// and OK alone writes nothing; a chosen radio, none included, replaces it.
TEST_F(AccessorySettingsTest, AByteNoSpacerHasIsKeptUntilARadioIsChosen) {
    // A pointer to member lets the table name a radio before a dialog exists. It is applied to the
    // dialog of the current round with .* below.
    const struct {
        ZTRadioButton* DialogAccessorySettings::*radio;
        int written;  // -1: OK without a choice
    } cases[] = {{nullptr, -1},
                 {&DialogAccessorySettings::autoSpacerRadio1, 0},
                 {&DialogAccessorySettings::autoSpacerRadio2, 1},
                 {&DialogAccessorySettings::autoSpacerRadio3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        store(7);
        // A true left over from the round before would let the check for true pass without a
        // write.
        AppParam::keyboardSettingsChanged = false;
        DialogAccessorySettings dialog;
        dialog.mainController = &main;
        dialog.InitDialogItem();
        // The cast shows that 7 is carried in the enum as it is, not replaced by a known spacer.
        EXPECT_EQ(static_cast<int>(AppParam::spacerSetting), 7);
        const int code = runWhileUp(dialog, [&] {
            for (ZTRadioButton* radio :
                 {dialog.autoSpacerRadio1, dialog.autoSpacerRadio2, dialog.autoSpacerRadio3}) {
                EXPECT_FALSE(radio->isChecked());
            }
            if (c.radio != nullptr) {
                EXPECT_TRUE(input::click(*(dialog.*c.radio)));
            }
            EXPECT_TRUE(input::click(*dialog.okButton));
        });
        EXPECT_EQ(code, 1);
        if (c.written < 0) {
            EXPECT_TRUE(sim.writtenPages().empty());
            EXPECT_EQ(sim.romPage(53)[0], 7);
            EXPECT_FALSE(AppParam::keyboardSettingsChanged);
        } else {
            EXPECT_EQ(sim.writtenPages(), std::vector<int>{53});
            EXPECT_EQ(sim.romPage(53)[0], c.written);
            EXPECT_EQ(static_cast<int>(AppParam::spacerSetting), c.written);
            EXPECT_TRUE(AppParam::keyboardSettingsChanged);
        }
    }
}

class FirmwareCheckTest : public DialogTest {
  protected:
    // The hook holds a reference to a vector local to the test, which is gone by now. Left in
    // place, a later link click would write into a destroyed object.
    void TearDown() override {
        DialogFirmwareCheck::openUrl = nullptr;
        DialogTest::TearDown();
    }
};

// Opening the link does not end the dialog, so it can be clicked twice per run. Two languages with
// two clicks give four addresses: 0 and 1 are English, 2 and 3 Japanese.
TEST_F(FirmwareCheckTest, LinkOpensTheLocalisedPageAndEveryEndingTakesTheMaskAway) {
    std::vector<QUrl> opened;
    DialogFirmwareCheck::openUrl = [&opened](const QUrl& url) { opened.push_back(url); };
    for (const AppLanguage language : {AppLanguage::English, AppLanguage::Japanese}) {
        AppParam::appLanguage = language;
        DialogFirmwareCheck notice;
        const int code = runWhileUp(notice, [&] {
            EXPECT_TRUE(main.hasMaskView());
            notice.mouseUpLinkView(notice.downloadURLView);
            notice.mouseUpLinkView(notice.downloadURLView);
            EXPECT_TRUE(notice.window()->isVisible());
            notice.pushOK();
        });
        EXPECT_EQ(code, 1);
        EXPECT_FALSE(main.hasMaskView());
    }
    // An assertion that stops the test, because the lines below index into the vector.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0].toString(), QString("https://www.danovik.example/kalvero/firmware/en/"));
    EXPECT_EQ(opened[2].toString(), QString("https://www.danovik.example/kalvero/firmware/ja/"));

    // OK was covered above; closing and unplugging must both give 0 and also remove the mask.
    const std::function<void(DialogFirmwareCheck&)> endings[] = {
        [](DialogFirmwareCheck& notice) { QTest::mouseClick(notice.closeButton, Qt::LeftButton); },
        [](DialogFirmwareCheck&) { unplug(); }};
    for (const auto& end : endings) {
        DialogFirmwareCheck notice;
        EXPECT_EQ(runWhileUp(notice, [&] { end(notice); }), 0);
        EXPECT_FALSE(main.hasMaskView());
    }
}

}  // namespace
}  // namespace kalvero::test

namespace kalvero::test {
namespace {

class EcoModeCustomTest : public DialogTest {
  protected:
    // The keyboard was a local of the test and is destroyed before this runs, so AppParam must not
    // go on referring to it.
    void TearDown() override {
        AppParam::setDevice(nullptr);
        DialogTest::TearDown();
    }
    // A keyboard with page 54 holding the three bytes.
    std::unique_ptr<SimKeyboard> keyboard(const std::string& model, int duration, int led,
                                          int action) {
        // The bytes go into the memory map without the page write that store() does. The keyboard
        // also becomes AppParam's device, so the caller has to hold the returned object while a
        // dialog uses it.
        auto sim = std::make_unique<SimKeyboard>(model);
        sim->keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 54, 0, duration);
        sim->keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 54, 1, led);
        sim->keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 54, 2, action);
        AppParam::setDevice(sim->keyboard);
        return sim;
    }
};

// The indexes fit a list in steps of ten, value / 10 - 1: 60 gives 5 and 180 gives 17, while 15
// falls to item 0. Action 2 still shows its duration but locks the popup.
TEST_F(EcoModeCustomTest, PresetsFromPage54) {
    const struct {
        int duration, led, action;
        bool ledOn;
        int actionIndex, durationIndex;
        bool durationEnabled;
    } cases[] = {{60, 0, 2, false, 2, 5, false},
                 {180, 1, 1, true, 1, 17, true},
                 {15, 1, 0, true, 0, 0, true},
                 {0, 1, 1, true, 1, 0, true},      // below 10: the nearest item
                 {250, 1, 1, true, 1, 17, true}};  // above 180: the nearest item
    for (const auto& c : cases) {
        const auto sim = keyboard("W1HC1E0101", c.duration, c.led, c.action);
        DialogEcoModeCustom dialog;
        EXPECT_FALSE(dialog.ledLabel->isHidden());
        EXPECT_EQ(dialog.actionPopup->count(), 3);
        EXPECT_EQ(dialog.ledOnRadio->isChecked(), c.ledOn) << c.duration;
        EXPECT_EQ(dialog.ledOffRadio->isChecked(), !c.ledOn) << c.duration;
        EXPECT_EQ(dialog.actionPopup->currentIndex(), c.actionIndex) << c.duration;
        EXPECT_EQ(dialog.durationPopup->currentIndex(), c.durationIndex) << c.duration;
        EXPECT_EQ(dialog.durationPopup->isEnabled(), c.durationEnabled) << c.duration;
        EXPECT_TRUE(dialog.okButton->isEnabled());
    }
}

TEST_F(EcoModeCustomTest, Q4HasNoLedRowAndNoPowerOff) {
    // keyboard() replaces AppParam's device, so each dialog is built straight after its own
    // keyboard and before the next one.
    const auto sim = keyboard("Q4HA1E1102", 30, 1, 0);
    DialogEcoModeCustom q4;
    const auto other = keyboard("W1HC1E0101", 30, 1, 0);  // a wireless keyboard of another series
    DialogEcoModeCustom q3;
    EXPECT_TRUE(q4.ledLabel->isHidden());
    EXPECT_TRUE(q4.ledOnRadio->isHidden());
    EXPECT_LT(q4.window()->height(), q3.window()->height());
    EXPECT_EQ(q4.actionPopup->count(), 2);
    EXPECT_EQ(q4.actionPopup->currentData().toInt(), 1);  // power off is not offered
    EXPECT_TRUE(q4.durationPopup->isEnabled());
    // OK moves up by exactly the height the window loses, which keeps its distance from the bottom
    // edge the same.
    EXPECT_EQ(q4.okButton->y(), q3.okButton->y() - (q3.window()->height() - q4.window()->height()));
}

TEST_F(EcoModeCustomTest, WithoutTheFeatureEverythingIsDisabled) {
    const auto sim = keyboard("W1HC1E0101", 60, 0, 2);
    // Set before the dialog is built, since the constructor already fills the controls. The page
    // holds 60, 0 and 2, yet LED on, action 1 and item 2 appear: defaults, not the stored bytes.
    sim->addFault(devsim::FaultKind::WrongStatus, 10);
    DialogEcoModeCustom dialog;
    EXPECT_TRUE(dialog.ledOnRadio->isChecked());
    EXPECT_EQ(dialog.actionPopup->currentData().toInt(), 1);
    EXPECT_EQ(dialog.durationPopup->currentIndex(), 2);
    for (QWidget* control :
         std::initializer_list<QWidget*>{dialog.ledOnRadio, dialog.ledOffRadio, dialog.actionPopup,
                                         dialog.durationPopup, dialog.okButton}) {
        EXPECT_FALSE(control->isEnabled());
    }
    EXPECT_EQ(runWhileUp(dialog, [&] { dialog.pushCancel(); }), 0);
}

TEST_F(EcoModeCustomTest, OkHandsTheChoiceToTheOpenerWhoWritesPage54) {
    const auto sim = keyboard("W1HC1E0101", 60, 0, 2);
    DialogEcoModeCustom dialog;
    const int code = runWhileUp(dialog, [&] {
        QTest::mouseClick(dialog.ledOnRadio, Qt::LeftButton);
        // Action 2 from the page had locked the duration; action 1 has to free it before a
        // duration can be chosen.
        dialog.actionPopup->setCurrentIndex(1);
        dialog.selectedActionPopup();
        EXPECT_TRUE(dialog.durationPopup->isEnabled());
        dialog.durationPopup->setCurrentIndex(2);
        // Transactions wait while a menu is open.
        dialog.durationPopup->showPopup();
        EXPECT_TRUE(AppParam::sendBuffTimeoutLoopFourceWait);
        dialog.durationPopup->hidePopup();
        EXPECT_FALSE(AppParam::sendBuffTimeoutLoopFourceWait);
        dialog.pushOK();
    });
    ASSERT_EQ(code, 1);
    // The write is a separate call after the run and takes the keyboard as its argument. Item 2
    // becomes (2 + 1) * 10 = 30, so the page goes from 60, 0, 2 to 30, 1, 1.
    ASSERT_EQ(dialog.writeEcoModeCustom(*sim->keyboard), AppError::NoError);
    const auto page = sim->romPage(54);
    EXPECT_EQ(page[0], 30);
    EXPECT_EQ(page[1], 1);
    EXPECT_EQ(page[2], 1);
}

}  // namespace
}  // namespace kalvero::test
