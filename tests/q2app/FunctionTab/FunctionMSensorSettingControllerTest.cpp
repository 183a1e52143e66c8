/*
 * Checks the mouse's sensor tab: DPI stages, lift-off distance and report rate. Sliders, fields,
 * radios and menus are operated as a user would, and the frames sent, the device's settings and
 * the widgets are compared. A 1 s poll reads the mouse while the tab is in view, so tests of
 * silence first suspend it, and tests that call show() must expect read commands among the frames.
 * Stages are numbered from 0 in code and frames, and a field shows the stored value plus one.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "CommonSource/Controls/ZTMenuView.h"
#include "q2app/Controls/ZTTextField.h"
#include "q2app/FunctionTab/FunctionMSensorSettingController.h"
#include "q2app/FunctionTab/MouseTabRig.h"

namespace kalvero::q2::test {
namespace {

using Sensor = FunctionMSensorSettingController;

// Counts the times a window is shown.
struct ShowCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Show ? 1 : 0;
        // False lets the event go on to the window, which then opens as usual.
        return false;
    }
    int count = 0;
};

class SensorTab : public MouseTabTest {
  protected:
    void open(std::uint32_t at = kMouse1013) {
        connect(at);
        body.resize(1000, 560);
        tab = std::make_unique<Sensor>(&body);
        tab->keyboardView()->setGeometry(0, 0, 1000, 560);
        tab->initSetting();
        clearLog();
    }
    const Sensor::Stage& stage(int i) { return tab->stages()[static_cast<std::size_t>(i)]; }
    // The 0x50 frames sent, as (stage, enable, value).
    std::vector<Bytes> dpiFrames() {
        std::vector<Bytes> list;
        for (const Bytes& f : sent()) {
            if (f[0] == 0x50) {
                // Takes bytes 1 to 3; the end of the range, byte 4, is not included.
                list.push_back(Bytes(f.begin() + 1, f.begin() + 4));
            }
        }
        return list;
    }

    // The tab's picture in view, as the main window shows a selected tab.
    void show() {
        body.show();
        tab->keyboardView()->show();
        tab->viewWillAppear();
    }

    QWidget body;
    std::unique_ptr<Sensor> tab;
};

TEST_F(SensorTab, ASliderSendsOnceOnReleaseAndThePollWaitsMeanwhile) {
    open();
    show();
    // The poll is first seen working; without this the silence checked further down would prove
    // nothing.
    ASSERT_TRUE(pumpUntil([&] { return !commands().empty(); })) << "the poll reads the mouse";
    QSlider* slider = stage(1).slider;
    mouseEvent(slider, QEvent::MouseButtonPress, QPoint(10, 12));
    EXPECT_TRUE(tab->isPolingSuspend());
    clearLog();
    // After each move the 1 s poll has its turn before a 1.2 s timer fires.
    for (int x : {60, 120, 180}) {
        mouseEvent(slider, QEvent::MouseMove, QPoint(x, 12));
        ASSERT_TRUE(kalvero::test::pumpPastTimer(1.2));
    }
    EXPECT_TRUE(commands().empty()) << "nothing is sent or read while the slider is held";
    // The slider runs from 0 and the field from 1, so slider value 0 reads "1" and 119 reads
    // "120".
    EXPECT_EQ(stage(1).text->text(), QString::number(slider->value() + 1));
    const int held = slider->value();
    EXPECT_GT(held, 0);
    mouseEvent(slider, QEvent::MouseButtonRelease, QPoint(180, 12), Qt::NoButton);
    EXPECT_FALSE(tab->isPolingSuspend());
    ASSERT_GE(sent().size(), 2u);
    // The frame has stage 1, enable 0 and the slider's value, not the number shown in the field.
    EXPECT_EQ(sent()[0], (Bytes{0x50, 1, 0, static_cast<std::uint8_t>(held)}));
    EXPECT_EQ(sent()[1], Bytes{0x06});
    EXPECT_EQ(dpiFrames().size(), 1u);
    EXPECT_EQ(settings().lastDpiStage, 1) << "the stage sent becomes the current one";
    EXPECT_EQ(tab->selectRadio(), 1);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
}

TEST_F(SensorTab, TypedNumbersAreClampedThenSent) {
    open();
    struct Case {
        const char* typed;
        const char* shown;
        int value;
    };
    // Stage 1 is current at 100 DPI (value 0) to begin with.
    const Case cases[] = {
        {"500", "120", 119}, {"abc", "1", 0}, {" 7x", "7", 6},    {"nan", "1", 0},
        {"2.5", "2", 1},     {"-3", "1", 0},  {"1e2", "100", 99}, {"inf", "1", 0},
    };
    for (const Case& c : cases) {
        clearLog();
        // Each case starts from the value the case before it left in the mouse, so whether a frame
        // is due depends on the order of the table.
        const int before = mouse->dpiSettingValue[0];
        stage(0).text->setText(QString::fromLatin1(c.typed));
        tab->controlTextDidChange(stage(0).text);
        EXPECT_EQ(stage(0).text->text(), QString::fromLatin1(c.shown)) << c.typed;
        const auto frames = dpiFrames();
        if (before == c.value) {
            EXPECT_TRUE(frames.empty()) << c.typed << ": the same value again sends nothing";
        } else {
            ASSERT_EQ(frames.size(), 1u) << c.typed;
            EXPECT_EQ(frames[0], (Bytes{0, 0, static_cast<std::uint8_t>(c.value)})) << c.typed;
        }
        EXPECT_EQ(settings().dpi[0].value, c.value) << c.typed;
    }
    // Keystrokes: each one that changes the number sends it.
    stage(0).text->clear();
    clearLog();
    QTest::keyClicks(stage(0).text, "35");
    // The last case left value 0. Typing "3" gives 2 and "35" gives 34, so each of the two keys
    // sends a frame.
    EXPECT_EQ(dpiFrames(), (std::vector<Bytes>{{0, 0, 2}, {0, 0, 34}}));
}

TEST_F(SensorTab, RadiosSendOnlyAStageThatIsNotCurrent) {
    open();
    stage(0).radio->click();
    EXPECT_TRUE(commands().empty());
    stage(2).radio->click();
    // Choosing a stage sends the same 0x50 frame as changing its value; here stage 2 goes out with
    // its own value 0.
    EXPECT_EQ(dpiFrames(), (std::vector<Bytes>{{2, 0, 0}}));
    EXPECT_EQ(settings().lastDpiStage, 2);
    EXPECT_TRUE(stage(2).radio->isChecked());
    EXPECT_FALSE(stage(0).radio->isChecked());
    EXPECT_FALSE(stage(2).switchButton->isEnabled()) << "the current stage cannot be switched off";
    // Stage 0 is no longer current, so it may be switched off again.
    EXPECT_TRUE(stage(0).switchButton->isEnabled());
}

TEST_F(SensorTab, AClickIntoAFieldSuspendsThePollAndSelectsItsStage) {
    open();
    show();
    // Started before the click, it fires after the 1 s poll's next turn and
    // before the click's 3 s resume of the poll.
    const kalvero::test::TimerMark pollHadItsTurn(1.5);
    QTest::mouseClick(stage(0).text, Qt::LeftButton);
    EXPECT_TRUE(tab->isPolingSuspend());
    EXPECT_TRUE(dpiFrames().empty()) << "the current stage's field only suspends the poll";
    ASSERT_TRUE(pumpUntil([&] { return pollHadItsTurn.fired(); }));
    EXPECT_TRUE(commands().empty()) << "no poll while suspended";
    EXPECT_TRUE(pumpUntil([&] { return !commands().empty(); })) << "the poll resumes";

    clearLog();
    QTest::mouseClick(stage(3).text, Qt::LeftButton);
    // Clicking into the field of another stage makes that stage current at once, with its value
    // unchanged.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0x50, 3, 0, 0}}));
    EXPECT_TRUE(pumpUntil([&] { return commands().size() >= 2; }))
        << "a re-read follows 0.3 s later";
    EXPECT_EQ(commands()[1], 0x06);
    EXPECT_EQ(tab->selectRadio(), 3);
}

TEST_F(SensorTab, LiftOffAndAChangeMadeOnTheMouse) {
    open();
    show();
    tab->lowRadio()->click();
    EXPECT_TRUE(commands().empty()) << "the distance the mouse has";
    tab->highRadio()->click();
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent()[0], (Bytes{0x51, 3}));
    EXPECT_EQ(settings().liftOff, 3);
    EXPECT_EQ(host.sensorPictures.back(), LoD::LoD_3mm);
    EXPECT_TRUE(tab->highRadio()->isChecked());

    // Changes the stage on the device, as its own button would; no command of the tab is involved.
    control("stage", {2});
    EXPECT_TRUE(pumpUntil([&] { return tab->selectRadio() == 2; }))
        << "the 1 s poll shows the mouse's own DPI change";
    EXPECT_TRUE(stage(2).radio->isChecked());
}

TEST_F(SensorTab, ValuesOutOfRangeFromTheMouse) {
    open();
    // The first number of a stage is its enable byte, the second its value: stage 1 is on with a
    // value above the limit of 119, stage 2 is off with a valid 5.
    settings().dpi[1] = {0, 200};
    settings().dpi[2] = {1, 5};
    settings().lastDpiStage = 9;
    tab->initSetting();
    EXPECT_EQ(stage(1).slider->value(), 0) << "a value above 119 leaves the stage as it was";
    EXPECT_EQ(stage(1).text->text(), QStringLiteral("1"));
    // The value 5 is still shown, as 6, although the stage is off.
    EXPECT_EQ(stage(2).text->text(), QStringLiteral("6"));
    EXPECT_FALSE(stage(2).slider->isEnabled()) << "a disabled stage cannot be edited";
    EXPECT_FALSE(stage(2).radio->isEnabled());
    // The switch stays usable, since it is the way to turn the stage on again.
    EXPECT_TRUE(stage(2).switchButton->isEnabled());
    EXPECT_EQ(tab->selectRadio(), 0) << "an unknown current stage reads as stage 1";
}

TEST_F(SensorTab, SelectingTheTabKeepsTheChangedFlag) {
    open();
    // Both states are tried, so the test notices if initSetting() raises the flag as well as if it
    // clears it.
    for (const bool changed : {false, true}) {
        AppParam::keyboardSettingsChanged = changed;
        tab->initSetting();
        EXPECT_EQ(AppParam::keyboardSettingsChanged, changed);
    }
    EXPECT_TRUE(dpiFrames().empty());
}

TEST_F(SensorTab, AFailedCommandIsReportedAndChangesNothing) {
    open();
    device()->addFault(devsim::Fault{devsim::FaultKind::WriteError, 1, 0, 1});
    stage(1).radio->click();
    // The host is told once, with the location of the mouse as the number.
    EXPECT_EQ(host.errors, std::vector<std::int32_t>{static_cast<std::int32_t>(kMouse1013)});
    // The failed command leaves stage 0 current both in the tab's copy and in the device, and
    // there is nothing new to store.
    EXPECT_EQ(mouse->dpiSelected, DpiSettingNo::Setting1);
    EXPECT_EQ(settings().lastDpiStage, 0);
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

TEST_F(SensorTab, TheReportRateShowsAsTextOnAMouseWithoutItsMenu) {
    // On this model the rate cannot be chosen here, so a label with the rate takes the place of
    // the menu.
    open(kMouseX04U);
    EXPECT_TRUE(tab->reportDiscriptorMenu()->isHidden());
    EXPECT_FALSE(tab->reportDiscriptorVal()->isHidden());
    EXPECT_EQ(tab->reportDiscriptorVal()->text(), QStringLiteral("1000"));
}

TEST_F(SensorTab, TheReportRateMenu) {
    open();
    show();
    TabMenuView* menu = tab->reportDiscriptorMenuView;
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 3u);
    // The pop-up may lose the focus again at once offscreen; that it was shown counts.
    ShowCounter shown;
    // The filter has to be in place before the click, or the window could be shown uncounted.
    menu->popover->mPopoverWindow()->installEventFilter(&shown);
    tab->clickMenu(tab->reportDiscriptorMenu());
    EXPECT_EQ(shown.count, 0) << "the menu opens 0.1 s after the click";
    EXPECT_TRUE(pumpUntil([&] { return shown.count == 1; }));

    // The poll runs meanwhile; only the rate commands count here.
    const auto rateFrames = [&] {
        std::vector<Bytes> list;
        for (const Bytes& frame : sent()) {
            if (frame[0] == 0x52) {
                list.push_back(frame);
            }
        }
        return list;
    };
    menu->clickTabMenuItem(menu, FunctionItem::Rate1000Hz);
    EXPECT_TRUE(rateFrames().empty()) << "the rate the mouse has";
    menu->clickTabMenuItem(menu, FunctionItem::Rate500Hz);
    // 500 Hz is sent as rate code 2, the same code the title is looked up with below.
    EXPECT_EQ(rateFrames(), (std::vector<Bytes>{{0x52, 2}}));
    EXPECT_TRUE(pumpUntil([&] {
        // The title is not there at once: it comes from what the mouse reports, so the test waits
        // for a read.
        return tab->reportDiscriptorMenu()->title == Sensor::getItemTitleReportDiscriptor(2);
    })) << "the title follows the next re-read";
}

TEST_F(SensorTab, AStageChangedAndStoredIsInTheMouse) {
    open();
    stage(1).text->setText(QStringLiteral("16"));
    tab->controlTextDidChange(stage(1).text);
    // The change so far is in the mouse's working settings; this command stores it.
    ASSERT_EQ(mouse->registSetting(), AppError::NoError);  // the send button's command
    devsim::MouseModel::DpiStage stored;
    device()->withModel([&](devsim::DeviceModel& model) {
        // storedSettings() is read instead of the working settings. The cast to a reference throws
        // if the model is not a mouse, so a wrong device cannot pass unnoticed.
        stored = dynamic_cast<devsim::MouseModel&>(model).storedSettings().dpi[1];
    });
    // The typed 16 is stored as 15, with enable byte 0 for a stage that is on.
    EXPECT_EQ(stored, (devsim::MouseModel::DpiStage{0, 15}));
}

TEST_F(SensorTab, WithoutAMouseNothingIsSent) {
    open();
    // The tab and its widgets outlive the connection, so clicks and even a new initSetting() must
    // cope with a closed mouse.
    mouse->close(false);
    stage(2).radio->click();
    tab->highRadio()->click();
    tab->initSetting();
    EXPECT_TRUE(commands().empty());
}

}  // namespace
}  // namespace kalvero::q2::test
