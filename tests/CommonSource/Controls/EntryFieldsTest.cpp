/*
 * These tests check what two kinds of text field let a user enter, first in the filters that
 * decide it and then in the widgets themselves. The filter tests run tables of candidate texts or
 * edits through functions that need no widget. The widget tests send key strokes and clipboard
 * pastes to a field, then compare its text, the number of callbacks and the value of a linked spin
 * box. Limits are plain members of the field, set before the input they apply to. The last tests
 * cover tooltips and the colours painted in each theme.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/EditModeFilter.h"
#include "CommonSource/Controls/TextFieldFilter.h"
#include "CommonSource/Controls/ZTEditMode.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Controls/ZTTextFieldDelegate.h"
#include "platform/ui/QtChild.h"

namespace kalvero {
namespace {

// Holds the window that the typed and pasted fields are made children of. A test that needs no
// focus builds its field without a parent.
class EntryFieldsTest : public test::ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The tests type and expect a point as the decimal separator, as in "7.25" and "10.0". The
        // C locale keeps the machine's own locale from turning it into a comma.
        QLocale::setDefault(QLocale::c());
        window_.resize(300, 100);
        // A child widget gets keyboard focus only once its window is visible, so the window is
        // shown before a field is typed into.
        window_.show();
    }

    // Types `keys` one by one into `field`, as a user does.
    static void type(QLineEdit& field, const QString& keys) {
        field.setFocus();
        // Puts the cursor after the last character and drops any selection, so the keys append to
        // the text and replace nothing.
        field.end(false);
        QTest::keyClicks(&field, keys);
    }

    // The text arrives as one edit, unlike typing, so a filter takes or refuses it as a whole. It
    // goes in at the cursor or over the selection, and the clipboard's earlier content is lost.
    static void paste(QLineEdit& field, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        field.paste();
    }

    QWidget window_;
};

// The filter judges the whole text as it would stand after the edit. A maxChar of 0 sets no length
// limit, while mode 0 with a maxChar of 3 still refuses "abcd". Empty text passes even in the
// digit modes, or a field could not be cleared.
TEST_F(EntryFieldsTest, EditModeFilterTable) {
    const struct {
        std::int64_t mode;
        std::uint64_t maxChar;
        const char* candidate;
        bool accepted;
    } cases[] = {
        {2, 2, "1F", true},
        {2, 2, "1F0", false},
        {2, 2, "G", false},
        {2, 2, " ", false},
        {4, 4, "beef", true},
        {4, 4, "BEEF1", false},
        {16, 16, " ~", true},
        {16, 16, "\x7F", false},
        {16, 16, "caf\xC3\xA9", false},
        {16, 16, "cafe\xCC\x81", false},  // base letter and combining accent: tested whole
        {16, 3, "abcd", false},
        {32, 32, "Name 1!", true},
        {32, 32, "a\x7F", false},
        {64, 3, "120", true},
        {64, 3, "1200", false},
        {64, 3, "-1", false},
        {64, 3, "1.5", false},
        {0, 0, "\xE3\x81\x82 anything", true},
        {0, 3, "abcd", false},
        {2, 2, "", true},
        {64, 2, "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditModeFilter::accepts(c.mode, c.maxChar, QString::fromUtf8(c.candidate)),
                  c.accepted)
            << c.mode << " '" << c.candidate << "'";
    }
}

TEST_F(EntryFieldsTest, EditModeFieldDropsRefusedKeystrokesAndPastes) {
    ZTEditMode* field = platform::makeChild<ZTEditMode>(&window_);
    field->editMode = 2;
    field->maxChar = 2;
    int actions = 0;
    field->action = [&] { ++actions; };
    field->show();
    // Traced key by key: "1" passes, "1G" is refused, "1F" passes, then the space and the "0"
    // would each make a third character. Two keys pass, hence two actions.
    type(*field, "1GF 0");
    EXPECT_EQ(field->text(), QString("1F"));
    EXPECT_EQ(actions, 2);

    // The same field changes mode after it is built, and the next paste is judged by the new
    // values: 25 characters against a limit of 16, then 11 that fit.
    field->editMode = 16;
    field->maxChar = 16;
    field->setStringValue("");
    paste(*field, "this name is far too long");
    EXPECT_EQ(field->text(), QString(""));  // dropped whole, not cut
    paste(*field, "Kalvero ~ 1");
    EXPECT_EQ(field->text(), QString("Kalvero ~ 1"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QString(""));  // deleting everything is always fine
}

TEST_F(EntryFieldsTest, TextFieldFilterTable) {
    using Limits = TextFieldFilter::Limits;
    // The values in order: the length limit (0 for none), whether the text must be a number, its
    // lowest and highest value, whether length counts UTF-8 bytes, and whether line feeds are kept
    // out.
    const Limits four{4};
    const Limits bytes32{32, false, 0, 0, true};
    const Limits noNewLine{32, false, 0, 0, false, true};
    const Limits zeroToTen{0, true, 0, 10};
    const Limits signedTen{0, true, -10, 10};
    // A row replaces `length` characters of `before` from `start`. `shown` is text the field must
    // display in place of the user's, and `stepper` the number passed on, which may lie out of
    // range: "1" and "5" make 15, so the field shows "10.0" but the stepper gets 15. Positions
    // count characters even where the limit counts bytes: ten kana take 30 bytes, so "ab" reaches
    // 32 and "abc" exceeds it.
    const struct {
        const char* name;
        Limits limits;
        const char* before;
        int start, length;
        const char* replacement;
        bool accept;
        std::optional<QString> shown;
        std::optional<double> stepper;
    } cases[] = {
        {"fifth character", four, "10.5", 4, 0, "1", false, {}, {}},
        {"replace all four", four, "10.5", 0, 4, "7", true, {}, {}},
        {"paste five", four, "", 0, 0, "12345", false, {}, {}},
        {"ten kana leave two bytes",
         bytes32,
         "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
         "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82",
         10,
         0,
         "ab",
         true,
         {},
         {}},
        {"and not three",
         bytes32,
         "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
         "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82",
         10,
         0,
         "abc",
         false,
         {},
         {}},
        // Line feeds become spaces within the pasted range only; the rest stays.
        {"line feed pasted", noNewLine, "xyz", 3, 0, "a\nb", true, QString("xyza b"), {}},
        {"line feed too long",
         Limits{4, false, 0, 0, false, true},
         "xyz",
         3,
         0,
         "a\nb",
         false,
         {},
         {}},
        {"line feed allowed without limit",
         Limits{0, false, 0, 0, false, true},
         "xyz",
         3,
         0,
         "a\nb",
         true,
         {},
         {}},
        {"above range shows bound", zeroToTen, "1", 1, 0, "5", false, QString("10.0"), 15.0},
        {"below range shows bound", signedTen, "-1", 2, 0, "5", false, QString("-10.0"), -15.0},
        {"minus refused unsigned", zeroToTen, "", 0, 0, "-", false, {}, {}},
        {"lone minus accepted", signedTen, "", 0, 0, "-", true, {}, {}},
        {"in range cut to tenths", zeroToTen, "7.2", 3, 0, "5", true, {}, 7.2},
        {"letters refused", zeroToTen, "1", 1, 0, "a", false, {}, {}},
        {"delete all", zeroToTen, "7", 0, 1, "", true, {}, {}},
        {"huge number",
         Limits{0, true, 0, 1e300},
         "",
         0,
         0,
         "99999999999999999999999",
         true,
         {},
         9.9999999999999996e22},
    };
    for (const auto& c : cases) {
        const TextFieldFilter::Edit edit{QString::fromUtf8(c.before), c.start, c.length,
                                         QString::fromUtf8(c.replacement)};
        const auto decision = TextFieldFilter::decide(c.limits, edit);
        EXPECT_EQ(decision.accept, c.accept) << c.name;
        EXPECT_EQ(decision.showText, c.shown) << c.name;
        // Stops the test on a mismatch, because the comparison below dereferences both optionals.
        ASSERT_EQ(decision.stepperValue.has_value(), c.stepper.has_value()) << c.name;
        if (c.stepper) {
            // The tolerance grows with the expected value, since neighbouring doubles near 1e23
            // lie millions apart.
            EXPECT_NEAR(*decision.stepperValue, *c.stepper, 1e-9 * std::abs(*c.stepper)) << c.name;
        }
    }
}

// The range is what remains between the common start "ab" and the common end "ef".
TEST_F(EntryFieldsTest, EditBetweenFindsTheChangedRange) {
    const auto edit = TextFieldFilter::editBetween("abcdef", "abXYef");
    EXPECT_EQ(edit.start, 2);
    EXPECT_EQ(edit.length, 2);
    EXPECT_EQ(edit.replacement, QString("XY"));
    // An "a" added to "aa" could sit at any of three places, so the test checks the rebuilt text
    // and the replacement, not the position.
    const auto insert = TextFieldFilter::editBetween("aa", "aaa");
    EXPECT_EQ(TextFieldFilter::candidateOf(insert), QString("aaa"));
    EXPECT_EQ(insert.replacement, QString("a"));
}

struct FieldOwner : ZTTextFieldDelegate {
    int checks = 0;
    int changes = 0;
    void checkTextFieldValue() override { ++checks; }
    void changeTextFieldValue() override { ++changes; }
};

TEST_F(EntryFieldsTest, NumericFieldWithStepperTypedAndPasted) {
    ZTTextField* field = platform::makeChild<ZTTextField>(&window_);
    QDoubleSpinBox* stepper = platform::makeChild<QDoubleSpinBox>(&window_);
    // The range is far wider than the field's 0 to 10, so the spin box can hold the 15 expected
    // below. With three decimals it could also hold 7.25, so the 7.2 comes from the field and not
    // from the spin box's rounding.
    stepper->setRange(-1000, 1000);
    stepper->setDecimals(3);
    FieldOwner owner;
    field->setEditable(true);
    field->checkVal = true;
    field->minVal = 0;
    field->maxVal = 10;
    field->maxChar = 4;
    field->stepper = stepper;
    field->delegate2 = &owner;
    int actions = 0;
    field->action = [&] { ++actions; };
    field->show();

    // The text passes through "7", "7.", "7.2" and "7.25". All four are in range and the last just
    // fills maxChar, so four actions follow.
    type(*field, "7.25");
    EXPECT_EQ(field->text(), QString("7.25"));
    EXPECT_DOUBLE_EQ(stepper->value(), 7.2);
    EXPECT_EQ(actions, 4);
    // Each accepted keystroke: once from the filter, once after the change.
    EXPECT_EQ(owner.changes, 8);
    // Return (which sends the field's action) and leaving the field check the
    // text again but change nothing.
    QTest::keyClick(field, Qt::Key_Return);
    field->clearFocus();
    EXPECT_EQ(owner.changes, 8);

    field->setStringValue("1");
    // Both counters restart after the text is set from code, so they count only the key that
    // follows. That key is refused, so the owner hears of it once instead of twice.
    owner.changes = 0;
    actions = 0;
    type(*field, "5");
    EXPECT_EQ(field->text(), QString("10.0"));
    EXPECT_DOUBLE_EQ(stepper->value(), 15.0);
    EXPECT_EQ(owner.changes, 1);
    EXPECT_EQ(actions, 0);  // the bound is the field's own text

    field->setStringValue("");
    paste(*field, "abc");
    EXPECT_EQ(field->text(), QString(""));
    QTest::mouseClick(field, Qt::LeftButton);
    // `checks` was never reset, so it also holds calls from earlier steps, and only a lower bound
    // can be tested.
    EXPECT_GE(owner.checks, 1);
}

TEST_F(EntryFieldsTest, ExportNameFieldFoldsLineFeedsWithinItsLimit) {
    ZTTextField* field = platform::makeChild<ZTTextField>(&window_);
    field->setEditable(true);
    field->maxChar = 6;
    field->enterImpossible = true;
    field->show();
    // Three typed characters and three pasted ones exactly fill the limit of 6, so even a single
    // line feed is then too much.
    type(*field, "xyz");
    paste(*field, "a\nb");
    EXPECT_EQ(field->text(), QString("xyza b"));
    paste(*field, "\n");
    EXPECT_EQ(field->text(), QString("xyza b"));  // over the limit: dropped
    // Lowering the limit does not shorten text already there. The five pasted characters exceed 4
    // even though they would replace the whole selection, so the old six stay.
    field->maxChar = 4;
    field->selectAll();
    paste(*field, "12345");
    EXPECT_EQ(field->text(), QString("xyza b"));
}

// The tooltip is filled when the pointer enters and emptied when it leaves, so a second enter
// event is sent once the text is set.
TEST_F(EntryFieldsTest, TextFieldTooltipShowsItsText) {
    ZTTextField label;
    label.toolTipDisplay = true;
    test::sendEnter(label);
    EXPECT_TRUE(label.toolTip().isEmpty());
    label.setStringValue("KALVERO Q3");
    test::sendEnter(label);
    EXPECT_EQ(label.toolTip(), QString("KALVERO Q3"));
    test::sendLeave(label);
    EXPECT_TRUE(label.toolTip().isEmpty());
}

TEST_F(EntryFieldsTest, FieldColoursAndFrameByTheme) {
    for (AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        // The theme is chosen before the widgets are built, so construction and painting both see
        // it.
        useTheme(theme);
        ZTTextField field;
        field.resize(120, 30);
        field.setEditable(true);
        const QImage entry = test::renderToPng(field, "textfield");
        const QColor ground = theme == AppTheme::Dark ? test::qcolor(AppParam::BackgroundColorDark)
                                                      : QColor(Qt::white);
        const QColor frame = theme == AppTheme::Dark ? QColor(Qt::white) : QColor(Qt::black);
        // In a field of 120 by 30, (60, 15) is the middle and (0, 15) lies on the left edge,
        // halfway down.
        EXPECT_TRUE(test::pixelIs(entry, 60, 15, ground));
        EXPECT_TRUE(test::pixelIs(entry, 0, 15, frame));
        EXPECT_EQ(field.palette().color(QPalette::Text),
                  test::qcolor(theme == AppTheme::Dark ? AppParam::FontColorWhite
                                                       : AppParam::FontColorDarkGray1));
        ZTTextField label;
        label.resize(120, 30);
        // A field not made editable paints no ground: its middle stays fully transparent.
        EXPECT_EQ(test::renderToPng(label, "textfield-label").pixelColor(60, 15).alpha(), 0);

        ZTEditMode code;
        code.resize(120, 30);
        const QImage edit = test::renderToPng(code, "editmode");
        EXPECT_TRUE(test::pixelIs(edit, 1, 15, frame));  // inset by one point
        EXPECT_TRUE(test::pixelIs(edit, 0, 15, ground));
    }
}

}  // namespace
}  // namespace kalvero
