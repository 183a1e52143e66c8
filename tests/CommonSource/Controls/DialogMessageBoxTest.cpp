#include <QTimer>
#include <functional>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/ControlsTestSupport.h"
#include "CommonSource/Controls/DialogMessageBox.h"
#include "CommonSource/Controls/MessageBoxPresenter.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ModalSession.h"
#include "platform/ui/TransientParent.h"
#include "support/WindowOwners.h"

namespace kalvero {
namespace {

using platform::Placement;

class DialogMessageBoxTest : public test::ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        AppParam::appLanguage = AppLanguage::English;
        AppParam::applicationType = ApplicationType::Q3;
        AppParam::mainController = &main_;
        MessageBoxPresenter::install();
    }
    void TearDown() override {
        AppUtil::setMessageBoxPresenter(nullptr);
        ControlsTest::TearDown();
    }

    // Runs AppUtil::messageBox; `whileUp` runs with the box up, once it is
    // active (placed and listening), however long a busy machine takes.
    int showBox(const std::string& message, const std::string& ok, const std::string& cancel,
                std::function<void(DialogMessageBox&)> whileUp) {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto box = main_.dialogMessageBox();
            if (box && box->window() != nullptr && box->window()->isActiveWindow()) {
                watch.stop();
                whileUp(*box);
            }
        });
        watch.start(10);
        return AppUtil::messageBox(message, ok, cancel);
    }

    static void click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    }

    test::UiMainController main_;
};

TEST_F(DialogMessageBoxTest, ShowsItsTextsAndHidesCancelWithoutAKey) {
    DialogMessageBox withCancel("MainYouWantToSaveChanges", "", "Cancel");
    EXPECT_EQ(withCancel.okButton->text(), QString("OK"));
    EXPECT_EQ(withCancel.cancelButton->text(), QString("Cancel"));
    EXPECT_FALSE(withCancel.cancelButton->isHidden());
    EXPECT_EQ(withCancel.messageLabel->text(),
              QString("Save the current settings to the keyboard?"));

    DialogMessageBox okOnly("NoTranslationForThis", "Yes", "");
    EXPECT_EQ(okOnly.okButton->text(), QString("Yes"));
    EXPECT_TRUE(okOnly.cancelButton->isHidden());
    EXPECT_EQ(okOnly.messageLabel->text(), QString("NoTranslationForThis"));

    AppParam::appLanguage = AppLanguage::Japanese;
    DialogMessageBox japanese("MainYouWantToSaveChanges", "OK", "MsgCancel");
    EXPECT_EQ(japanese.cancelButton->text(), QString::fromUtf8("キャンセル"));
}

TEST_F(DialogMessageBoxTest, ColoursFollowTheThemeAtConstruction) {
    const struct {
        AppTheme theme;
        platform::Color ground, highlight;
        QColor text;
    } cases[] = {{AppTheme::Dark, AppParam::MessageBackgroundColorDark,
                  AppParam::OKButtonHighlightColorDark, Qt::white},
                 {AppTheme::Light, AppParam::MessageBackgroundColorLight,
                  AppParam::OKButtonHighlightColorLight, Qt::black}};
    for (const auto& c : cases) {
        useTheme(c.theme);
        DialogMessageBox box("MsgLostRerirezionToDevice", "OK", "Cancel");
        EXPECT_EQ(box.baseView->backgroundColor, c.ground);
        EXPECT_EQ(box.okButton->highlightColor, c.highlight);
        EXPECT_EQ(box.messageLabel->palette().color(QPalette::WindowText), c.text);
        const QImage image = test::renderToPng(*box.window(), "messagebox");
        EXPECT_TRUE(test::pixelIs(image, 5, 5, test::qcolor(c.ground)));
        const QPoint okCentre = box.okButton->geometry().topLeft() + QPoint(3, 3);
        const platform::Color button =
            c.theme == AppTheme::Dark ? AppParam::ButtonColorDark : AppParam::ButtonColorLight;
        EXPECT_TRUE(test::pixelIs(image, okCentre.x(), okCentre.y(), test::qcolor(button)));
    }
}

TEST_F(DialogMessageBoxTest, OkGivesOneAndCancelZero) {
    EXPECT_EQ(showBox("ApplicationExitCheck", "OK", "Cancel",
                      [](DialogMessageBox& box) { click(box.okButton); }),
              1);
    EXPECT_EQ(showBox("ApplicationExitCheck", "OK", "Cancel",
                      [](DialogMessageBox& box) { click(box.cancelButton); }),
              0);
    // The box stays with the controller after its run, its window gone.
    ASSERT_TRUE(main_.dialogMessageBox());
    EXPECT_EQ(main_.dialogMessageBox()->window(), nullptr);
    EXPECT_FALSE(main_.hasMaskView());  // the box never lays the mask itself
}

TEST_F(DialogMessageBoxTest, ReturnAndEscapeAnswerTheBox) {
    const auto key = [](Qt::Key pressed) {
        return [pressed](DialogMessageBox& box) { QTest::keyClick(box.okButton, pressed); };
    };
    EXPECT_EQ(showBox("ApplicationExitCheck", "OK", "Cancel", key(Qt::Key_Return)), 1);
    EXPECT_EQ(showBox("ApplicationExitCheck", "OK", "Cancel", key(Qt::Key_Enter)), 1);
    EXPECT_EQ(showBox("ApplicationExitCheck", "OK", "Cancel", key(Qt::Key_Escape)), 0);
    // Without a Cancel button Escape does nothing; the box waits for OK.
    EXPECT_EQ(showBox("CanNotWriteToThisFolder", "OK", "",
                      [](DialogMessageBox& box) {
                          QTest::keyClick(box.okButton, Qt::Key_Escape);
                          EXPECT_NE(box.window(), nullptr);
                          QTest::keyClick(box.window(), Qt::Key_Return);
                      }),
              1);
}

TEST_F(DialogMessageBoxTest, PlacedCentredEightyPointsBelowTheMainWindowsTop) {
    QRectF boxFrame;
    bool listening = false;
    showBox("OK", "OK", "", [&](DialogMessageBox& box) {
        boxFrame = Placement::frame(*box.window());
        listening = box.isListeningForUnplug();
        EXPECT_FALSE(box.initPosition);
        // A later activation does not move the box again.
        box.window()->move(box.window()->pos() + QPoint(7, 9));
        const QRectF moved = Placement::frame(*box.window());
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(box.window(), &activate);
        EXPECT_EQ(Placement::frame(*box.window()), moved);
        click(box.okButton);
    });
    const QRectF main = Placement::frame(main_.window);
    EXPECT_DOUBLE_EQ(boxFrame.center().x(), main.center().x());
    EXPECT_DOUBLE_EQ(boxFrame.y() + boxFrame.height(), main.y() + main.height() - 80);
    EXPECT_TRUE(listening);
}

// A window manager that prevents focus stealing may never activate the
// dialog: it still opens where its opener placed it, and still closes on
// an unplug.
TEST_F(DialogMessageBoxTest, PlacedAndListeningWhenShownWithoutActivation) {
    ThemedDialog dialog(QSize(300, 200));
    dialog.window()->setAttribute(Qt::WA_ShowWithoutActivating);
    dialog.initPosition = QPointF(140, 90);
    dialog.window()->show();
    EXPECT_FALSE(dialog.window()->isActiveWindow());
    EXPECT_EQ(Placement::frame(*dialog.window()).topLeft(), QPointF(140, 90));
    EXPECT_TRUE(dialog.isListeningForUnplug());
    dialog.closeWindow();
}

TEST_F(DialogMessageBoxTest, UnplugClosesTheBoxWithZero) {
    bool hidden = false;
    const int result = showBox("OK", "OK", "Cancel", [&](DialogMessageBox& box) {
        platform::NotificationCenter::defaultCenter().post("pluginOffClose");
        hidden = box.window()->isHidden();
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(hidden);
    // Closed: no longer listening.
    EXPECT_FALSE(main_.dialogMessageBox()->isListeningForUnplug());
}

// Without a main window the box stays where it was made and ignores unplugging.
TEST_F(DialogMessageBoxTest, BoxWithoutMainWindowStaysAndIgnoresUnplug) {
    main_.window.hide();
    struct NoFrame : test::UiMainController {
        QWidget* baseWindow() const override { return nullptr; }
        std::optional<platform::Rect> baseWindowFrame() const override { return std::nullopt; }
    } headless;
    AppParam::mainController = &headless;
    bool stillRunning = false;
    QTimer::singleShot(20, [&] {
        auto box = headless.dialogMessageBox();
        platform::NotificationCenter::defaultCenter().post("pluginOffClose");
        stillRunning = platform::ModalSession::isRunning(*box->window());
        EXPECT_FALSE(box->isListeningForUnplug());
        click(box->okButton);
    });
    EXPECT_EQ(AppUtil::messageBox("OK", "OK", ""), 1);
    EXPECT_TRUE(stillRunning);
}

// A late end of a dialog's run must not end the message box opened over it.
TEST_F(DialogMessageBoxTest, LateEndOfADialogLeavesTheBoxOverItRunning) {
    ThemedDialog dialog(QSize(300, 200));
    int boxResult = -1;
    bool boxUpAfterDialogEnded = false;
    QTimer::singleShot(10, [&] {
        QTimer::singleShot(20, [&] {
            dialog.endModal(1);  // e.g. a delayed end the dialog scheduled earlier
            auto box = main_.dialogMessageBox();
            boxUpAfterDialogEnded = platform::ModalSession::isRunning(*box->window());
            click(box->okButton);
        });
        boxResult = AppUtil::messageBox("OK", "OK", "Cancel");
    });
    EXPECT_EQ(dialog.runFromMainWindow(true), 1);
    EXPECT_TRUE(boxUpAfterDialogEnded);
    EXPECT_EQ(boxResult, 1);
    EXPECT_FALSE(main_.hasMaskView());  // the opener took its mask off
    EXPECT_EQ(dialog.window(), nullptr);
}

// A dialog belongs to the main window and a box opened from it to the
// dialog, from the moment the window system makes their windows.
TEST_F(DialogMessageBoxTest, DialogsAndBoxesBelongToTheWindowTheyOpenOver) {
    test::WindowOwners owners;
    ThemedDialog dialog(QSize(300, 200));
    QWindow* dialogHandle = nullptr;
    QWindow* dialogParent = nullptr;
    QWindow* boxParent = nullptr;
    bool dialogMade = false;
    bool boxMade = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (dialog.window() == nullptr || !dialog.window()->isActiveWindow()) {
            return;
        }
        watch.stop();
        dialogHandle = dialog.window()->windowHandle();
        dialogParent = owners.parentAtBirth(*dialog.window(), &dialogMade);
        showBox("OK", "OK", "", [&](DialogMessageBox& box) {
            boxParent = owners.parentAtBirth(*box.window(), &boxMade);
            click(box.okButton);
        });
        dialog.endModal(1);
    });
    watch.start(10);
    EXPECT_EQ(dialog.runFromMainWindow(false), 1);
    ASSERT_NE(dialogHandle, nullptr);
    ASSERT_TRUE(dialogMade);
    ASSERT_TRUE(boxMade);
    EXPECT_EQ(dialogParent, main_.window.windowHandle());
    EXPECT_EQ(boxParent, dialogHandle);
    const std::vector<std::string> orphans = owners.orphans();
    EXPECT_TRUE(orphans.empty()) << orphans.front();

    // A box with no dialog up belongs to the main window.
    test::WindowOwners again;
    showBox("OK", "OK", "", [&](DialogMessageBox& box) {
        boxParent = again.parentAtBirth(*box.window(), &boxMade);
        click(box.okButton);
    });
    EXPECT_EQ(boxParent, main_.window.windowHandle());
}

// A dialog given its parent for a run that ended before it showed (the
// program quitting on a signal) has no platform window, so the window system
// sends its window no close event: closing it still ends what the dialog
// started, once.
TEST_F(DialogMessageBoxTest, ADialogClosedBeforeItShowedStillEndsItsSession) {
    struct Counting : ThemedDialog {
        using ThemedDialog::ThemedDialog;
        int closings = 0;
        void windowWillClose() override {
            ++closings;
            ThemedDialog::windowWillClose();
        }
    };
    for (const bool given : {false, true}) {
        Counting dialog(QSize(300, 200));
        if (given) {
            platform::TransientParent::set(*dialog.window(), &main_.window);
        }
        dialog.closeWindow();
        EXPECT_EQ(dialog.closings, 1) << given;
    }
}

// Closed from outside while it runs, as a window manager's close key or a
// task bar closes it, a dialog's run ends as a cancel and takes its mask off.
TEST_F(DialogMessageBoxTest, ADialogClosedFromOutsideWhileItRunsEndsItsRunAsACancel) {
    ThemedDialog dialog(QSize(300, 200));
    QTimer close;
    close.setSingleShot(true);
    // The turn after the close: the run is still going there only when the
    // close did not end it, and is ended with a code of its own.
    QTimer after;
    after.setSingleShot(true);
    bool ranOn = false;
    QObject::connect(&close, &QTimer::timeout, [&] {
        dialog.window()->close();
        after.start(0);
    });
    QObject::connect(&after, &QTimer::timeout, [&] {
        ranOn = true;
        dialog.endModal(7);
    });
    close.start(0);
    EXPECT_EQ(dialog.runFromMainWindow(true), 0);
    EXPECT_FALSE(ranOn) << "the run went on after its window was closed";
    EXPECT_FALSE(main_.hasMaskView());
}

TEST_F(DialogMessageBoxTest, DialogMaskIsUpWhileAMainWindowDialogRuns) {
    ThemedDialog dialog(QSize(300, 200));
    bool maskUp = false;
    QTimer::singleShot(10, [&] {
        maskUp = main_.hasMaskView();
        dialog.endModal(0);
    });
    EXPECT_EQ(dialog.runFromMainWindow(true), 0);
    EXPECT_TRUE(maskUp);
    EXPECT_FALSE(main_.hasMaskView());
}

// The hub's box dims the main window itself unless a mask is already up, and
// never closes on unplugging.
TEST_F(DialogMessageBoxTest, HubBoxLaysAndRemovesItsOwnMask) {
    AppParam::applicationType = ApplicationType::RERIREZ;
    bool maskDuringRun = false;
    bool listening = true;
    bool placed = false;
    EXPECT_EQ(showBox("OK", "OK", "Cancel",
                      [&](DialogMessageBox& box) {
                          maskDuringRun = main_.hasMaskView();
                          listening = box.isListeningForUnplug();
                          const QRectF frame = Placement::frame(*box.window());
                          const QRectF main = Placement::frame(main_.window);
                          placed = !box.initPosition &&
                                   frame.y() + frame.height() == main.y() + main.height() - 80;
                          click(box.cancelButton);
                      }),
              0);
    EXPECT_TRUE(maskDuringRun);
    EXPECT_FALSE(listening);
    EXPECT_TRUE(placed);
    EXPECT_FALSE(main_.hasMaskView());

    main_.setDialogMask(true);
    MaskView* existing = main_.mask.get();
    EXPECT_EQ(showBox("OK", "OK", "", [](DialogMessageBox& box) { click(box.okButton); }), 1);
    EXPECT_EQ(main_.mask.get(), existing);  // the caller's mask stays
}

}  // namespace
}  // namespace kalvero
