// kalvero-q3 on a private X server with a window manager (openbox) and no
// compositing manager, as the user runs it on a bare desktop. There the
// window is cut to its outline, so what falls outside the cut is neither
// drawn nor clicked: the cut must be the whole window in every state the
// user and the manager put it in, and the window's own buttons must take
// clicks where they are drawn at every size. Its minimise and full-screen
// buttons follow the window's state whoever changes it. The user resizes the
// window by its edges and corners and moves it by its body, with the mouse.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <filesystem>
#include <memory>
#include <string>

#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"
#include "q3app/MainWindowMetrics.h"
#include "support/HeaderOnScreen.h"
#include "support/MainWindowByMouse.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/WindowManager.h"
#include "support/XClient.h"

namespace kalvero {
namespace {

namespace fs = std::filesystem;
using M = q3::MainWindowMetrics;

class WindowShapeProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(*platform::Folders::sharedFolder());
        server_ = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
        ASSERT_TRUE(server_->running());
        launch();
    }
    void launch() {
        program_ = test::launchProgram(test::env("KALVERO_Q3_BIN"), server_->socketPath(),
                                       test::env("KALVERO_RESOURCES"),
                                       [this](QProcessEnvironment& e) { display_.addTo(e); });
        window_ = display_.waitForWindows(program_->processId(), 1);
        ASSERT_FALSE(window_.empty());
    }
    void TearDown() override {
        if (program_->state() != QProcess::NotRunning) {
            test::endBySignal(*program_, SIGTERM);
        }
    }

    ::testing::AssertionResult wholeAt(const char* state, QSize size) {
        return x_.waitForWholeShape(window_, size) << " (" << state << ")";
    }

    bool fullScreenBecomes(bool on) {
        return x_.waitForState(window_, "_NET_WM_STATE_FULLSCREEN", on);
    }

    // Where the header draws its buttons at a window width: the close button
    // rightmost, then full screen, minimise and more.
    static QRect closeButtonFrame(int width) {
        return {width - 16 - M::kHeaderButton, (M::kHeaderHeight - M::kHeaderButton) / 2,
                M::kHeaderButton, M::kHeaderButton};
    }
    static constexpr test::HeaderOnScreen::Places kHeader{&closeButtonFrame,
                                                           M::kHeaderButton + M::kHeaderButtonGap};
    static QPoint closeButton(int width) { return kHeader.button(width, 0); }
    static QPoint fullScreenButton(int width) { return kHeader.button(width, 1); }
    // A place in the header with nothing on it, at every width.
    static constexpr QPoint kBareHeader{880, M::kHeaderHeight / 2};

    test::ProgramDisplay display_;
    test::XClient x_{display_};
    test::WindowManager manager_{display_, x_};
    std::unique_ptr<devsim::ServerProcess> server_;
    std::unique_ptr<QProcess> program_;
    std::string window_;
};

TEST_F(WindowShapeProgram, TheCutIsTheWholeWindowInEveryStateAndTheMaximisedCloseButtonEndsIt) {
    const QSize screen = x_.screen();
    ASSERT_FALSE(screen.isEmpty());
    ASSERT_TRUE(wholeAt("normal", M::kDefaultSize));

    manager_.maximise(window_);
    ASSERT_TRUE(wholeAt("maximised", screen));

    display_.click(window_, fullScreenButton(screen.width()).x(),
                   fullScreenButton(screen.width()).y());
    ASSERT_TRUE(fullScreenBecomes(true));
    ASSERT_TRUE(wholeAt("full screen", screen));

    // A double click on the header leaves full screen.
    display_.doubleClick(window_, kBareHeader.x(), kBareHeader.y());
    ASSERT_TRUE(fullScreenBecomes(false));
    ASSERT_TRUE(wholeAt("restored", M::kDefaultSize));

    // Resized by the manager, as a drag on its border does.
    const QSize dragged = M::kDefaultSize + QSize(137, 61);
    display_.runTool(
        "xdotool", {"windowsize", QString::fromStdString(window_), QString::number(dragged.width()),
                    QString::number(dragged.height())});
    ASSERT_TRUE(wholeAt("resized", dragged));

    manager_.maximise(window_);
    ASSERT_TRUE(wholeAt("maximised again", screen));
    display_.click(window_, closeButton(screen.width()).x(), closeButton(screen.width()).y());
    ASSERT_TRUE(program_->waitForFinished(120000)) << "the close button did not end it";
    EXPECT_EQ(program_->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_->exitCode(), 0) << program_->readAll().toStdString();
}

TEST_F(WindowShapeProgram, TheEdgesResizeTheWindowItsBodyMovesItAndTheNextStartKeepsItsSize) {
    test::MainWindowByMouse mouse(display_, x_, manager_,
                                  {.opened = M::kDefaultSize,
                                   // Between the side menu and the panel strip.
                                   .body = {130, 490},
                                   .header = kHeader,
                                   .hasMore = true});
    ASSERT_NO_FATAL_FAILURE(mouse.resize(window_));
    ASSERT_NO_FATAL_FAILURE(mouse.clickHeaderButtons(window_, *program_));
    launch();
    ASSERT_NO_FATAL_FAILURE(mouse.expectKept(window_));
}

// The more button's menu opens in a window of its own with rounded corners,
// cut to them; a one-pixel edge in the theme's separator colour (white in
// the dark theme) sets it off from the window below.
TEST_F(WindowShapeProgram, TheMoreMenuIsCutToItsOutlineAndEdged) {
    ASSERT_TRUE(wholeAt("normal", M::kDefaultSize));
    const QPoint more = kHeader.button(M::kDefaultSize.width(), 3);
    display_.click(window_, more.x(), more.y());
    const std::string menu = display_.waitForNewWindow(program_->processId(), {window_});
    ASSERT_FALSE(menu.empty());

    QRect frame;
    QRect shape;
    QColor edge;
    EXPECT_TRUE(x_.waitForPixels([&] {
        frame = x_.frame(menu);
        shape = x_.shape(menu);
        const QImage shot = x_.picture();
        edge = frame.isEmpty() || shot.isNull() ? QColor()
                                                : shot.pixelColor(frame.left(), frame.center().y());
        return !frame.isEmpty() && shape == QRect(QPoint(0, 0), frame.size()) &&
               edge == QColor(Qt::white);
    })) << "the menu is "
        << frame.width() << "x" << frame.height() << ", its shape " << shape.width() << "x"
        << shape.height() << ", its left edge " << edge.name().toStdString();
}

// The header's minimise and full-screen buttons follow the window when the
// window manager puts it in full screen and back, or maximises it and back,
// as they do after the full-screen button's own clicks.
TEST_F(WindowShapeProgram, TheHeaderButtonsFollowTheWindowManager) {
    test::HeaderOnScreen header(display_, x_, manager_, window_, kHeader);
    header.checkTheButtonsFollowTheWindowManager(M::kDefaultSize);
}

// Each request to the window manager is answered the first time it is sent,
// the first request of the test included: none is sent again.
TEST_F(WindowShapeProgram, TheWindowManagerAnswersEveryStateRequestTheFirstTime) {
    ASSERT_TRUE(wholeAt("normal", M::kDefaultSize));
    for (int round = 0; round < 8 && !HasFailure(); ++round) {
        manager_.enterFullScreen(window_);
        manager_.leaveFullScreen(window_);
    }
}

}  // namespace
}  // namespace kalvero
