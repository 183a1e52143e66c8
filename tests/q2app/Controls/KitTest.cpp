/*
 * Checks the small controls by drawing them to pictures and probing pixels, and by sending them
 * keys and mouse presses. The table-driven tests build a fresh control for each case, set its
 * state, render it and compare its colours; the delegate tests use recorders that note the
 * control's state at the moment of the call. Full-block characters serve as text where its colour
 * is probed, because they give solid ink instead of thin antialiased strokes.
 */
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

#include "CommonSource/Controls/SystemColor.h"
#include "platform/ui/UiFont.h"
#include "q2app/Controls/Q2ControlsTestSupport.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTButtonView.h"
#include "q2app/Controls/ZTButtonViewDelegate.h"
#include "q2app/Controls/ZTCheckButtonCell.h"
#include "q2app/Controls/ZTIconButton.h"
#include "q2app/Controls/ZTSegmentedControl.h"
#include "q2app/Controls/ZTSliderCell.h"
#include "q2app/Controls/ZTTableRowView.h"
#include "q2app/Controls/ZTTableView.h"
#include "q2app/Controls/ZTTextField.h"
#include "q2app/Controls/ZTTextFieldDelegate.h"

namespace kalvero::q2 {
namespace {

using test::containsColour;
using test::pixelIs;
using test::qcolor;
using test::renderToPng;

class KitTest : public test::Q2ControlsTest {};

// The colour expected for the title of the selected segment.
const QColor kRed(255, 59, 48);

TEST_F(KitTest, SegmentsShareTheWidthAndFollowTheCommonTheme) {
    const struct {
        AppTheme theme;
        QColor selected, other;
    } cases[] = {
        {AppTheme::Dark, qcolor(SystemColor::lightGray), qcolor(AppParam::ButtonColorDark)},
        {AppTheme::Light, qcolor(AppParam::ButtonColorLight), qcolor(SystemColor::lightGray)},
    };
    for (const auto& c : cases) {
        AppParam::appTheme = c.theme;
        ZTSegmentedControl control;
        // 300 / 3 = 100 pixels a segment, so the borders fall at x 100 and 200.
        control.resize(300, 30);
        control.setLabels({"█", "█", "█"});
        control.setSelectedSegment(1);
        const QImage image = renderToPng(control, "q2-segmented");
        // Segment 1 is painted from x 100 to 200 inclusive; segment 2 paints over x 200.
        EXPECT_TRUE(pixelIs(image, 99, 25, c.other));
        EXPECT_TRUE(pixelIs(image, 100, 25, c.selected));
        EXPECT_TRUE(pixelIs(image, 199, 25, c.selected));
        EXPECT_TRUE(pixelIs(image, 200, 25, c.other));
        EXPECT_TRUE(containsColour(image, QRect(100, 0, 100, 30), kRed));
        // A segment that is not selected must not show the red, so the red above comes from the
        // selection.
        EXPECT_FALSE(containsColour(image, QRect(0, 0, 100, 30), kRed));
    }
}

TEST_F(KitTest, ButtonLightsOnlyWhenEnabledUnderThePointer) {
    // The third case is under the pointer but disabled, so it keeps the plain fill.
    const struct {
        bool enabled, hovered;
        platform::Color fill;
    } cases[] = {
        {true, false, AppParam::OKButtonColor},
        {true, true, AppParam::OKButtonHighlightColor},
        {false, true, AppParam::OKButtonColor},
    };
    for (const auto& c : cases) {
        ZTButton button;
        button.resize(80, 30);
        button.backgroundColor = AppParam::OKButtonColor;
        button.highlightColor = AppParam::OKButtonHighlightColor;
        button.setEnabled(c.enabled);
        if (c.hovered) {
            // Only an enter event is sent, so the result does not depend on where a real pointer
            // is.
            kalvero::test::sendEnter(button);
        }
        const QImage image = renderToPng(button, "q2-button");
        EXPECT_TRUE(pixelIs(image, 0, 0, qcolor(c.fill))) << c.enabled << c.hovered;
    }
}

TEST_F(KitTest, CheckButtonTitleUsesTheEnableColourUnlessOff) {
    // A mixed button counts as on for its title even though it is not checked.
    const struct {
        bool checked, mixed;
        platform::Color title;
    } cases[] = {
        {false, false, AppParam::ButtonDisableTitleColor},
        {true, false, AppParam::ButtonEnableTitleColor},
        {false, true, AppParam::ButtonEnableTitleColor},
    };
    for (const auto& c : cases) {
        ZTButton button;
        button.backgroundColor = AppParam::BackgroundColor;
        auto cell = std::make_unique<ZTCheckButtonCell>();
        // Set before the move below, which leaves the local pointer empty.
        cell->mixed = c.mixed;
        button.setCell(std::move(cell));
        button.setCheckable(true);
        button.setChecked(c.checked);
        button.setFont(platform::UiFont::system(40));
        button.setText(QStringLiteral("██"));
        button.resize(120, 60);
        const QImage image = renderToPng(button, "q2-check-button");
        EXPECT_TRUE(containsColour(image, button.rect(), qcolor(c.title))) << c.checked << c.mixed;
    }
}

TEST_F(KitTest, ArrowKeysLeaveTheTableSelectionWhereItIs) {
    QStandardItemModel model(3, 1);
    ZTTableView table;
    table.setModel(&model);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.show();
    // The middle of three rows, so that either arrow would have a row to move to.
    table.selectRow(1);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(&table, key);
        EXPECT_EQ(table.currentIndex().row(), 1);
    }
    // Ctrl+End still moves to row 2, which shows that keys do reach the table and that the arrows
    // were not simply lost.
    QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(table.currentIndex().row(), 2);
}

TEST_F(KitTest, UnfocusedTableFillsItsSelectedRowWithTheFixedHighlight) {
    QWidget other;
    other.show();
    QStandardItemModel model(3, 1);
    ZTTableView table;
    table.setModel(&model);
    table.setItemDelegate(std::make_unique<ZTTableRowView>(&table).release());  // owned by table
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.resize(200, 150);
    // The table is never shown, so it has no focus when it is drawn.
    table.selectRow(0);
    const QRect row = table.visualRect(model.index(0, 0));
    // visualRect answers in viewport coordinates, while the picture is of the whole table with its
    // headers.
    const QPoint inRow = table.viewport()->mapTo(&table, row.center());
    const QImage image = renderToPng(table, "q2-table");
    EXPECT_TRUE(pixelIs(image, inRow.x(), inRow.y(), qcolor(AppParam::TableViewHighlightColor)));
}

TEST_F(KitTest, PressedIconButtonDarkensItsPicture) {
    ZTIconButton button;
    button.resize(20, 20);
    QImage white(20, 20, QImage::Format_ARGB32);
    white.fill(Qt::white);
    button.setImage(white);
    button.setDown(true);
    const QImage image = renderToPng(button, "q2-icon-pressed");
    // White at half strength: 255 / 2 is 127, rounded down.
    EXPECT_TRUE(pixelIs(image, 10, 10, QColor(127, 127, 127), 2));
}

class RecordingButtonViewDelegate : public ZTButtonViewDelegate {
  public:
    void mouseDownButtonView(ZTButtonView& view) override {
        pressed = &view;
        // Read during the call: true means that the view told its delegate before marking itself
        // pressed.
        pressedBeforeFlag = !view.isMouseDown();
    }
    ZTButtonView* pressed = nullptr;
    bool pressedBeforeFlag = false;
};

TEST_F(KitTest, ChosenLampIsLitAndFramedWithoutThePointer) {
    ZTButtonView view;
    view.resize(120, 120);
    view.font = platform::UiFont::system(30);
    view.stringValue = QStringLiteral("█");
    view.buttonColor = AppParam::IndicatorButtonColorRed;
    // Off the centre at (60, 60), 7 to the right and 10 down.
    const QPoint lampEdge(60 + 7, 60 + 10);

    const QImage plain = renderToPng(view, "q2-lamp-off");
    EXPECT_FALSE(containsColour(plain, QRect(0, 0, 120, 50), Qt::white));
    // The bounds 170 here and 180 below leave a gap, so the chosen lamp must be clearly more
    // opaque, not merely differ by rounding.
    EXPECT_LT(plain.pixelColor(lampEdge).alpha(), 170);

    view.buttonValue = true;
    const QImage chosen = renderToPng(view, "q2-lamp-chosen");
    EXPECT_TRUE(containsColour(chosen, QRect(40, 10, 40, 40), Qt::white));
    EXPECT_GT(chosen.pixelColor(lampEdge).alpha(), 180);
    // The frame, probed 2 pixels in from the left edge at half height.
    EXPECT_TRUE(pixelIs(chosen, 2, 60, qcolor(AppParam::ButtonDisableTitleColor)));

    RecordingButtonViewDelegate delegate;
    view.delegate = &delegate;
    QTest::mousePress(&view, Qt::LeftButton);
    EXPECT_EQ(delegate.pressed, &view);
    EXPECT_TRUE(delegate.pressedBeforeFlag);
    EXPECT_TRUE(view.isMouseDown());
    EXPECT_TRUE(view.buttonValue);  // only the delegate changes it
    QTest::mouseRelease(&view, Qt::LeftButton);
    EXPECT_FALSE(view.isMouseDown());
}

class RecordingTextFieldDelegate : public ZTTextFieldDelegate {
  public:
    void mouseDownTextField(ZTTextField& field) override {
        // Read during the call, so it tells whether the field had handled the click by then.
        cursorSeen = field.cursorPosition();
        ++calls;
    }
    int cursorSeen = -1;
    int calls = 0;
};

TEST_F(KitTest, TextFieldTellsItsDelegateAfterHandlingTheClick) {
    ZTTextField field;
    field.resize(200, 24);
    field.setText(QStringLiteral("123456"));
    field.show();
    field.setCursorPosition(6);
    QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, QPoint(1, 12));  // no delegate yet
    // Back to the end, so that the 0 seen below can only come from the next press.
    field.setCursorPosition(6);
    RecordingTextFieldDelegate delegate;
    field.delegate2 = &delegate;
    QTest::mousePress(&field, Qt::LeftButton, Qt::NoModifier, QPoint(1, 12));
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(delegate.cursorSeen, 0);  // the click had moved the cursor already
}

TEST_F(KitTest, SliderBarIsFiveHighAtTheTrackOrigin) {
    QImage image(100, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        ZTSliderCell().drawBar(painter, QRectF(0, 4, 100, 12));
    }
    // Five rows from the track's top at 4 are rows 4 to 8: row 6 is painted and row 10 is not,
    // though the track reaches row 15.
    EXPECT_TRUE(pixelIs(image, 50, 6, qcolor(AppParam::IndicatorButtonColorOff)));
    EXPECT_EQ(image.pixelColor(50, 10).alpha(), 0);
}

}  // namespace
}  // namespace kalvero::q2
