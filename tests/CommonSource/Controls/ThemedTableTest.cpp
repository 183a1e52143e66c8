/*
 * Drives a themed table with synthetic keys, clicks and a context-menu event, then reads back its
 * selection, the calls its delegate got or the pixels it paints. The fixture fills one five-row
 * model, and each test builds its own table over it with row 2 already selected, which is the
 * baseline for the selection checks. Colour checks render the whole table to an image and probe it
 * in table coordinates. The theme has to be chosen before a table is built, because the table
 * keeps the ground colour it was built with.
 */
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/ZTTableRowView.h"
#include "CommonSource/Controls/ZTTableView.h"
#include "CommonSource/Controls/ZTTableViewDelegate.h"
#include "platform/ui/MacKeyCode.h"
#include "support/WindowOwners.h"

namespace kalvero {
namespace {

using test::pixelIs;
using test::qcolor;

// Codes are kept in arrival order. A key without a Mac code is stored as -1, so it shows up in the
// comparison instead of going missing.
struct KeyRecorder : ZTTableViewDelegate {
    std::vector<int> codes;
    void keyDownTableView(const QKeyEvent& event) override {
        codes.push_back(platform::MacKeyCode::of(event).value_or(-1));
    }
};

class ThemedTableTest : public test::ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        model_.setHorizontalHeaderLabels({"██", "Count"});
        for (int row = 0; row < 5; ++row) {
            // The model owns its items.
            model_.appendRow(
                {std::make_unique<QStandardItem>(QString("Key %1").arg(row)).release(),
                 std::make_unique<QStandardItem>(QString::number(row * 10)).release()});
        }
    }

    // The model is set before the row is selected, since a view without a model has no rows to
    // select. The table does not own model_, a fixture member that outlives the tables the tests
    // make.
    std::unique_ptr<ZTTableView> makeTable() {
        auto table = std::make_unique<ZTTableView>();
        table->setModel(&model_);
        table->resize(300, 200);
        table->show();
        table->selectRow(2);
        return table;
    }

    QStandardItemModel model_;
};

// Navigation keys keep the selection but reach the delegate, as every key does.
TEST_F(ThemedTableTest, NavigationKeysDoNotMoveTheSelection) {
    auto table = makeTable();
    KeyRecorder recorder;
    table->customDelegate = &recorder;
    for (int key :
         {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown}) {
        QTest::keyClick(table.get(), static_cast<Qt::Key>(key));
        // With nothing selected, value(0) gives an invalid index whose row is -1, so a lost
        // selection fails here rather than reading past the list.
        EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 2) << key;
    }
    QTest::keyClick(table.get(), Qt::Key_Delete);
    QTest::keyClick(table.get(), Qt::Key_Backspace);
    // The codes stand in the order of the key presses: 125 for Down, 126 for Up, and so on to 117
    // for Delete and 51 for Backspace.
    EXPECT_EQ(recorder.codes, (std::vector<int>{125, 126, 115, 119, 116, 121, 117, 51}));

    table->customDelegate = nullptr;  // without a delegate keys only reach the table
    QTest::keyClick(table.get(), Qt::Key_Delete);
    EXPECT_EQ(recorder.codes.size(), 8u);
}

TEST_F(ThemedTableTest, CtrlClicksCanBeRefused) {
    for (bool allowed : {false, true}) {
        auto table = makeTable();
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        table->enableSelectCommandClick = allowed;
        const QRect row4 = table->visualRect(model_.index(4, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, row4.center());
        // Row 2 is already selected, so an accepted Ctrl click on row 4 makes two rows, while a
        // refused one leaves the count at 1.
        EXPECT_EQ(table->selectionModel()->selectedRows().size(), allowed ? 2 : 1) << allowed;
        // A plain click still selects.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, row4.center());
        EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 4);
    }
}

TEST_F(ThemedTableTest, GroundSelectionAndHeaderByTheme) {
    for (AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        useTheme(theme);
        auto table = makeTable();
        const bool dark = theme == AppTheme::Dark;
        const QColor ground =
            qcolor(dark ? AppParam::TableViewBackColorDark : AppParam::TableViewBackColorLight);
        const QColor highlight = qcolor(dark ? AppParam::TableViewHighlightColorDark
                                             : AppParam::TableViewHighlightColorLight);
        const QColor title = qcolor(dark ? AppParam::ButtonEnableTitleColorDark
                                         : AppParam::ButtonEnableTitleColorLight);
        const QImage image = test::renderToPng(*table, "table");
        const QPoint header = table->horizontalHeader()->geometry().topLeft();
        const QPoint viewport = table->viewport()->geometry().topLeft();
        // visualRect is relative to the viewport, but the image covers the whole table, so the
        // viewport's offset is added before probing.
        const QRect selected = table->visualRect(model_.index(2, 1)).translated(viewport);
        EXPECT_TRUE(pixelIs(image, selected.right() - 2, selected.center().y(), highlight));
        const QRect plain = table->visualRect(model_.index(3, 1)).translated(viewport);
        EXPECT_TRUE(pixelIs(image, plain.right() - 2, plain.center().y(), ground));
        const int belowRows = viewport.y() + table->viewport()->height() - 3;
        EXPECT_TRUE(pixelIs(image, viewport.x() + 5, belowRows, ground));
        EXPECT_TRUE(pixelIs(image, header.x() + 2, header.y() + 1, ground));
        // The first title, indented 8 and drawn 3 below the header's top.
        const int sectionHeight = table->horizontalHeader()->height();
        EXPECT_TRUE(test::containsColour(
            image, QRect(header.x() + 8, header.y() + 3, 12, sectionHeight - 3), title));
        // The title's rectangle spans columns 8 to 19 and this one columns 0 to 6, so a title
        // drawn without its indent fails here.
        EXPECT_FALSE(
            test::containsColour(image, QRect(header.x(), header.y(), 7, sectionHeight), title));

        // Built in one theme, the table keeps its ground in the other.
        useTheme(dark ? AppTheme::Light : AppTheme::Dark);
        EXPECT_TRUE(pixelIs(test::renderToPng(*table, "table-retheme"), viewport.x() + 5, belowRows,
                            ground));
    }
}

TEST_F(ThemedTableTest, CentredHeaderTitles) {
    auto table = makeTable();
    table->headerCell(0)->isCentering = true;
    // A section 120 wide has its middle at 60, so a centred title must show in columns 45 to 74. A
    // title starting at the usual indent of 8 would put its colour in the first 40 columns, which
    // must stay free of it.
    table->horizontalHeader()->resizeSection(0, 120);
    const QImage image = test::renderToPng(*table, "table-centred");
    const QPoint header = table->horizontalHeader()->geometry().topLeft();
    // No theme is set in this test, so it relies on the fixture starting in the dark one.
    const QColor title = qcolor(AppParam::ButtonEnableTitleColorDark);
    EXPECT_FALSE(test::containsColour(image, QRect(header.x(), header.y(), 40, 20), title));
    EXPECT_TRUE(test::containsColour(image, QRect(header.x() + 45, header.y(), 30, 20), title));
}

TEST_F(ThemedTableTest, ContextMenuOutlinesItsRowOnlyWhenAsked) {
    for (bool outline : {true, false}) {
        auto table = makeTable();
        test::WindowOwners owners;
        QMenu menu;
        menu.addAction("Delete");
        table->menu = &menu;
        table->isDrawShowMenuBorder = outline;
        const QPoint at = table->visualRect(model_.index(1, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
        // sendEvent delivers directly and returns with the menu still open, so the table has to
        // show its menu without blocking.
        QCoreApplication::sendEvent(table->viewport(), &event);
        EXPECT_TRUE(menu.isVisible());
        // It belongs to the table's window from the moment its window is made.
        bool made = false;
        // Checked first because two null pointers would compare equal below and hide a menu that
        // has no owner.
        ASSERT_NE(table->window()->windowHandle(), nullptr);
        EXPECT_EQ(owners.parentAtBirth(menu, &made), table->window()->windowHandle());
        EXPECT_TRUE(made);
        EXPECT_EQ(table->rowView().menuRow, outline ? 1 : -1);
        menu.hide();
        // Hiding the menu must clear the outlined row; without an outline the value was -1 all
        // along.
        EXPECT_EQ(table->rowView().menuRow, -1);
    }
}

}  // namespace
}  // namespace kalvero
