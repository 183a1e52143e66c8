// The hub's windows on a private X server, as the server draws them.
// Without a compositing manager the clear pixels of a window (its rounded
// corners, a drop shadow's fringe) would come out black, so none may show
// around a dialog; the windows are cut to their outline, which is the whole
// main window at every size; and each dialog and message box has a
// one-pixel edge in the theme's separator colour, so a box over a dialog of
// the same colour stands apart from it. While a manager runs the dialogs'
// shadows show and no edge. The manager starts and stops while the hub
// runs, and the windows follow it. Under a window manager the user resizes
// the main window by its edges and corners and moves it by its body, with
// the mouse.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/CommonProfileFile.h"
#include "devsim/ServerProcess.h"
#include "hub/HubOnScreen.h"
#include "platform/core/Folders.h"
#include "support/MainWindowByMouse.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/QtMainLoop.h"
#include "support/ScreenPicture.h"
#include "support/WindowManager.h"

namespace kalvero {
namespace {

using test::HubOnScreen;

// Beyond a window's frame, the widest a drop shadow reaches.
constexpr int kShadowReach = 12;
// The main window as it first opens.
constexpr QSize kHubWindow{1000, 680};

// A compositing manager on the display while it lives.
class Compositor {
  public:
    explicit Compositor(const test::ProgramDisplay& display) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        display.addTo(environment);
        process_.setProcessEnvironment(environment);
        test::startOutside(process_, "xcompmgr", {});
    }
    ~Compositor() {
        process_.terminate();
        process_.waitForFinished(30000);
    }
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

  private:
    QProcess process_;
};

class HubShadow : public test::QtMainLoop {
  protected:
    // The light theme, where nothing of the dialog or the window behind it
    // is black; no window placement kept from another test.
    void SetUp() override {
        std::filesystem::remove_all(*platform::Folders::sharedFolder());
        chooseTheme(AppTheme::Light);
    }

    static void chooseTheme(AppTheme theme) {
        std::filesystem::create_directories(*platform::Folders::sharedFolder());
        CommonProfileFile common;
        common.language = AppLanguage::English;
        common.theme = theme;
        ASSERT_EQ(AppUtil::saveProfile(*platform::Folders::sharedFolder() + "/Common.ini", common,
                                       "profile.xml"),
                  AppError::NoError);
    }

    // The hub on the simulator's keyboard, its window shown; the window.
    std::string startHub() {
        if (!server_) {
            server_ = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
        }
        EXPECT_TRUE(server_->running());
        hub_ = test::launchProgram(test::env("KALVERO_HUB_PROGRAM"), server_->socketPath(),
                                   test::env("KALVERO_RESOURCES"),
                                   [this](QProcessEnvironment& e) { display_.addTo(e); });
        return display_.waitForWindows(hub_->processId(), 1);
    }

    void TearDown() override {
        if (hub_ && hub_->state() != QProcess::NotRunning) {
            test::endBySignal(*hub_, SIGTERM);
        }
    }

    // Waits until the screen, drawn with the dialog at `frame`, is as
    // `expected` says; the screen last seen is in `shot`.
    bool settlesAs(const QRect& frame, const std::function<bool(const QImage&)>& expected) {
        return test::waitForReal(
            [&] {
                shot = test::screenPicture(display_);
                // Drawn once its middle is as light or dark as the ground.
                return !shot.isNull() &&
                       (qGray(shot.pixel(frame.center())) > 128) == (qGray(ground_.rgb()) > 128) &&
                       expected(shot);
            },
            60);
    }

    // Near-black pixels around `frame` (up to a shadow's reach outside it)
    // and at its four corners, where a clear pixel drawn black would show.
    static int blackAround(const QImage& shot, const QRect& frame) {
        const auto black = [&shot](int x, int y) {
            const QColor colour = shot.pixelColor(x, y);
            return colour.red() < 24 && colour.green() < 24 && colour.blue() < 24;
        };
        int count = 0;
        const QRect around =
            frame.adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach) & shot.rect();
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                if (!frame.contains(x, y) && black(x, y)) {
                    ++count;
                }
            }
        }
        for (const QPoint corner :
             {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()}) {
            count += black(corner.x(), corner.y()) ? 1 : 0;
        }
        return count;
    }

    // How much darker the screen is just below the frame's bottom edge than
    // beyond a shadow's reach, in the middle of the frame.
    static int shadeBelow(const QImage& shot, const QRect& frame) {
        const int x = frame.center().x();
        const int near = qGray(shot.pixel(x, frame.bottom() + 3));
        const int far = qGray(shot.pixel(x, frame.bottom() + kShadowReach + 4));
        return far - near;
    }

    test::ProgramDisplay display_;
    std::unique_ptr<devsim::ServerProcess> server_;
    std::unique_ptr<QProcess> hub_;
    // The dialogs' ground in the theme chosen.
    QColor ground_{Qt::white};
    QImage shot;
};

TEST_F(HubShadow, TheSettingsDialogShowsNoBlackWithoutACompositorAndItsShadowWithOne) {
    const std::string window = startHub();
    ASSERT_FALSE(window.empty());
    const std::string dialog = display_.clickUntilNewWindow(hub_->processId(), window,
                                                            HubOnScreen::kSettingsEntry, {window});
    ASSERT_FALSE(dialog.empty());
    const QRect frame = display_.frameOf(dialog);
    ASSERT_FALSE(frame.isEmpty());

    const auto noBlack = [&](const QImage& s) { return blackAround(s, frame) == 0; };
    EXPECT_TRUE(settlesAs(frame, noBlack))
        << blackAround(shot, frame) << " black pixels around " << frame.x() << "," << frame.y();

    auto compositor = std::make_unique<Compositor>(display_);
    EXPECT_TRUE(
        settlesAs(frame, [&](const QImage& s) { return shadeBelow(s, frame) >= 6 && noBlack(s); }))
        << "shade below the dialog " << shadeBelow(shot, frame) << ", black pixels "
        << blackAround(shot, frame);

    compositor.reset();
    EXPECT_TRUE(
        settlesAs(frame, [&](const QImage& s) { return noBlack(s) && shadeBelow(s, frame) < 6; }))
        << blackAround(shot, frame) << " black pixels around the dialog once the compositor ended";
}

// Maximised by the window manager, the main window is cut to its new size,
// not left at the size it opened at.
TEST_F(HubShadow, MaximisedWithoutACompositorTheWindowIsCutToItsWholeSize) {
    const test::WindowManager manager(display_);
    const std::string window = startHub();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(display_.waitForWholeShape(window, kHubWindow));
    manager.maximise(window);
    EXPECT_TRUE(display_.waitForWholeShape(window, test::screenPicture(display_).size()));
}

TEST_F(HubShadow, TheEdgesResizeTheWindowItsBodyMovesItAndTheNextStartKeepsItsSize) {
    const test::WindowManager manager(display_);
    test::MainWindowByMouse mouse(display_, manager,
                                  {.opened = kHubWindow,
                                   .body = HubOnScreen::kBody,
                                   .fullScreenFromRight = HubOnScreen::kFullScreenFromRight,
                                   .minimiseFromRight = HubOnScreen::kMinimiseFromRight,
                                   .closeFromRight = HubOnScreen::kCloseFromRight,
                                   .moreFromRight = std::nullopt,
                                   .buttonsY = HubOnScreen::kHeaderButtonsY});
    std::string window = startHub();
    ASSERT_FALSE(window.empty());
    ASSERT_NO_FATAL_FAILURE(mouse.resize(window));
    ASSERT_NO_FATAL_FAILURE(mouse.clickHeaderButtons(window, *hub_));
    window = startHub();
    ASSERT_NO_FATAL_FAILURE(mouse.expectKept(window));
    mouse.expectMaximisedNotResized(window);
}

struct EdgeCase {
    AppTheme theme;
    const char* name;
    QColor ground;  // the dialogs' and message boxes' ground
    QColor edge;    // the theme's separator colour
};

class HubDialogEdges : public HubShadow, public ::testing::WithParamInterface<EdgeCase> {
  protected:
    // The screen around `frame` as a picture, kept when a folder for
    // pictures is named.
    void keepPicture(const QRect& frame, const std::string& compositing) const {
        const char* folder = std::getenv("KALVERO_UI_SNAPSHOTS");
        if (folder == nullptr) {
            return;
        }
        std::filesystem::create_directories(folder);
        const QRect around = frame.adjusted(-40, -40, 40, 40) & shot.rect();
        shot.copy(around).save(
            QString::fromStdString(std::string(folder) + "/hub-message-box-over-firmware-dialog-" +
                                   GetParam().name + "-" + compositing + ".png"));
    }
};

// "The file could not be accessed." over the firmware dialog (Update with no
// file chosen): the box and the dialog have the same ground, and only the
// edge tells the box's buttons from the dialog's where no shadow can show.
TEST_P(HubDialogEdges, AMessageBoxOverTheFirmwareDialogHasAnEdgeOnlyWithoutACompositor) {
    const EdgeCase& c = GetParam();
    chooseTheme(c.theme);
    ground_ = c.ground;
    const std::string window = startHub();
    ASSERT_FALSE(window.empty());
    const qint64 pid = hub_->processId();
    const std::string dialog =
        display_.clickUntilNewWindow(pid, window, HubOnScreen::kFirmwareButton, {window});
    ASSERT_FALSE(dialog.empty());
    const std::string box =
        display_.clickUntilNewWindow(pid, dialog, HubOnScreen::kUpdateButton, {window, dialog});
    ASSERT_FALSE(box.empty());
    const QRect boxFrame = display_.frameOf(box);
    const QRect dialogFrame = display_.frameOf(dialog);
    ASSERT_TRUE(dialogFrame.contains(boxFrame)) << "the box is not over the dialog";

    // The middle of the box's left and bottom edges, over the dialog, and of
    // the dialog's own; each with the pixel just inside it.
    struct Probe {
        QPoint edge;
        QPoint inside;
    };
    const std::vector<Probe> probes = {
        {{boxFrame.left(), boxFrame.center().y()}, {boxFrame.left() + 1, boxFrame.center().y()}},
        {{boxFrame.center().x(), boxFrame.bottom()},
         {boxFrame.center().x(), boxFrame.bottom() - 1}},
        {{dialogFrame.left(), dialogFrame.center().y()},
         {dialogFrame.left() + 1, dialogFrame.center().y()}},
        {{dialogFrame.center().x(), dialogFrame.bottom()},
         {dialogFrame.center().x(), dialogFrame.bottom() - 1}}};
    const auto edged = [&](const QColor& edge) {
        return [&probes, edge, this](const QImage& s) {
            for (const Probe& p : probes) {
                if (s.pixelColor(p.edge) != edge || s.pixelColor(p.inside) != ground_) {
                    return false;
                }
            }
            return true;
        };
    };
    const auto seen = [&] {
        std::string said;
        for (const Probe& p : probes) {
            said += " " + shot.pixelColor(p.edge).name().toStdString() + "/" +
                    shot.pixelColor(p.inside).name().toStdString();
        }
        return said;
    };

    EXPECT_TRUE(settlesAs(boxFrame, edged(c.edge))) << "without a compositor:" << seen();
    keepPicture(dialogFrame, "without-compositor");
    {
        const Compositor compositor(display_);
        EXPECT_TRUE(settlesAs(boxFrame, edged(c.ground))) << "with a compositor:" << seen();
        keepPicture(dialogFrame, "with-compositor");
    }
    EXPECT_TRUE(settlesAs(boxFrame, edged(c.edge))) << "once the compositor ended:" << seen();
}

INSTANTIATE_TEST_SUITE_P(
    Themes, HubDialogEdges,
    ::testing::Values(EdgeCase{AppTheme::Light, "light", QColor(255, 255, 255), QColor(60, 60, 60)},
                      EdgeCase{AppTheme::Dark, "dark", QColor(0, 0, 0), QColor(255, 255, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvero
