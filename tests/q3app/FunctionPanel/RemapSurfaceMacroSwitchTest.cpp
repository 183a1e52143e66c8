/*
 * Covers the two controls of the remap panel that write to the keyboard at once: the surface
 * selector with page 49 and the macro switch with page 7. For a write, polling is stopped, the
 * page is sent and polling is started again; the main window of the fixture notes the number of
 * pages at both moments, which proves the order. A changed setting also raises
 * AppParam::keyboardSettingsChanged. Failures are read from the log on standard output.
 */
#include <QPushButton>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ThemedButton.h"
#include "CommonSource/Controls/ZTSegmentedControl.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/LogLines.h"
#include "RemapPanelFixture.h"

namespace kalvero::test {
namespace {

TEST_F(RemapPanelTest, SurfaceSelectorBySeries) {
    // A hidden selector still has its two segments. At 60 a segment the widths are 240 and 120,
    // and the first label is "Remap1" with four segments and "RemapA" with two.
    const struct {
        const char* model;
        bool shown;
        int segments;
    } cases[] = {{kQ4Model, true, 4}, {"W1HK1E1102", true, 2}, {"Q3SB1A1002", false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        TearDown();
        SetUp();
        // The main window sets the flag at connection: clear only for Q3S.
        AppParam::keymapMultiPage = c.shown;
        // The flag above has to be set before this call, which sets up the panel, and after SetUp,
        // which resets AppParam.
        connectKeyboard(c.model);
        EXPECT_EQ(panel->keymapDisplaySide->isVisibleTo(panel->view), c.shown);
        EXPECT_EQ(panel->keymapDisplaySide->segmentCount(), c.segments);
        EXPECT_EQ(panel->keymapDisplaySide->width(), 60 * c.segments);
        EXPECT_EQ(panel->keymapDisplaySide->labelForSegment(0),
                  Theme::localized(c.segments == 4 ? "Remap1" : "RemapA"));
        EXPECT_LE(panel->keymapDisplaySide->geometry().right(), panel->view->width());
    }
}

TEST_F(RemapPanelTest, ChoosingASurfaceWritesPage49WithPollingStopped) {
    connectKeyboard(kQ4Model);
    int redraws = 0;
    panel->updateKeyboardView = [&redraws] { ++redraws; };
    EXPECT_EQ(panel->keymapDisplaySide->selectedSegment(), 0);

    // Segment 0 is already selected, so this push must neither stop the polling nor write nor
    // redraw.
    panel->pushDisplaySideButton(0);  // the active surface: nothing at all
    EXPECT_TRUE(rig().pages(kWriteRomCommand).empty());
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(main().pollingStops, 0);

    panel->pushDisplaySideButton(2);
    EXPECT_EQ(AppParam::keymapDispSurface, KeymapSurface::C_Surface);
    EXPECT_EQ(rig().workingPage(49)[0], 2);
    EXPECT_EQ(rig().pages(kWriteRomCommand), std::vector<int>{49});
    // No page had arrived when polling stopped and one had when it started again, so the write
    // fell between the two.
    EXPECT_EQ(main().writesAtStop, std::vector<std::size_t>{0});
    EXPECT_EQ(main().writesAtStart, std::vector<std::size_t>{1});
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(redraws, 1);
}

TEST_F(RemapPanelTest, StoredSurfaceIsShownAndOutOfRangeReadsAsA) {
    // 3 is the last of the four surfaces and is taken as it is; 7 is beyond them and falls back to
    // 0.
    for (const int stored : {3, 7}) {
        TearDown();
        SetUp();
        KeyboardEntryQ3& q4 = connectKeyboard(kQ4Model, false);
        // Changes only the byte in the entry's memory map, which is where initControler looks for
        // it.
        q4.SetMemoryMapByte(Q3_MemorySurface::ROM, 49, 0, stored);
        panel->initControler();
        const int shown = stored <= 3 ? stored : 0;
        EXPECT_EQ(panel->keymapDisplaySide->selectedSegment(), shown) << stored;
        EXPECT_EQ(static_cast<int>(rawValue(AppParam::keymapDispSurface)), shown);
    }
}

TEST_F(RemapPanelTest, FailedSurfaceWriteIsLoggedAndKeepsTheChoice) {
    connectKeyboard(kQ4Model);
    rig().device()->addFault(devsim::Fault{devsim::FaultKind::WriteError, 20});
    testing::internal::CaptureStdout();
    panel->pushDisplaySideButton(1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countLines(log, "Error: pushDisplaySideButton"), 1u) << log;
    EXPECT_EQ(AppParam::keymapDispSurface, KeymapSurface::B_Surface);
    // Polling has to start again after a failed write too, or the panel would leave it stopped for
    // good.
    EXPECT_EQ(main().pollingStarts, 1);
}

TEST_F(RemapPanelTest, MacroSwitchWritesPage7) {
    KeyboardEntryQ3& q4 = connectKeyboard(kQ4Model, false);
    q4.SetMemoryMapByte(Q3_MemorySurface::ROM, 7, 0, 2);
    // Sends the changed byte to the keyboard as well. The log is cleared further down, so this
    // write is not counted with those of the clicks.
    q4._CMD_WriteWithUpdateROM(7);
    panel->initControler();
    rig().clearLog();
    EXPECT_TRUE(panel->remapMacroEnableSwitch->isChecked());  // any byte but 0 is on
    // The stored 2 does not come back: the first click writes 0, the second writes 1.
    const struct {
        int byte;
        const char* title;
        const char* image;
    } clicks[] = {{0, "RemapMacroDisable", "icon_apc_all_disable"},
                  {1, "RemapMacroEnable", "icon_apc_all_eisable"}};
    int stops = 0;
    for (const auto& click : clicks) {
        panel->remapMacroEnableSwitch->click();
        EXPECT_EQ(rig().workingPage(7)[0], click.byte);
        EXPECT_EQ(panel->remapMacroEnableTitle->text(), Theme::localized(click.title));
        EXPECT_EQ(panel->macroSwitchImageName, click.image);
        EXPECT_EQ(main().pollingStops, ++stops);
        // Each click adds one page, and that page has arrived before polling starts again.
        EXPECT_EQ(main().writesAtStart.back(), static_cast<std::size_t>(stops));
    }
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
}

TEST_F(RemapPanelTest, MacroSwitchWithoutDefinitionSendsNothingButMarks) {
    connectKeyboard(kQ4Model);
    AppParam::setDevice(nullptr);
    // The rig is still there after the device is taken away, so its empty log shows that nothing
    // was sent.
    panel->remapMacroEnableSwitch->click();
    EXPECT_TRUE(rig().pages(kWriteRomCommand).empty());
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(main().pollingStops, 0);
}

TEST_F(RemapPanelTest, FailedMacroSwitchWriteIsLogged) {
    connectKeyboard(kQ4Model);
    rig().device()->addFault(devsim::Fault{devsim::FaultKind::WriteError, 20});
    testing::internal::CaptureStdout();
    panel->remapMacroEnableSwitch->click();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countLines(log, "Error: pushMacroEnableSwitch"), 1u) << log;
    // The change is marked even though the write failed.
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
}

}  // namespace
}  // namespace kalvero::test
