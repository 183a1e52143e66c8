/*
 * Checks the helpers that click, type and look for cut texts in the window tests. A click gives a
 * false result when the control is covered, disabled or out of the window at that point, or when a
 * modal window blocks it. The fixture shows one window with a button, and the tests add widgets to
 * it or run a dialog in front of it.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/ModalSession.h"
#include "platform/ui/UiTestSupport.h"
#include "support/QtMainLoop.h"
#include "support/TextFit.h"
#include "support/WindowInput.h"

// The rig the window tests drive the programs with: it must refuse what a
// real pointer could not do, or those tests would pass on windows users
// cannot use.
namespace {

using kalvero::platform::ModalSession;
namespace input = kalvero::test::input;

class WindowInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(300, 200);
        button.setGeometry(20, 20, 100, 30);
        window.show();
        // A failed ASSERT in SetUp keeps the test body from running on a window that has no
        // handle.
        ASSERT_TRUE(kalvero::test::pumpUntil([&] { return window.windowHandle() != nullptr; },
                                             kalvero::test::kInputWait,
                                             kalvero::test::Rounds::WithInput));
    }

    // The application exists before the fixture's widgets are built.
    QApplication& app = kalvero::test::uiApplication();
    // Declared before the button, so that the button is destroyed first and the window does not
    // delete it as its child.
    QWidget window;
    QPushButton button{"Send", &window};
};

TEST_F(WindowInputTest, AClickReachesOnlyAControlThePointerCanReach) {
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    EXPECT_TRUE(input::click(button));
    EXPECT_EQ(clicks, 1);

    QWidget cover(&window);
    // Spans y 0 to 99 and so hides the whole button, at y 20 to 49.
    cover.setGeometry(0, 0, 300, 100);
    cover.show();
    const auto covered = input::click(button);
    EXPECT_FALSE(covered);
    EXPECT_NE(std::string(covered.message()).find("covered"), std::string::npos);
    cover.hide();

    button.setEnabled(false);
    EXPECT_FALSE(input::click(button));
    button.setEnabled(true);
    button.move(280, 20);  // mostly outside the window
    // Only 20 of the button's 100 pixels are inside the 300 wide window; the point lies at 280 +
    // 90 = 370.
    EXPECT_FALSE(input::click(button, QPoint(90, 10)));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, AModalWindowTakesTheKeysAndBlocksTheWindowBehind) {
    QWidget dialog;
    dialog.resize(200, 100);
    QPushButton cancel("Cancel", &dialog);
    cancel.move(0, 50);
    QLineEdit field(&dialog);
    field.setFocus();
    QObject::connect(&cancel, &QPushButton::clicked, [&] { ModalSession::stop(dialog, 0); });
    bool behindBlocked = false;
    // Set up before the run, which blocks until cancel is clicked from in here.
    input::WhenShown whenUp([&](QWidget& front) {
        EXPECT_EQ(&front, &dialog);
        behindBlocked = !input::click(button);
        input::type(front, "ab");
        EXPECT_EQ(field.text(), "ab");
        EXPECT_TRUE(input::click(cancel));
    });
    EXPECT_EQ(ModalSession::run(dialog), 0);
    EXPECT_TRUE(whenUp.done());
    EXPECT_TRUE(behindBlocked);
}

TEST_F(WindowInputTest, TextsCutAtTheBottomOrTheSideAreFound) {
    QLabel whole("Brightness", &window);
    whole.setGeometry(20, 60, 200, 40);
    QLabel shortLabel("Brightness", &window);
    // The ascent alone leaves no room for the tail of the g.
    shortLabel.setGeometry(20, 110, 200, shortLabel.fontMetrics().ascent());
    QLabel narrow("Shortcut4(L Ctrl + L Shift + A)", &window);
    narrow.setGeometry(20, 150, 60, 30);
    QLabel elided(QStringLiteral("Shortcut4(L…"), &window);
    elided.setGeometry(100, 150, 40, 30);
    for (QLabel* label : {&whole, &shortLabel, &narrow, &elided}) {
        label->show();
    }
    EXPECT_EQ(kalvero::test::cutText(whole), "");
    EXPECT_NE(kalvero::test::cutText(shortLabel).find("height"), std::string::npos);
    EXPECT_NE(kalvero::test::cutText(narrow).find("width"), std::string::npos);
    // An ellipsis says the text goes on; only its height still counts.
    EXPECT_EQ(kalvero::test::cutText(elided), "");
    EXPECT_EQ(kalvero::test::cutTexts(&window).size(), 2u);
}

}  // namespace
