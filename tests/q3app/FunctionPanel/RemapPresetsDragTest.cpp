/*
 * Follows user presets and dragged key codes through the remap panel. Presets live as hexadecimal
 * texts in AppParam::KeyMappingOther; LoadKeyMapData turns them into entries whose usage is the
 * same code in decimal, and makeDrag hands that usage on as the payload. So one code appears in
 * two notations, "1F" in the store and the list, "31" in the entry. A test that fills the store
 * directly has to call LoadKeyMapData before it looks at the entries.
 */
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTTextButton.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "RemapPanelFixture.h"
#include "q3app/KeyboardView/KeyCodeDrag.h"

namespace kalvero::test {
namespace {

// Reads the payload back as plain text; the mime data stays owned by the drag.
std::string payloadOf(QDrag& drag) {
    return drag.mimeData()->data(KeyCodeDrag::kType).toStdString();
}

TEST_F(RemapPanelTest, PresetsAreStoredInUpperCaseHexOnce) {
    connectKeyboard(kQ4Model);
    AppParam::KeyMappingOther = {"0a"};  // as a settings file may hold it
    panel->LoadKeyMapData();
    panel->remapUserPresetList->reloadData();
    // The code is compared by value: 0x0A matches the stored "0a", so that row is selected and its
    // spelling is left alone.
    panel->AppenKeymapOther(0x0A);
    EXPECT_EQ(AppParam::KeyMappingOther, std::vector<std::string>{"0a"});
    EXPECT_EQ(panel->remapUserPresetIndexSet, std::vector<int>{0});
    EXPECT_EQ(panel->remapUserPresetList->selectedRowIndexes(), std::vector<int>{0});

    panel->AppenKeymapOther(0x1F);
    // Codes above 0xFF take four digits, so 256 is stored as "0100", while 0x1F needs two.
    panel->AppenKeymapOther(256);
    panel->AppenKeymapOther(0x1F);  // present: selected, nothing added
    EXPECT_EQ(AppParam::KeyMappingOther, (std::vector<std::string>{"0a", "1F", "0100"}));
    EXPECT_EQ(panel->remapUserPresetList->selectedRowIndexes(), std::vector<int>{1});
    EXPECT_EQ(shown(*panel->remapUserPresetList), (std::vector<std::string>{"0a", "1F", "0100"}));
    const ListItemEntry& f = *panel->userPresetEntry[1];
    EXPECT_EQ(f.type, 8);
    EXPECT_EQ(f.keyButtonName, "1F");
    EXPECT_EQ(f.usage, "31");
    EXPECT_EQ(panel->userPresetEntry[2]->usage, "256");
}

TEST_F(RemapPanelTest, TypedCodesAreReadAsHexadecimal) {
    connectKeyboard(kQ4Model);
    // The first text adds "0A" and the next two name the same code. The empty text, the letter g
    // and the five digits add nothing, which leaves one preset.
    for (const char* typed : {"a", "0a", "0A", "", "g", "12345"}) {
        panel->addUserPresetText(typed);
    }
    EXPECT_EQ(AppParam::KeyMappingOther, std::vector<std::string>{"0A"});
    EXPECT_EQ(usages(panel->remapUserPresetList->entry), std::vector<std::string>{"10"});
}

TEST_F(RemapPanelTest, MinusRemovesTheSelectedPresetFromListAndStore) {
    connectKeyboard(kQ4Model);
    AppParam::KeyMappingOther = {"04", "zz", "05", "12345"};
    panel->LoadKeyMapData();
    // Both steps are needed: the first rebuilds the entries from the store, the second has the
    // table show them.
    panel->remapUserPresetList->reloadData();
    // Texts that are no code are listed as stored and carry none.
    EXPECT_EQ(usages(panel->userPresetEntry), (std::vector<std::string>{"4", "", "5", ""}));

    panel->mouseDownButtonView(panel->buttonDelete);  // nothing selected: nothing happens
    EXPECT_EQ(AppParam::KeyMappingOther.size(), 4u);

    // Row 1 is "zz", which has no code, so the removal has to go by row. The other text without a
    // code, "12345", must stay.
    panel->remapUserPresetList->selectRow(1);
    panel->mouseDownButtonView(panel->buttonDelete);
    EXPECT_EQ(AppParam::KeyMappingOther, (std::vector<std::string>{"04", "05", "12345"}));
    EXPECT_EQ(shown(*panel->remapUserPresetList), (std::vector<std::string>{"04", "05", "12345"}));
    EXPECT_EQ(usages(panel->remapUserPresetList->entry), (std::vector<std::string>{"4", "5", ""}));
}

TEST_F(RemapPanelTest, PresetsSurviveARestart) {
    connectKeyboard(kQ4Model);
    panel->AppenKeymapOther(0x2C);
    panel->AppenKeymapOther(0xC0E2);
    ASSERT_EQ(ApplicationQ3Profile().save(), AppError::NoError);
    // Emptied in between, so that the codes found afterwards can only come from what was saved.
    AppParam::KeyMappingOther.clear();
    ApplicationQ3Profile().load();
    panel->LoadKeyMapData();
    // 0x2C is 44 and 0xC0E2 is 49378, so both the two-digit and the four-digit form survive the
    // round trip.
    EXPECT_EQ(usages(panel->userPresetEntry), (std::vector<std::string>{"44", "49378"}));
}

TEST_F(RemapPanelTest, DragCarriesTheFirstRowsDecimalCode) {
    connectKeyboard(kQ4Model);
    struct Case {
        RemapTableView* table;
        std::vector<int> rows;
        std::string payload;
    };
    // The payload is that of the first row given, not of the lowest: {5, 2, 9} carries row 5.
    // Macro row 3 gives 4288 + 3 = 4291.
    const Case cases[] = {{panel->remapBasicList, {0}, "0"},
                          {panel->remapFunctionList, {0}, "4096"},
                          {panel->remapBasicList, {5, 2, 9}, panel->basicEntry[5]->usage},
                          {panel->remapMacroList, {3}, "4291"}};
    for (const Case& c : cases) {
        // Several rows are selected beforehand, so that it shows when makeDrag cuts the selection
        // down to one.
        c.table->selectRowIndexes({1, 2, 3, 5, 9});
        std::unique_ptr<QDrag> drag = c.table->makeDrag(c.rows);
        ASSERT_TRUE(drag);
        EXPECT_EQ(payloadOf(*drag), c.payload);
        EXPECT_EQ(drag->mimeData()->formats(), QStringList{"public.data"});
        // Only the dragged row stays selected; the picture shows it.
        EXPECT_EQ(c.table->selectedRowIndexes(), std::vector<int>{c.rows.front()});
        EXPECT_FALSE(drag->pixmap().isNull());
        EXPECT_GE(drag->pixmap().width(), c.table->width());
    }
    // The start of a drag from Macro picks that macro for the edit button.
    EXPECT_EQ(panel->remapMacroIndexSet, std::vector<int>{3});
    EXPECT_TRUE(panel->buttonMacroEdit->isEnabled());
}

TEST_F(RemapPanelTest, DragFromFunctionEnablesTheShortcutEditor) {
    KeyboardEntryQ3& q4 = connectKeyboard(kQ4Model);
    q4.keyboardSupport_ShortcutKey = true;
    panel->LoadKeyMapData();
    panel->remapFunctionList->reloadData();
    int row = 0;
    // 0x10E2 is the code of shortcut slot 2; the entries hold it as the decimal text "4322".
    while (panel->functionEntry[static_cast<std::size_t>(row)]->usage != std::to_string(0x10E2)) {
        ++row;
    }
    // The returned drag is discarded at once. What counts is the selection that makeDrag leaves
    // behind, which drives the edit button.
    panel->remapFunctionList->makeDrag({row});
    EXPECT_EQ(panel->remapFunctionIndexSet, std::vector<int>{row});
    EXPECT_TRUE(panel->buttonShortcutEdit->isEnabled());
    panel->remapFunctionList->makeDrag({0});  // Fn: no shortcut
    EXPECT_FALSE(panel->buttonShortcutEdit->isEnabled());
}

TEST_F(RemapPanelTest, ListsTakeNoDrops) {
    connectKeyboard(kQ4Model);
    RemapTableView& list = *panel->remapUserPresetList;
    EXPECT_FALSE(list.acceptDrops());
    const auto data = std::make_unique<QMimeData>();
    data->setData(KeyCodeDrag::kType, "4");
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    // Item views receive their drops on the viewport, so the event goes there. sendEvent delivers
    // it before returning, while the mime data is still alive.
    QCoreApplication::sendEvent(list.viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(list.entry.empty());
    EXPECT_TRUE(AppParam::KeyMappingOther.empty());
}

TEST_F(RemapPanelTest, PresetWithoutCodeDragsAnEmptyItem) {
    connectKeyboard(kQ4Model);
    AppParam::KeyMappingOther = {"xyz"};
    panel->LoadKeyMapData();
    panel->remapUserPresetList->reloadData();
    std::unique_ptr<QDrag> drag = panel->remapUserPresetList->makeDrag({0});
    // The drag itself still comes about; only its payload yields no code when decoded.
    ASSERT_TRUE(drag);
    EXPECT_FALSE(KeyCodeDrag::decode(drag->mimeData()->data(KeyCodeDrag::kType)));
}

}  // namespace
}  // namespace kalvero::test
