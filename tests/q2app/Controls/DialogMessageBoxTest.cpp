#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtGeometry.h"
#include "q2app/Controls/DialogMessageBox.h"
#include "q2app/Controls/MainWindowStandIn.h"
#include "q2app/Controls/MessageBoxPresenter.h"
#include "q2app/Controls/Q2ControlsTestSupport.h"
#include "q2app/Controls/ZTButton.h"
#include "support/WindowOwners.h"

namespace kalvero::q2 {
namespace {

class Q2MessageBoxTest : public test::Q2ControlsTest {
  protected:
    void SetUp() override {
        Q2ControlsTest::SetUp();
        kalvero::AppParam::appLanguage = AppLanguage::English;
        AppParam::mainController = &main_;
        MessageBoxPresenter::install();
    }
    void TearDown() override {
        kalvero::AppUtil::setMessageBoxPresenter(nullptr);
        kalvero::AppParam::resetForTesting();
        Q2ControlsTest::TearDown();
    }

    // Runs AppUtil::messageBox; `whileUp` runs once the box is up.
    int showBox(const std::string& ok, const std::string& cancel,
                std::function<void(DialogMessageBox&)> whileUp) {
        // The 20 ms run out inside messageBox's own wait; started after that call, the timer would
        // come too late to press a button.
        QTimer::singleShot(20, [this, whileUp] {
            ASSERT_TRUE(main_.dialogBox);
            whileUp(*main_.dialogBox);
        });
        return kalvero::AppUtil::messageBox("ApplicationExitCheck", ok, cancel);
    }

    static void click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    }

    test::MainWindowStandIn main_;
};

TEST_F(Q2MessageBoxTest, ButtonsAnswerOneForOkAndZeroForCancel) {
    const struct {
        std::string cancelKey;
        bool pressOk;
        int answer;
    } cases[] = {{"No", true, 1}, {"No", false, 0}, {"", true, 1}};
    for (const auto& c : cases) {
        const int answer = showBox("Yes", c.cancelKey, [&](DialogMessageBox& box) {
            // Cancel is hidden exactly when it has no key.
            EXPECT_EQ(box.cancelButton->isHidden(), c.cancelKey.empty());
            click(c.pressOk ? box.okButton : box.cancelButton);
        });
        EXPECT_EQ(answer, c.answer) << c.cancelKey << c.pressOk;
    }
}

// The box belongs to the main window from the moment the window system
// makes its window.
TEST_F(Q2MessageBoxTest, TheBoxBelongsToTheMainWindow) {
    // Made before the box, so that it is there when the box's window is created.
    kalvero::test::WindowOwners owners;
    QWindow* parent = nullptr;
    bool made = false;
    showBox("OK", "", [&](DialogMessageBox& box) {
        // made tells a box without a parent from one whose creation was not seen.
        parent = owners.parentAtBirth(*box.window(), &made);
        click(box.okButton);
    });
    EXPECT_TRUE(made);
    EXPECT_EQ(parent, main_.window.windowHandle());
}

TEST_F(Q2MessageBoxTest, EmptyOkKeyShowsOkAndColoursAreFixed) {
    for (AppTheme theme : {AppTheme::Dark, AppTheme::Light}) {
        AppParam::appTheme = theme;
        // The theme is changed under both names, so a colour that followed either would fail in
        // one of the rounds.
        kalvero::AppParam::appTheme = theme;
        DialogMessageBox box("ApplicationExitCheck", "", "");
        EXPECT_EQ(box.okButton->text(), QString("OK"));
        EXPECT_TRUE(box.cancelButton->isHidden());
        EXPECT_EQ(box.baseView->backgroundColor, AppParam::MessageBackgroundColor);
        EXPECT_EQ(box.messageLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
        const QImage image = test::renderToPng(*box.window(), "q2-message-box");
        EXPECT_TRUE(test::pixelIs(image, box.okButton->x() + 2, box.okButton->y() + 2,
                                  test::qcolor(AppParam::OKButtonColor)));
        box.pushOK();
    }
}

TEST_F(Q2MessageBoxTest, TakesDownOnlyTheMaskItPutUp) {
    // No mask up: the box raises it and takes it down.
    showBox("OK", "Cancel", [&](DialogMessageBox& box) {
        EXPECT_TRUE(main_.hasMaskView());
        // True when this box raised the mask, false further down where it found one already up.
        EXPECT_TRUE(box.stateMask());
        box.pushCancel();
    });
    EXPECT_FALSE(main_.hasMaskView());

    // A mask already up stays up.
    main_.setDialogMask(true);
    showBox("OK", "Cancel", [&](DialogMessageBox& box) {
        EXPECT_FALSE(box.stateMask());
        box.pushOK();
    });
    EXPECT_TRUE(main_.hasMaskView());
}

TEST_F(Q2MessageBoxTest, ShownUnplacedWithoutAMainController) {
    AppParam::mainController = nullptr;
    bool shown = false;
    QTimer::singleShot(20, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->findChild<kalvero::BackgroundView*>() != nullptr) {
                shown = true;
                click(top->findChildren<ZTButton*>().front());  // OK, the first button
            }
        }
    });
    EXPECT_EQ(kalvero::AppUtil::messageBox("ApplicationExitCheck", "OK", ""), 1);
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace kalvero::q2
