/*
 * Checks the lists of the remap panel: how many there are, where they sit, which rows they hold
 * and which selections enable the two edit buttons. A simulated keyboard is plugged in through
 * connectKeyboard, initControler or LoadKeyMapData builds the entry vectors, and the tests then
 * read those vectors, the table models or the widgets. Entries are found by usage, a code written
 * as decimal text, so 0x10E0 is looked up as "4320". The device and the side shown are global in
 * AppParam, and the fixture resets them between tests.
 */
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPushButton>
#include <cmath>

#include "CommonSource/Controls/ThemedButton.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTSegmentedControl.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Utility/MacroParam.h"
#include "RemapPanelFixture.h"

namespace kalvero::test {
namespace {

constexpr const char* kQ3S = "Q3SB1A1002";

// Ordered from left to right as on the panel, because the layout test derives each x from the
// index. Macro comes last, so a count of five leaves out just that list. The pointers belong to
// the panel and go stale once SetUp makes a new one.
std::vector<RemapTableView*> allLists(PanelRemapController& p) {
    return {p.remapBasicList,    p.remapModifierList,   p.remapMultimediaList,
            p.remapFunctionList, p.remapUserPresetList, p.remapMacroList};
}

// Measures in the table's own font and rounds up, so a text 40.2 wide counts as 41. Without rows
// the result is 0, which gives an empty column its width of 0 + 6.
int widestText(RemapTableView& table) {
    const QFontMetricsF metrics(table.font());
    double widest = 0;
    for (int row = 0; row < table.model()->rowCount(); ++row) {
        widest = std::max(
            widest, metrics.horizontalAdvance(table.model()->index(row, 0).data().toString()));
    }
    return static_cast<int>(std::ceil(widest));
}

TEST_F(RemapPanelTest, SixListsWithMacrosFiveWithout) {
    struct Case {
        const char* model;
        int lists;
        // Width of one scroll area. Six of 170 with gaps of 12 span 1080, five of 204 span 1068,
        // so both layouts fill nearly the same strip.
        int width;
    };
    for (const Case c : {Case{kQ4Model, 6, 170}, Case{kQ3S, 5, 204}}) {
        SCOPED_TRACE(c.model);
        // Run by hand, these two give the second model a new panel and a cleared AppParam, so
        // nothing laid out for the first can carry over.
        TearDown();
        SetUp();
        if (std::string(c.model) == kQ4Model) {
            // The panel setup is held back until the macro is stored, as initControler builds the
            // labels. Index 1 counts from zero and shows up as "M2 Copy".
            connectKeyboard(c.model, false);
            MacroParam named;
            named.name = "Copy";
            named.macroArray = {0x0004, 0x2004};
            ASSERT_EQ(keyboard->Q3_SetMacro(1, named), AppError::NoError);
            panel->initControler();
        } else {
            connectKeyboard(c.model);
        }
        const auto lists = allLists(*panel);
        // No presets: an empty list's column is 6 wide.
        EXPECT_EQ(panel->remapUserPresetList->horizontalHeader()->sectionSize(0), 6);
        const int left = panel->remapBasicScroll->x();
        for (int i = 0; i < c.lists; ++i) {
            // A scroll area holds its widget inside a viewport, so the area is the table's
            // grandparent. The cast is unchecked and holds only while the lists are nested this
            // way.
            QScrollArea* scroll =
                static_cast<QScrollArea*>(lists[i]->parentWidget()->parentWidget());
            EXPECT_EQ(scroll->width(), c.width) << i;
            EXPECT_EQ(lists[i]->width(), c.width - 30) << i;
            // Each step is one width plus the gap: list 2 of six starts at left + 2 * 182, which
            // is left + 364.
            EXPECT_EQ(scroll->x(), left + i * (c.width + 12)) << i;
            EXPECT_EQ(scroll->y(), panel->remapBasicScroll->y()) << i;
            EXPECT_LE(scroll->geometry().right(), panel->view->width()) << i;
            EXPECT_EQ(lists[i]->horizontalHeader()->sectionSize(0), widestText(*lists[i]) + 6);
        }
        const bool macros = c.lists == 6;
        for (QWidget* view : std::initializer_list<QWidget*>{
                 panel->remapMacroTitle, panel->buttonMacroEdit, panel->remapMacroEnableTitle,
                 panel->remapMacroEnableSwitch, panel->remapMacroScroll}) {
            // isVisibleTo tells whether the widget would show if the view did, so it works on a
            // panel that was never put on screen.
            EXPECT_EQ(view->isVisibleTo(panel->view), macros);
        }
        if (macros) {
            // All eight macros are listed, named or not, and a macro without a name keeps the
            // blank after its number.
            EXPECT_EQ(shown(*panel->remapMacroList),
                      (std::vector<std::string>{"M1 ", "M2 Copy", "M3 ", "M4 ", "M5 ", "M6 ", "M7 ",
                                                "M8 "}));
            EXPECT_EQ(panel->buttonMacroEdit->geometry().right(),
                      panel->remapMacroScroll->geometry().right());
            EXPECT_EQ(panel->remapMacroEnableSwitch->geometry().right(),
                      panel->remapMacroScroll->geometry().right());
        } else {
            // The Macro list has no data source: it shows nothing.
            EXPECT_EQ(panel->remapMacroList->model()->rowCount(), 0);
        }
        EXPECT_EQ(panel->remapBasicTitle->x(), panel->remapBasicScroll->x());
        EXPECT_EQ(panel->remapUserPresetTitle->x(), panel->remapUserPresetScroll->x());
    }
}

TEST_F(RemapPanelTest, ListsFollowTheVocabularyAndTheShownSide) {
    connectKeyboard(kQ4Model);
    EXPECT_EQ(panel->basicEntry.front()->usage, "0");
    EXPECT_EQ(panel->remapBasicList->entry, panel->basicEntry);
    EXPECT_EQ(panel->modifierEntry.size(), 8u);
    for (const auto& entry : panel->multimediaEntry) {
        // 0xC000 is 49152. The usage is decimal text, and std::stoi throws if an entry carries no
        // number.
        EXPECT_GE(std::stoi(entry->usage), 0xC000);
    }
    EXPECT_EQ(panel->functionEntry.front()->usage, "4096");

    // Switching sides inserts or removes Fn once; the same side again changes nothing.
    const std::size_t full = panel->functionEntry.size();
    // Each side comes twice in a row: a second removal would leave full - 2 entries, a second
    // insertion full + 1.
    const struct {
        KeymapSide side;
        std::size_t size;
        bool fnFirst;
    } steps[] = {{KeymapSide::Function, full - 1, false},
                 {KeymapSide::Function, full - 1, false},
                 {KeymapSide::Normal, full, true},
                 {KeymapSide::Normal, full, true}};
    for (const auto& step : steps) {
        AppParam::keymapDispSide = step.side;
        // The table has to follow within this call, as its row count is read below without a
        // reload.
        panel->Check_KeyMapFunction();
        EXPECT_EQ(panel->functionEntry.size(), step.size);
        EXPECT_EQ(panel->remapFunctionList->model()->rowCount(), static_cast<int>(step.size));
        EXPECT_EQ(panel->functionEntry.front()->usage == "4096", step.fnFirst);
        EXPECT_FALSE(panel->buttonShortcutEdit->isEnabled());
    }
    // A rebuild on the function side leaves Fn out.
    AppParam::keymapDispSide = KeymapSide::Function;
    // The entries are built anew here instead of being edited, so the rebuild has to heed the side
    // by itself.
    panel->LoadKeyMapData();
    EXPECT_EQ(panel->functionEntry.size(), full - 1);
}

TEST_F(RemapPanelTest, ShortcutRowsCarryTheirChordUpToTheSlotLimit) {
    KeyboardEntryQ3& q4 = connectKeyboard(kQ4Model, false);
    Q3_ShortcutKeyParam chord;
    chord.keyModifier = 0x01;  // left Control
    chord.keyCode = 0x05;      // B
    // A slot's code is 0x10E0 plus its number. Slots 7 and 8 lie on either side of the eight-slot
    // limit, as 0x10E7 and 0x10E8.
    for (const int slot : {0, 7, 8}) {
        ASSERT_EQ(q4.Q3_SetShortcutKeySettings(slot, chord), AppError::NoError);
    }
    // The fallback text itself starts with a bracket, so the check for a chord in slot 8 has to
    // compare with it before searching for '('.
    const auto nameOf = [this](std::uint16_t usage) {
        for (const auto& entry : panel->functionEntry) {
            if (entry->usage == std::to_string(usage)) {
                return entry->keyButtonName;
            }
        }
        return std::string("(missing)");
    };
    for (const bool sixteen : {false, true}) {
        SCOPED_TRACE(sixteen);
        // Both flags are set on the keyboard entry before the reload, which builds the function
        // entries from them.
        q4.keyboardSupport_ShortcutKey = true;
        q4.keyboardSupport_Shortcut16 = sixteen;
        panel->LoadKeyMapData();
        const std::string text = panel->stringShortcutKey(0);
        EXPECT_EQ(text.front(), '(');
        EXPECT_NE(text.find(" + "), std::string::npos) << text;
        // The chord has to stand at the very end of the name, whatever label precedes it.
        EXPECT_EQ(nameOf(0x10E0).substr(nameOf(0x10E0).size() - text.size()), text);
        EXPECT_NE(nameOf(0x10E7).find(text), std::string::npos);
        if (sixteen) {
            EXPECT_NE(nameOf(0x10E8).find(text), std::string::npos);
        } else {
            // Slot 8 is no shortcut here: listed without a chord, if listed at all.
            const std::string eighth = nameOf(0x10E8);
            EXPECT_TRUE(eighth == "(missing)" || eighth.find('(') == std::string::npos) << eighth;
        }
    }
    EXPECT_EQ(panel->stringShortcutKey(3), "");  // an empty slot has no text
}

TEST_F(RemapPanelTest, NoDefinitionLeavesEveryListAsItWas) {
    connectKeyboard(kQ3S);
    // Copied before the device goes, so that the vector can be compared with its earlier content.
    const auto basic = panel->basicEntry;
    AppParam::setDevice(nullptr);  // an empty entry: no definition
    panel->initControler();
    EXPECT_EQ(panel->basicEntry, basic);
    EXPECT_EQ(shown(*panel->remapBasicList).size(), basic.size());
}

TEST_F(RemapPanelTest, SelectionsAreKeptAndDriveTheEditButtons) {
    KeyboardEntryQ3& q4 = connectKeyboard(kQ4Model);
    q4.keyboardSupport_ShortcutKey = true;
    q4.keyboardSupport_Shortcut16 = false;
    panel->LoadKeyMapData();
    panel->remapFunctionList->reloadData();
    // Row and entry index are the same number. A code that is not listed gives -1, which the
    // ASSERT lines stop before it reaches selectRow.
    const auto rowOf = [](const PanelRemapController::Entries& entries, std::uint16_t usage) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->usage == std::to_string(usage)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int shortcut = rowOf(panel->functionEntry, 0x10E0);
    // 0x1000 is Fn, a row of the same list that is no shortcut, so selecting it has to disable the
    // button again.
    const int beyond = rowOf(panel->functionEntry, 0x1000);
    ASSERT_GE(shortcut, 0);
    ASSERT_GE(beyond, 0);
    panel->remapFunctionList->selectRow(shortcut);
    EXPECT_EQ(panel->remapFunctionIndexSet, std::vector<int>{shortcut});
    EXPECT_TRUE(panel->buttonShortcutEdit->isEnabled());
    panel->remapFunctionList->selectRow(beyond);
    EXPECT_FALSE(panel->buttonShortcutEdit->isEnabled());
    // An empty selection keeps the set and disables the button.
    panel->remapFunctionList->selectRow(shortcut);
    panel->remapFunctionList->clearSelection();
    EXPECT_EQ(panel->remapFunctionIndexSet, std::vector<int>{shortcut});
    EXPECT_FALSE(panel->buttonShortcutEdit->isEnabled());

    panel->remapMacroList->selectRow(7);
    EXPECT_EQ(panel->remapMacroIndexSet, std::vector<int>{7});
    EXPECT_TRUE(panel->buttonMacroEdit->isEnabled());
    panel->remapMacroList->clearSelection();
    EXPECT_FALSE(panel->buttonMacroEdit->isEnabled());
}

TEST_F(RemapPanelTest, MacroTestOfTheEditButton) {
    connectKeyboard(kQ4Model);
    // The macro codes run from 4288 (0x10C0) to 4295 (0x10C7). The numbers just outside, an empty
    // text and one with a letter inside are refused, the last although it begins with digits.
    const struct {
        const char* usage;
        bool enabled;
    } cases[] = {{"4288", true},  {"4295", true}, {"4287", false},
                 {"4296", false}, {"", false},    {"42x8", false}};
    for (const auto& c : cases) {
        // Only the code of row 0 changes, so the answer has to come from the usage and not from
        // the row number.
        panel->remapMacroList->entry[0]->usage = c.usage;
        panel->enableMacroEdit(0);
        EXPECT_EQ(panel->buttonMacroEdit->isEnabled(), c.enabled) << c.usage;
    }
    panel->enableMacroEdit(8);  // past the last row
    EXPECT_FALSE(panel->buttonMacroEdit->isEnabled());
}

}  // namespace
}  // namespace kalvero::test
