/*
 * Tests the macro store by itself and against a simulated keyboard. Macros are shared by pointer
 * or copied out, edited in memory, and sent by an apply step that writes only the pages that
 * differ from what the keyboard holds.
 */
#include <gtest/gtest.h>

#include "CommonSource/Device/SimKeyboard.h"
#include "CommonSource/Utility/MacroWords.h"
#include "q3app/Dialog/MacroParamManager.h"

namespace kalvero::test {
namespace {

TEST(MacroParamManager, SharesStoredMacrosAndHandsOutCopies) {
    MacroParamManager manager(8, 48);
    EXPECT_EQ(manager.getMacroCountMax(), 8);
    EXPECT_EQ(manager.getEventCountMax(), 48);
    EXPECT_EQ(manager.getMacro(7)->macroArray.size(), 48u);
    EXPECT_EQ(manager.getMacro(7)->maxEventCount, 48);

    manager.getMacro(2)->name = "shared";
    EXPECT_EQ(manager.getMacro(2)->name, "shared");
    MacroParam copy = manager.copyMacro(2);
    copy.name = "copy";
    EXPECT_EQ(manager.getMacro(2)->name, "shared");

    const auto stored = manager.getMacro(2);
    manager.setMacro(2, macro("A+ A-"));
    // setMacro fills the existing object instead of replacing it, so pointers obtained earlier see
    // the new events.
    EXPECT_EQ(stored.get(), manager.getMacro(2).get());
    EXPECT_EQ(events(*stored), words("A+ A-"));

    // Valid indexes are 0 to 7. Reading index 8 yields an empty macro, and writes to 8 or -1 are
    // ignored.
    const auto outside = manager.getMacro(8);
    EXPECT_TRUE(outside->macroArray.empty());
    EXPECT_EQ(outside->maxEventCount, 0);
    manager.setMacro(8, macro("B+ B-"));
    manager.setMacro(-1, macro("B+ B-"));
    EXPECT_TRUE(manager.getMacro(8)->macroArray.empty());
}

TEST(MacroParamManager, WritesOnlyTheChangedMacroPagesAndReadsThemBack) {
    SimKeyboard sim("Q4HA1E1102");
    MacroParamManager manager(8, 48);
    manager.loadMacroFromKeyboard(*sim.keyboard);

    MacroParam edited = macro("A+ 250ms A- #+E9 #-E9");
    edited.name = "Macro Two";
    edited.nextMacro = 5;
    manager.setMacro(2, edited);
    ASSERT_EQ(manager.applyMacroToKeyboard(*sim.keyboard), AppError::NoError);
    EXPECT_EQ(sim.writtenPages(), (std::vector<int>{16, 17}));

    const auto namePage = sim.romPage(16);
    EXPECT_EQ(std::string(namePage.begin(), namePage.begin() + 9), "Macro Two");
    EXPECT_EQ(namePage[16], 0);
    EXPECT_EQ(namePage[17], 5);
    EXPECT_EQ(sim.romWord(17, 0), 0x0004);
    // The low byte carries the delay: 0xFA is 250.
    EXPECT_EQ(sim.romWord(17, 1), 0xA0FA);
    EXPECT_EQ(sim.romWord(17, 3), 0xC0E9);

    // A successful apply becomes the new baseline, so repeating it writes nothing.
    sim.clearLog();
    ASSERT_EQ(manager.applyMacroToKeyboard(*sim.keyboard), AppError::NoError);
    EXPECT_TRUE(sim.writtenPages().empty());

    // A fresh manager has no edits of its own, so the match must come from the keyboard.
    MacroParamManager reread(8, 48);
    reread.loadMacroFromKeyboard(*sim.keyboard);
    EXPECT_TRUE(reread.getMacro(2)->isEqualMacro(edited));
    EXPECT_EQ(reread.getMacro(2)->maxEventCount, 48);
}

TEST(MacroParamManager, ANameTheKeyboardCannotHoldKeepsTheOldOneAndIsReported) {
    SimKeyboard sim("Q4HA1E1102");
    MacroParamManager manager(8, 48);
    MacroParam m = macro("A+ A-");
    // These bytes are a UTF-8 é, which lies outside ASCII.
    m.name = "caf\xC3\xA9";
    manager.setMacro(0, m);
    EXPECT_NE(manager.applyMacroToKeyboard(*sim.keyboard), AppError::NoError);
    EXPECT_EQ(sim.romWord(9, 0), 0x0004);  // the events still went
    EXPECT_EQ(sim.romPage(8)[0], 0);
}

}  // namespace
}  // namespace kalvero::test
