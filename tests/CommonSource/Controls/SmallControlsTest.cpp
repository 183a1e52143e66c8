/*
 * Links, labels, separator boxes, ticks and the no-keyboard view are built one at a time, put into
 * a state through their fields or through sent mouse events, and then checked by their drawn
 * pixels and their public values. Theme and language are shared settings in AppParam, so they are
 * set before a control is built. The link tests run as a sequence: each step starts from the hover
 * or press state the step before it left behind, and reordering them changes what is expected.
 */
#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/ZTBox.h"
#include "CommonSource/Controls/ZTCheckView.h"
#include "CommonSource/Controls/ZTLabel.h"
#include "CommonSource/Controls/ZTLinkView.h"
#include "CommonSource/Controls/ZTLinkViewDelegate.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

using test::containsColour;
using test::pixelIs;
using test::qcolor;
using test::renderToPng;

class SmallControlsTest : public test::ControlsTest {};

// Counts reported clicks and nothing else, so a test can tell one report from none or from two.
struct LinkRecorder : ZTLinkViewDelegate {
    int clicks = 0;
    void mouseUpLinkView(QWidget*) override { ++clicks; }
};

// The link darkens from state to state, its red falling from 141 to 116 to 109, so an exact match
// tells the three apart.
const QColor kLink(141, 179, 226);
const QColor kLinkHover(116, 143, 176);
const QColor kLinkPressed(109, 131, 160);

TEST_F(SmallControlsTest, LinkColoursFollowHoverAndPress) {
    QWidget window;
    window.resize(400, 80);
    ZTLinkView* link = platform::makeChild<ZTLinkView>(&window, QRect(0, 0, 400, 80));
    link->stringValue = "█████";
    link->drawBottomLine = true;
    window.show();
    // Upper half only. The bottom line has the idle link colour too, and in a search of the whole
    // control it could pass for the text.
    const QRect text(0, 0, 400, 40);

    QImage idle = renderToPng(*link, "link-idle");
    EXPECT_TRUE(containsColour(idle, text, kLink));
    // The 2-point line 10 points above the bottom, in the link colour.
    EXPECT_TRUE(pixelIs(idle, 200, 69, kLink));

    test::sendEnter(*link);
    // State and drawing are checked apart: a failure here points to the hover logic, one on the
    // next line to the painting.
    EXPECT_EQ(link->textColor(), kLinkHover);
    EXPECT_TRUE(containsColour(renderToPng(*link, "link-hover"), text, kLinkHover));
    // The pointer is still inside from the enter event, so the pressed colour has to win over the
    // hover colour.
    test::press(*link, QPoint(20, 20));
    EXPECT_EQ(link->textColor(), kLinkPressed);
    EXPECT_TRUE(containsColour(renderToPng(*link, "link-pressed"), text, kLinkPressed));
    // The bottom line keeps its colour whatever the state.
    EXPECT_TRUE(pixelIs(renderToPng(*link, "link-pressed"), 200, 69, kLink));
}

TEST_F(SmallControlsTest, LinkReportsAClickOnlyWhenReleasedWithoutLeaving) {
    QWidget window;
    window.resize(400, 200);
    ZTLinkView* link = platform::makeChild<ZTLinkView>(&window, QRect(0, 0, 200, 50));
    LinkRecorder recorder;
    link->delegate = &recorder;
    window.show();

    test::sendEnter(*link);
    test::press(*link, QPoint(10, 10));
    test::release(*link, QPoint(10, 10));
    EXPECT_EQ(recorder.clicks, 1);
    // After a click the link shows its normal colour until the pointer re-enters.
    EXPECT_EQ(link->textColor(), kLink);

    // Second round: the press lands inside the link, but the pointer leaves before the button
    // comes up.
    test::press(*link, QPoint(10, 10));
    QTest::mouseMove(&window, QPoint(300, 150));
    // The move goes to the link itself with the left button held, as in a drag. (300, 150) lies
    // outside its 200 by 50 area, so the release there must not count as a click.
    test::sendMouse(*link, QEvent::MouseMove, link->mapToGlobal(QPointF(300, 150)), Qt::LeftButton);
    test::release(*link, QPoint(300, 150));
    EXPECT_EQ(recorder.clicks, 1);

    link->delegate = nullptr;  // without a delegate a click only redraws
    // A full press and release inside the link, which would have counted with the delegate in
    // place.
    test::press(*link, QPoint(10, 10));
    test::release(*link, QPoint(10, 10));
    EXPECT_EQ(recorder.clicks, 1);
}

TEST_F(SmallControlsTest, LabelColoursByThemeAndEnabledState) {
    // FontColorDarkGray1 stands for enabled text in the light theme and for disabled text in the
    // dark one, so theme and state have to be tested together.
    const struct {
        AppTheme theme;
        bool enabled;
        platform::Color colour;
    } cases[] = {{AppTheme::Dark, true, AppParam::FontColorWhite},
                 {AppTheme::Light, true, AppParam::FontColorDarkGray1},
                 {AppTheme::Dark, false, AppParam::FontColorDarkGray1},
                 {AppTheme::Light, false, AppParam::FontColorLightGray1}};
    for (const auto& c : cases) {
        useTheme(c.theme);
        ZTLabel label;
        label.resize(200, 60);
        // One call changes both the enabled state and the text colour; the two checks below cover
        // one each.
        label.setEnableWithStringColor(c.enabled);
        EXPECT_EQ(label.isEnabled(), c.enabled);
        EXPECT_TRUE(test::titleDrawnIn(label, qcolor(c.colour), "label"));
    }
}

TEST_F(SmallControlsTest, BoxDrawsOneThemedLineAlongTheRedrawnBottom) {
    for (AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        useTheme(theme);
        ZTBox box;
        box.resize(100, 20);
        const QColor line = theme == AppTheme::Dark ? qcolor(AppParam::SeparatorColorDark)
                                                    : qcolor(AppParam::SeparatorColorLight);
        const QImage whole = renderToPng(box, "box");
        // The box is 20 high, so the line is in row 19, the last one. Row 10 stays clear, which
        // shows that nothing else is filled.
        EXPECT_TRUE(pixelIs(whole, 50, 19, line));
        EXPECT_EQ(whole.pixelColor(50, 10).alpha(), 0);
        // Redrawn in part, the line runs along the lower edge of that part.
        QImage part(100, 20, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is cleared before the partial render draws on
        // it.
        part.fill(Qt::transparent);
        // Only rows 0 to 9 are redrawn, so the line moves to row 9. A control that used its full
        // height would put it in row 19, outside the region.
        box.render(&part, QPoint(0, 0), QRegion(0, 0, 100, 10));
        EXPECT_TRUE(pixelIs(part, 50, 9, line));
    }
}

TEST_F(SmallControlsTest, CheckViewDrawsItsTickOnlyWhenSet) {
    for (AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        useTheme(theme);
        ZTCheckView check(nullptr, QRect(0, 0, 20, 20));
        // The pixel where the strokes will meet is empty while the value is unset.
        EXPECT_EQ(renderToPng(check, "check-off").pixelColor(6, 13).alpha(), 0);
        check.checkValue = true;
        const QImage on = renderToPng(check, "check-on");
        const QColor ink = theme == AppTheme::Dark ? qcolor(AppParam::ButtonEnableTitleColorDark)
                                                   : qcolor(AppParam::ButtonEnableTitleColorLight);
        // The joint of the two strokes is at (6, 7) from the bottom: row 13 from the top.
        EXPECT_TRUE(containsColour(on, QRect(5, 11, 3, 3), ink, 20));
        // The short arm is on the left: nothing at the top left, ink at the top right.
        EXPECT_EQ(on.pixelColor(3, 3).alpha(), 0);
        // The long arm is searched with a wider tolerance than the joint, since a slanted stroke
        // has more blended pixels.
        EXPECT_TRUE(containsColour(on, QRect(10, 4, 3, 3), ink, 40));
        EXPECT_EQ(check.checkColor, theme == AppTheme::Dark
                                        ? AppParam::ButtonEnableTitleColorDark
                                        : AppParam::ButtonEnableTitleColorLight);
    }
}

TEST_F(SmallControlsTest, NoKeyboardViewShowsItsTextsAndOpensTheFaq) {
    // Set before the view is built, because its texts are read straight after construction.
    AppParam::appLanguage = AppLanguage::English;
    useTheme(AppTheme::Dark);
    KeyboardErrorView view(nullptr, QRect(0, 0, 600, 300));
    EXPECT_EQ(view.backgroundColor, SystemColor::clear);
    EXPECT_EQ(view.deviceNotFountLabel->text(), QString("Please connect a supported keyboard."));
    EXPECT_EQ(view.DeviceListFAQ->stringValue, QString("Keyboard not found? See the FAQ"));
    EXPECT_TRUE(view.DeviceListFAQ->textCenter);
    EXPECT_EQ(view.DeviceListFAQ->font.pixelSize(), 24);
    // The view is the delegate of its own link, so a click on the FAQ text comes back to it. Only
    // this connection is checked; no click is sent.
    EXPECT_EQ(view.DeviceListFAQ->delegate, &view);
    EXPECT_EQ(static_cast<ZTLabel*>(view.deviceNotFountLabel)->textColor(),
              qcolor(AppParam::FontColorWhite));
}

}  // namespace
}  // namespace kalvero
