/*
 * Checks the tab that assigns functions to the mouse buttons: which rows the menus offer, which
 * frames a choice sends, and how the button titles read afterwards. A test opens the tab for one
 * mouse model, picks a row through choose(), then compares the sent frames, the device's settings
 * and the title. An accepted choice is followed by the read command 0x06, so the titles can be
 * checked against what the mouse reports. Menus count buttons from 1, while frames and settings
 * count them from 0, so button 3 is index 2.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include "CommonSource/Controls/ZTMenuView.h"
#include "q2app/Controls/ZTSegmentedControl.h"
#include "q2app/FunctionTab/FunctionMButtonSettingController.h"
#include "q2app/FunctionTab/MouseTabRig.h"

namespace kalvero::q2::test {
namespace {

using Buttons = FunctionMButtonSettingController;

// `body` is declared before `tab`, so the tab is destroyed first, while the widget it was built on
// still exists.
class ButtonTab : public MouseTabTest {
  protected:
    // Can be called twice in one test to change the model, but the mouse is closed in between, as
    // the tests below do.
    void open(std::uint32_t at) {
        connect(at);
        body.resize(1000, 560);
        tab = std::make_unique<Buttons>(&body);
        tab->keyboardView()->setGeometry(0, 0, 1000, 560);
        tab->initSetting();
        clearLog();
    }
    // The sub-menu of button `number`'s row `row` (0 functions, 1 multimedia, 2 keys).
    TabMenuView& subMenu(int number, std::size_t row) {
        return *tab->buttonMenuView(number)->items.at(row).subMenuListView;
    }
    static std::vector<FunctionItem> functions(const TabMenuView& menu) {
        std::vector<FunctionItem> list;
        for (const auto& entry : menu.items) {
            list.push_back(entry.function);
        }
        return list;
    }
    // Chooses a row as a click on it does.
    static void choose(TabMenuView& menu, FunctionItem function) {
        menu.clickTabMenuItem(&menu, function);
    }
    QString title(int number) { return tab->buttonMenu(number)->title.value_or(QString()); }

    QWidget body;
    std::unique_ptr<Buttons> tab;
};

TEST_F(ButtonTab, MenuRowsByFirmwareAndLayout) {
    using F = FunctionItem;
    AppParam::appLanguage = AppLanguage::English;
    open(kMouse1009);
    EXPECT_EQ(functions(*tab->menuView()).size(), 6u);
    // Button 1 offers just the swap and has no sub-menus, which is why subMenu() is used for the
    // other buttons.
    EXPECT_EQ(functions(*tab->buttonMenuView(1)), std::vector<F>{F::SwapButton2});
    EXPECT_EQ(functions(subMenu(3, 0)).back(), F::LEDLuminance) << "no double click on 10.09";
    EXPECT_EQ(functions(subMenu(4, 2)),
              (std::vector<F>{F::Copy, F::Cut, F::Paste, F::Undo, F::Redo, F::CloseWindow,
                              F::NextApp, F::PrevApp, F::MoveBack, F::MoveForward}));
    EXPECT_EQ(functions(subMenu(5, 1)).size(), 6u) << "the multimedia menu has no Stop";

    // The first mouse is let go before open() connects the next one within the same test.
    mouse->close(false);
    AppParam::appLanguage = AppLanguage::Japanese;  // a JIS layout
    open(kMouse1013);
    EXPECT_EQ(functions(subMenu(3, 0)).back(), F::DoubleClick);
    EXPECT_EQ(
        functions(subMenu(6, 2)),
        (std::vector<F>{F::Copy, F::Cut, F::Paste, F::Undo, F::Redo, F::CloseWindow, F::NextApp,
                        F::PrevApp, F::MoveForward, F::MoveForward2, F::CustomKey}));
    // Index 8 is MoveForward in the list above. Its title comes from key code 0x3A looked up with
    // the second argument true, the JIS case.
    EXPECT_EQ(subMenu(6, 2).items[8].titile, Buttons::getMenuStringFromKeyCode(0x3A, true));
}

TEST_F(ButtonTab, AFunctionIsSentOnceAndReadBack) {
    open(kMouse1013);
    choose(subMenu(3, 0), FunctionItem::DPIUp);
    // 0x11 carries the button index 2 and the function 7; 0x06 then reads the mouse again.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0x11, 2, 7}, {0x06}}));
    EXPECT_EQ(settings().buttonFunction[2], 7);
    EXPECT_EQ(title(3), Buttons::getMenuStringFromKeyCode(0x07, false));
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    clearLog();
    choose(subMenu(3, 0), FunctionItem::DPIUp);
    EXPECT_TRUE(sent().empty()) << "the function the button has";
}

TEST_F(ButtonTab, ACustomKeyIsCapturedSentAndTitled) {
    AppParam::appLanguage = AppLanguage::English;
    open(kMouse1013);
    // The 99 is a marker: the list can end up empty only if the capture was really called with an
    // empty one.
    std::vector<std::int64_t> offered{99};
    tab->customKeyCapture = [&](std::vector<std::int64_t> keys) {
        offered = keys;
        // The result becomes the pair 3 and 4: the two modifiers join into one value, 3, and the
        // letter turns into 4.
        return std::optional<std::vector<std::int64_t>>({59, 56, 0});  // Ctrl, Shift, A
    };
    choose(subMenu(3, 2), FunctionItem::CustomKey);
    EXPECT_TRUE(offered.empty()) << "no chord on the button yet";
    ASSERT_GE(sent().size(), 3u);
    // The chord goes out before the assignment, so the button is given function 0x2C when its keys
    // are already in the mouse. The bytes after 0x12 are button index, modifiers and key.
    EXPECT_EQ(sent()[0], (Bytes{0x12, 2, 3, 4}));
    EXPECT_EQ(sent()[1], (Bytes{0x11, 2, 0x2C}));
    EXPECT_EQ(sent()[2], Bytes{0x06});
    ZTMenuView* control = tab->buttonMenu(3);
    const QString full = control->fullTitle.value_or(QString());
    EXPECT_TRUE(full.startsWith(Buttons::getMenuStringFromKeyCode(0x2C, false) + "("));
    // The tooltip is the text inside the brackets: from "X(Y)", mid() leaves "Y)" and chopped(1)
    // leaves "Y".
    EXPECT_EQ(control->toolTip(), full.mid(full.indexOf('(') + 1).chopped(1));
    QFont font;
    font.setPixelSize(10);
    // The shown title is measured in a 10 pixel font and has to leave 38 pixels of the control
    // free.
    EXPECT_LT(QFontMetricsF(font).horizontalAdvance(title(3)), control->width() - 38);
    // How wide the text is depends on the fonts of the machine, so both outcomes are accepted: a
    // title cut with an ellipsis before the bracket, or the full one.
    EXPECT_TRUE(title(3).endsWith(QString(QChar(0x2026)) + ")") || title(3) == full);

    // Again, the button holding the custom key already: only the chord is sent.
    clearLog();
    choose(subMenu(3, 2), FunctionItem::CustomKey);
    // The capture is offered the chord read back from the mouse. The modifiers are kept as one
    // value, so the order they were given in, 59 before 56, is lost and they return as 56, 59.
    EXPECT_EQ(offered, (std::vector<std::int64_t>{56, 59, 0}));
    EXPECT_EQ(commands(), (Bytes{0x12, 0x06}));

    clearLog();
    AppParam::keyboardSettingsChanged = false;
    tab->customKeyCapture = [](std::vector<std::int64_t>) {
        // An empty optional means the capture was cancelled; that differs from an optional holding
        // a list.
        return std::optional<std::vector<std::int64_t>>();
    };
    choose(subMenu(4, 2), FunctionItem::CustomKey);
    EXPECT_TRUE(sent().empty()) << "Cancel sends nothing";
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

TEST_F(ButtonTab, AnUnplugDuringTheCaptureSendsNothing) {
    open(kMouse1013);
    // The mouse goes away while the capture is still running, yet the capture returns a valid
    // chord. The tab therefore has to notice, after the capture, that there is no mouse to send
    // to, and it reports no error.
    tab->customKeyCapture = [&](std::vector<std::int64_t>) {
        sim.server->unplug(kMouse1013);
        pumpUntil([&] { return !mouse->hidIsOpened(); });
        mouse->close(false);
        return std::optional<std::vector<std::int64_t>>({59, 0});
    };
    choose(subMenu(5, 2), FunctionItem::CustomKey);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(ButtonTab, TheCaptureDialogClosedByAnUnplugSendsNothing) {
    open(kMouse1013);
    // No customKeyCapture is set here, so the choice opens the host's real dialog. The closer has
    // to exist before choose(), as the result is checked right after that call.
    DialogCloser closer(host.dialogCustomKeySetting);
    choose(subMenu(6, 2), FunctionItem::CustomKey);
    EXPECT_TRUE(closer.closed) << "the custom-key dialog opened";
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

// Unlike the other functions, choosing the swap a second time is not ignored: it sends the
// opposite value, 1 and then 0.
TEST_F(ButtonTab, TheSwapToggles) {
    open(kMouse1013);
    TabMenuView& swap = *tab->buttonMenuView(1);
    choose(swap, FunctionItem::SwapButton2);
    EXPECT_EQ(sent()[0], (Bytes{0x10, 1}));
    clearLog();
    choose(swap, FunctionItem::SwapButton2);
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent()[0], (Bytes{0x10, 0}));
}

TEST_F(ButtonTab, SurfaceBShowsItsOwnAssignments) {
    // The assignments must be in the device before open() reads them, so `location` is set by hand
    // ahead of settings().
    location = kMouse1013;
    // Index 2 holds 0x15, the code button 3 has to be titled with once surface B is shown.
    settings().buttonFunctionB = {1, 2, 0x15, 3, 4, 5};
    open(kMouse1013);
    ASSERT_FALSE(tab->surfaceSwitch()->isHidden());
    tab->surfaceSwitch()->setSelectedSegment(1);
    // The handler compares the selected segment with the mouse's surface: the first call sends
    // surface 1, the second finds it already set.
    tab->pushSarfaceSwitch();
    EXPECT_EQ(sent()[0], (Bytes{0x13, 1}));
    EXPECT_EQ(title(3), Buttons::getMenuStringFromKeyCode(0x15, false));
    clearLog();
    tab->pushSarfaceSwitch();
    EXPECT_TRUE(sent().empty()) << "the surface the mouse has";

    mouse->close(false);
    open(kMouse1012);
    EXPECT_TRUE(tab->surfaceSwitch()->isHidden());
}

TEST_F(ButtonTab, MacrosAreTitledByTheirNames) {
    AppParam::appLanguage = AppLanguage::English;
    location = kMouse1013;
    auto& s = settings();
    // Codes 0x41 and 0x42 are titled as macros 1 and 2. Indexes 3 and 4 are buttons 4 and 5.
    s.buttonFunction[3] = 0x41;
    s.buttonFunction[4] = 0x42;
    const char name[] = "Copy";
    // The end is moved back by one to leave out the terminating zero, so just the four letters are
    // copied.
    std::copy(std::begin(name), std::end(name) - 1, s.macros[0].name.begin());
    open(kMouse1013);
    EXPECT_EQ(tab->buttonMenu(4)->fullTitle, QStringLiteral("Macro 1(Copy)"));
    EXPECT_EQ(tab->buttonMenu(4)->toolTip(), QStringLiteral("Copy"));
    // A macro without a name gets a placeholder that has its own brackets, so the title must not
    // add a second pair, while the tooltip keeps them.
    EXPECT_EQ(tab->buttonMenu(5)->fullTitle, QStringLiteral("Macro 2(Untitled macro)"));
    EXPECT_EQ(tab->buttonMenu(5)->toolTip(), QStringLiteral("(Untitled macro)"));
}

// Runs without the fixture and without a mouse, so the application object that Qt needs to measure
// text is created by hand.
TEST(ButtonTitles, ShorteningKeepsTheBracketAndStopsAtAnEmptyText) {
    kalvero::test::uiApplication();
    // The title comes in four parts: name, opening bracket, keys and closing bracket. Only the
    // keys are shortened, and the ellipsis is put in front of the closing bracket.
    std::vector<QString> title{"Key", "(", "Left Control + Left Shift + Z", ")"};
    ASSERT_TRUE(Buttons::adjustCustomKeyTitle(title, 80));
    // The full text of the keys has 29 characters, so fewer than 29 proves that it was cut.
    EXPECT_TRUE(title[2].size() < 29 && !title[2].isEmpty());
    EXPECT_EQ(title[3], QString(QChar(0x2026)) + ")");
    std::vector<QString> tiny{"Key", "(", "Z", ")"};
    // Nothing fits into a width of 1, so the shortening must end when the keys run out, and it
    // still returns true.
    ASSERT_TRUE(Buttons::adjustCustomKeyTitle(tiny, 1));
    EXPECT_TRUE(tiny[2].isEmpty());
    // With three parts there is no text of keys to shorten, and the call returns false.
    std::vector<QString> three{"Key", "(", ")"};
    EXPECT_FALSE(Buttons::adjustCustomKeyTitle(three, 100));
    // Chords as the mouse keeps them.
    EXPECT_EQ(Buttons::customKeyCodeListToCustomKeySetting({59, 56, 0}, false),
              (std::pair<int, int>{3, 4}));
    EXPECT_EQ(Buttons::customKeySettingToCustomKeyCodeList(0, 0, false).size(), 0u);
    EXPECT_TRUE(Buttons::getMenuStringFromKeyCode(0x12, false).size() > 0);
    // 0x40 lies just below 0x41, the first macro code, and has no title; neither has 0.
    EXPECT_TRUE(Buttons::getMenuStringFromKeyCode(0x40, false).isEmpty());
    EXPECT_TRUE(Buttons::getMenuStringFromKeyCode(0, false).isEmpty());
}

TEST_F(ButtonTab, SelectingTheTabKeepsTheChangedFlag) {
    open(kMouse1013);
    AppParam::keyboardSettingsChanged = true;
    tab->initSetting();
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    // Selecting the tab reads the mouse once and writes nothing.
    EXPECT_EQ(commands(), Bytes{0x06});
}

}  // namespace
}  // namespace kalvero::q2::test
