/*
 * Checks the mouse's LED tab: a click on a colour or switch, or a released brightness slider, must
 * send one LED command holding the complete state, followed by a read of the mouse. The fixture
 * writes known LED settings into the device before connecting, so every byte of the expected
 * frames can be traced to them. Tests that need the slider or the poll call show() after open().
 * Newer firmware takes the long command 0x31, older firmware the short 0x30.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "CommonSource/Controls/ZTColorButton.h"
#include "q2app/FunctionTab/FunctionMLedSettingController.h"
#include "q2app/FunctionTab/MouseTabRig.h"

namespace kalvero::q2::test {
namespace {

class LedTab : public MouseTabTest {
  protected:
    // White at Level2, indicator on, logo off, indicator colours Blue and
    // Green, idle colour Off after 30 s.
    void open(std::uint32_t at) {
        location = at;
        auto& s = settings();
        // The order is colour, luminance, indicator, logo. For the two switches 0 means on and 1
        // means off, so this is indicator on and logo off.
        s.led = {0, 1, 0, 1};
        s.indicatorA = 3;
        s.indicatorB = 2;
        s.idleColor = 7;
        s.idleSeconds = 30;
        connect(at);
        body.resize(1000, 560);
        tab = std::make_unique<FunctionMLedSettingController>(&body);
        tab->keyboardView()->setGeometry(0, 0, 1000, 560);
        tab->initSetting();
        clearLog();
    }
    ZTColorButton* colour(LedColor c) {
        // The buttons are listed in the order of the LedColor values, so the value serves as the
        // index.
        return tab->colorButtonList()[static_cast<std::size_t>(c)];
    }

    // The tab's picture in view, as the main window shows a selected tab.
    void show() {
        body.show();
        tab->keyboardView()->show();
        tab->viewWillAppear();
    }

    QWidget body;
    std::unique_ptr<FunctionMLedSettingController> tab;
};

TEST_F(LedTab, AColourGoesOutInTheFirmwaresForm) {
    open(kMouse1013);
    colour(LedColor::Red)->click();
    ASSERT_FALSE(sent().empty());
    // Colour, luminance, switches, colours A and B, then idle colour and time.
    EXPECT_EQ(sent()[0], (Bytes{0x31, 1, 1, 0, 1, 1, 1, 7, 30}));
    EXPECT_EQ(sent()[1], Bytes{0x06}) << "the mouse is read again";
    EXPECT_EQ(mouse->color, LedColor::Red);
    EXPECT_TRUE(colour(LedColor::Red)->isDefault);
    EXPECT_FALSE(colour(LedColor::White)->isDefault);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    ASSERT_FALSE(host.ledPictures.empty());
    EXPECT_EQ(host.ledPictures.back().colour, LedColor::Red);

    clearLog();
    colour(LedColor::Red)->click();
    EXPECT_TRUE(commands().empty()) << "the colour the mouse has";

    // The logo byte changes from 1 to 0, which turns it on; the rest of the frame repeats the
    // state left by the red click.
    tab->logoSwitch()->click();
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent()[0], (Bytes{0x31, 1, 1, 0, 0, 1, 1, 7, 30}))
        << "a switch sends the stored colours A and B";
    EXPECT_EQ(host.ledPictures.back().logo, Logo::Enable);
}

TEST_F(LedTab, OlderFirmwareTakesTheShortCommand) {
    open(kMouse1012);
    colour(LedColor::Water)->click();
    ASSERT_FALSE(sent().empty());
    // The short form ends after the two switches, without indicator colours or idle values, and
    // the mouse is then read with 0x05 instead of 0x06.
    EXPECT_EQ(sent()[0], (Bytes{0x30, 6, 1, 0, 1}));
    EXPECT_EQ(sent()[1], Bytes{0x05});
}

TEST_F(LedTab, FailuresKeepTheColourButNotTheSwitch) {
    open(kMouse1013);
    // Makes the write of the next click fail. The second click further down gets a fault of its
    // own.
    device()->addFault(devsim::Fault{devsim::FaultKind::WriteError, 1, 0, 1});
    colour(LedColor::Green)->click();
    // After a failed write the colour is still the old one and the changed flag stays down,
    // whereas the indicator switch below keeps the state it was clicked to.
    EXPECT_EQ(mouse->color, LedColor::White);
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);

    device()->addFault(devsim::Fault{devsim::FaultKind::WriteError, 1, 0, 1});
    tab->indicatorSwitch()->click();
    EXPECT_EQ(mouse->indicatorEnable, Indicator::Disable) << "the switch keeps its new value";
    EXPECT_EQ(host.errors.size(), 2u);
}

TEST_F(LedTab, TheSliderSendsOnlyOnRelease) {
    open(kMouse1013);
    show();
    QSlider* slider = tab->sliderBrightness();
    EXPECT_EQ(slider->value(), 1) << "Level2 sits in the middle";
    mouseEvent(slider, QEvent::MouseButtonPress, QPoint(2, 12));
    EXPECT_TRUE(tab->isPolingSuspend());
    // Drops what the poll sent before the press, so that the log covers just the time the slider
    // is held.
    clearLog();
    mouseEvent(slider, QEvent::MouseMove, QPoint(290, 12));
    // A tick of the poll comes while it is held (this handler runs after the
    // tab's own).
    QObject ticking;
    int ticks = 0;
    // Qt calls slots in the order they were connected, so once `ticks` has risen, the tab's own
    // handler has already had that tick and sent nothing.
    QObject::connect(tab->pollingTimer.get(), &QTimer::timeout, &ticking, [&ticks] { ++ticks; });
    ASSERT_TRUE(pumpUntil([&ticks] { return ticks > 0; }));
    mouseEvent(slider, QEvent::MouseMove, QPoint(2, 12));
    EXPECT_TRUE(commands().empty()) << "no command and no poll while it is held";
    mouseEvent(slider, QEvent::MouseButtonRelease, QPoint(2, 12), Qt::NoButton);
    EXPECT_FALSE(tab->isPolingSuspend());
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent()[0][0], 0x31);
    // The slider runs against the level: position 1 is level value 1, position 0 is level value 2.
    EXPECT_EQ(sent()[0][2], 2) << "position 0 is the brightest level";
    EXPECT_EQ(settings().led[1], 2);
}

TEST_F(LedTab, SelectingTheTabTwiceKeepsEightButtonsAndTheFlag) {
    open(kMouse1013);
    AppParam::keyboardSettingsChanged = true;
    tab->initSetting();
    // initSetting() has now run twice; buttons added anew by each run would make 16.
    EXPECT_EQ(tab->colorButtonList().size(), 8u);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(commands(), Bytes{0x06});
}

}  // namespace
}  // namespace kalvero::q2::test
