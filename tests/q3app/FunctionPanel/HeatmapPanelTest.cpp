/*
 * Tests the key count panel from the strokes pressed on the simulator to the ranked table, its
 * total and the repaint of the keyboard picture. Strokes stay on the simulated keyboard until they
 * are fetched, either by the panel's initControler or by the fixture's refresh, so a press alone
 * changes no row. Key names come from the model's copy of the key map pages, which the tests set
 * directly. makePanel needs a connected keyboard and also attaches the spy that counts table
 * reloads.
 */
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTTableView.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/KeyMap.h"
#include "q3app/FunctionPanel/DashboardTestSupport.h"
#include "q3app/FunctionPanel/HeatmapRankModel.h"
#include "q3app/FunctionPanel/PanelHeatmapController.h"

namespace kalvero::test {
namespace {

using q3::KeyRankEntry;
using q3::PanelHeatmapController;

// The keyboard picture as far as the panel sees it: a view that repaints.
struct PaintCounter : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class HeatmapPanelTest : public DashboardTest {
  protected:
    // The picture is shown and its first paint handled before the count is set to zero, so later
    // paints come from the panel. The spy watches the model that the table has at this point.
    void makePanel() {
        panel = std::make_unique<PanelHeatmapController>(window->pane.get(), window.get());
        picture = std::make_unique<PaintCounter>();
        picture->resize(100, 50);
        picture->show();
        QApplication::processEvents();
        picture->paints = 0;
        panel->setKeyboardView(picture.get());
        resets = std::make_unique<QSignalSpy>(panel->keyCountList->model(),
                                              &QAbstractItemModel::modelReset);
    }
    // The spy and the panel go before the picture, which the panel was given as a plain pointer.
    // The message box callback is dropped because it may refer to local variables of a test that
    // has ended.
    void TearDown() override {
        resets.reset();
        panel.reset();
        picture.reset();
        AppUtil::setMessageBoxPresenter(nullptr);
        DashboardTest::TearDown();
    }
    void press(int key, int count) { control("press", {key, count}); }
    // Words of the shown surface's layers in the model's copy.
    void setWords(int normalPage, int key, std::uint16_t normal, std::uint16_t function) {
        // Keys are numbered from 1 and words from 0. The function layer lies 8 pages after the
        // normal one: 72 for 64, and 88 for 80.
        keyboard->SetMemoryMapWord(Q3_MemorySurface::ROM, normalPage, key - 1, normal);
        keyboard->SetMemoryMapWord(Q3_MemorySurface::ROM, normalPage + 8, key - 1, function);
    }
    // The counters as the polling reads them, then the panel's refresh.
    void refresh() {
        // A failed assertion leaves only this method, not the test that called it, so the panel is
        // then not updated.
        ASSERT_EQ(keyboard->Q3_UpdateHeatmap(Q3_MemorySurface::RAM), AppError::NoError);
        panel->Update_KeyCount();
    }
    QString cell(int row, int column) const {
        const auto* model = panel->keyCountList->model();
        return model->data(model->index(row, column), Qt::DisplayRole).toString();
    }

    std::unique_ptr<PanelHeatmapController> panel;
    std::unique_ptr<PaintCounter> picture;
    std::unique_ptr<QSignalSpy> resets;
};

TEST_F(HeatmapPanelTest, RanksCountsWithSharedRanksInKeyOrder) {
    connectKeyboard("Q3UD110101");
    makePanel();
    const auto keys = buttonKeys();
    ASSERT_GE(keys.size(), 4U);
    press(keys[0], 10);
    press(keys[1], 30);
    press(keys[2], 50);
    press(keys[3], 30);
    // No refresh is needed before this call, as it fetches the counters itself.
    panel->initControler();

    const auto& rows = panel->dispKeyrank();
    ASSERT_EQ(rows.size(), 4U);
    const std::uint64_t counts[] = {50, 30, 30, 10};
    // Equal counts share a rank and the next rank skips ahead: two keys with 30 strokes are both
    // 2, and the key with 10 is 4 because three keys are above it. Within a tie the key that comes
    // first in the key list stays first.
    const std::int64_t ranks[] = {1, 2, 2, 4};
    const int order[] = {keys[2], keys[1], keys[3], keys[0]};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Count, counts[i]);
        EXPECT_EQ(rows[i].Rank, ranks[i]);
        const auto normal = keyboard->RefMemoryMapWord(Q3_MemorySurface::ROM, 64, order[i] - 1);
        EXPECT_EQ(rows[i].KeyName, normal == 0 ? "" : KeyMap::usage2text(normal)) << i;
    }
    EXPECT_EQ(panel->keyCountLabel->text(), "120");
    EXPECT_EQ(cell(1, q3::HeatmapRankModel::Rank), "2");
    EXPECT_EQ(cell(0, q3::HeatmapRankModel::Strokes), "50");
    // Repaints are delivered by the event loop, so the count can rise only after events were
    // processed.
    QApplication::processEvents();
    EXPECT_GE(picture->paints, 1);
    // The table's columns carry their identifiers and centred titles.
    EXPECT_STREQ(q3::HeatmapRankModel::identifier(3), "Strokes");
    EXPECT_TRUE(panel->keyCountList->headerCell(0)->isCentering);
}

TEST_F(HeatmapPanelTest, KeysNumberedOutsideTheCountersAreNotRanked) {
    // A definition may number a key 0 or beyond the keyboard's 128 counters:
    // such a key has no counter, so it neither takes a neighbour's count nor
    // reads past the counter page.
    connectKeyboard("Q3UD110101");
    const auto keys = buttonKeys();
    ASSERT_FALSE(keys.empty());
    press(keys[0], 10);
    ASSERT_EQ(keyboard->Q3_UpdateHeatmap(Q3_MemorySurface::RAM), AppError::NoError);
    // Words just before and just after the counters, which a key numbered 0
    // or 129 would take for its count.
    ASSERT_EQ(keyboard->SetMemoryMapWord(Q3_MemorySurface::RAM, 127, 15, 7), AppError::NoError);
    ASSERT_EQ(keyboard->SetMemoryMapWord(Q3_MemorySurface::RAM, 144, 1, 7), AppError::NoError);
    const auto counted = std::find_if(keyboard->keytopList.begin(), keyboard->keytopList.end(),
                                      [&](const KeytopEntryQ3& k) { return k.code == keys[0]; });
    ASSERT_NE(counted, keyboard->keytopList.end());
    // Copied by value, because adding to the list below may move its elements and leave the
    // iterator invalid.
    const KeytopEntryQ3 model = *counted;
    // These are the first number on each side of the valid range 1 to 128, and one further out on
    // each side.
    for (const int code : {0, -1, 129, 1000}) {
        KeytopEntryQ3 stray = model;
        stray.code = code;
        keyboard->keytopList.push_back(stray);
    }
    std::uint64_t total = 0;
    const auto rows = KeyRankEntry::makeRanking(*keyboard, KeymapSurface::A_Surface, total);
    // The total is checked too, since a stray key could be left out of the rows and still be added
    // to the sum.
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].Count, 10U);
    EXPECT_EQ(total, 10U);
}

TEST_F(HeatmapPanelTest, NoCountsShowNoRowsAndZero) {
    connectKeyboard("Q3UD110101");
    makePanel();
    panel->initControler();
    EXPECT_TRUE(panel->dispKeyrank().empty());
    EXPECT_EQ(panel->keyCountList->model()->rowCount(), 0);
    EXPECT_EQ(panel->keyCountLabel->text(), "0");
}

TEST_F(HeatmapPanelTest, KeyNamesFollowTheLayersOfTheShownSurface) {
    connectKeyboard("Q4HA110101");
    makePanel();
    const auto keys = buttonKeys();
    ASSERT_GE(keys.size(), 4U);
    // The counts fall from case to case, so the ranking puts case i in row i and the rows can be
    // checked by index. A word without a known name shows as hexadecimal digits without leading
    // zeros, 0x00E8 as "E8", and a zero word gives an empty name.
    struct Case {
        std::uint16_t normal, function;
        std::uint64_t count;
        std::string name, nameFn;
    } cases[] = {
        {0x1000, 0x0004, 40, "Fn", "Fn"},  // an Fn key is Fn on both layers
        {0x0000, 0x0005, 30, "", KeyMap::usage2text(0x0005)},
        {0x00E8, 0x0000, 20, "E8", ""},
        {0x1234, 0x0004, 10, "1234", KeyMap::usage2text(0x0004)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        setWords(64, keys[i], cases[i].normal, cases[i].function);
        press(keys[i], static_cast<int>(cases[i].count));
    }
    refresh();
    ASSERT_EQ(panel->dispKeyrank().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(panel->dispKeyrank()[i].KeyName, cases[i].name) << i;
        EXPECT_EQ(panel->dispKeyrank()[i].KeyNameFn, cases[i].nameFn) << i;
    }
    EXPECT_EQ(cell(0, q3::HeatmapRankModel::Key), "Fn");
    const auto* model = panel->keyCountList->model();
    // Only the key column offers its text as a tooltip; the rank column returns no value at all.
    EXPECT_EQ(model->data(model->index(2, q3::HeatmapRankModel::Key), Qt::ToolTipRole).toString(),
              "E8");
    EXPECT_FALSE(
        model->data(model->index(2, q3::HeatmapRankModel::Rank), Qt::ToolTipRole).isValid());

    // Another surface renames the keys at the next refresh; an unchanged
    // refresh reloads nothing.
    const int reloads = resets->count();
    refresh();
    EXPECT_EQ(resets->count(), reloads);
    // Pages 80 and 88 belong to the B surface. The counts stay the same, so the reload below is
    // caused by the changed names alone.
    setWords(80, keys[0], 0x00E8, 0x00E8);
    AppParam::keymapDispSurface = KeymapSurface::B_Surface;
    refresh();
    EXPECT_EQ(resets->count(), reloads + 1);
    EXPECT_EQ(panel->dispKeyrank()[0].KeyName, "E8");
    EXPECT_EQ(panel->dispKeyrank()[0].KeyNameFn, "E8");
}

TEST_F(HeatmapPanelTest, SelectionSurvivesEmptyClicksAndReloads) {
    connectKeyboard("Q3UD110101");
    makePanel();
    // The table needs a visible window for its rows to be laid out and the clicks to land on them.
    window->window.show();
    const auto keys = buttonKeys();
    press(keys[0], 3);
    press(keys[1], 2);
    refresh();
    auto* table = panel->keyCountList;
    // Five pixels inside the cell at row 1, column 1, to stay clear of its border.
    const QPoint secondRow(table->columnViewportPosition(1) + 5, table->rowViewportPosition(1) + 5);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, secondRow);
    EXPECT_EQ(panel->keptSelection(), std::set<int>{1});
    // Close to the bottom edge, below the two rows, where no row is hit.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, table->viewport()->height() - 5));
    EXPECT_EQ(panel->keptSelection(), std::set<int>{1});
    EXPECT_TRUE(table->selectionModel()->isRowSelected(1));

    press(keys[2], 9);
    // The selection is kept by row number and not by key: row 1 held the key with 2 strokes, and
    // after the reload it holds the one with 3.
    refresh();  // a new row at the top reloads the table
    EXPECT_EQ(panel->dispKeyrank().size(), 3U);
    EXPECT_TRUE(table->selectionModel()->isRowSelected(1));
}

TEST_F(HeatmapPanelTest, LongNamesShrinkToTheColumnButNotBelowSixPoints) {
    const QString names[] = {"Esc", "Keymap4 Select", "Map4Fn_Momentary", "A much longer name"};
    for (const QString& name : names) {
        const QFont font = PanelHeatmapController::adjustFontSizeForCell(name, 80);
        EXPECT_LE(font.pixelSize(), 11);
        EXPECT_GE(font.pixelSize(), 6);
        // At six pixels the shrinking stops even if the name is still too wide, so the width is
        // checked only above that. The limit of 72 is the column's 80 less 8.
        if (font.pixelSize() > 6) {
            EXPECT_LE(QFontMetricsF(font).horizontalAdvance(name), 72) << name.toStdString();
        }
    }
    EXPECT_EQ(PanelHeatmapController::adjustFontSizeForCell("Esc", 80).pixelSize(), 11);
    EXPECT_EQ(PanelHeatmapController::adjustFontSizeForCell(QString(60, 'W'), 80).pixelSize(), 6);
}

TEST_F(HeatmapPanelTest, ConfirmedResetClearsTheCountersWithPollingStopped) {
    connectKeyboard("Q3UD110101");
    makePanel();
    const auto keys = buttonKeys();
    press(keys[0], 5);
    panel->initControler();
    ASSERT_EQ(panel->dispKeyrank().size(), 1U);

    int asked = 0;
    // The answer is changed between the two clicks: 0 declines and 1 confirms. The callback reads
    // it by reference, so it is installed only once.
    int answer = 0;
    AppUtil::setMessageBoxPresenter(
        [&](const std::string& key, const std::string&, const std::string&) {
            EXPECT_EQ(key, "HeatmapAreYouWantToReset");
            ++asked;
            return answer;
        });
    rig->clearLog();
    panel->keyCountResetButton->click();  // declined
    EXPECT_TRUE(rig->pages(0xC0).empty());
    EXPECT_EQ(panel->dispKeyrank().size(), 1U);
    // The question comes before polling is stopped, so a declined reset does not disturb it.
    EXPECT_EQ(window->pollingStops, 0);

    answer = 1;
    panel->keyCountResetButton->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(rig->pages(0xC0), std::vector<int>{7});
    EXPECT_EQ(std::pair(window->pollingStops, window->pollingStarts), std::pair(1, 1));
    // The rows and the total are emptied by the reset itself, without a refresh from the test.
    EXPECT_TRUE(panel->dispKeyrank().empty());
    EXPECT_EQ(panel->keyCountLabel->text(), "0");
}

TEST_F(HeatmapPanelTest, PreviewOpensInHeatmapModeWithoutStoppingThePolling) {
    connectKeyboard("Q3UD110101");
    makePanel();
    panel->buttonPreview_HeatMap->click();
    EXPECT_EQ(window->previews, 1);
    EXPECT_EQ(window->previewModes,
              std::vector<AppParam::PreviewMode>{AppParam::PreviewMode::Heatmap});
    EXPECT_EQ(window->pollingStops, 0);
}

}  // namespace
}  // namespace kalvero::test
