// The hub's windows on a private X server, as the server draws them.
// Without a compositing manager the clear pixels of a window (its rounded
// corners, a drop shadow's fringe) would come out black, so none may show
// around a dialog; the windows are cut to their outline, which is the whole
// main window at every size; and each dialog and message box has a
// one-pixel edge in the theme's separator colour, so a box over a dialog of
// the same colour stands apart from it. While a manager runs the dialogs'
// shadows show, and the edge only in the dark theme, where a black shadow
// does not show on a black dialog. The manager starts and stops while the
// hub runs, and the windows follow it. The window manager (openbox) puts the
// main window in full screen and back, and the header's buttons follow.
// Under the window manager the user resizes the main window by its edges
// and corners and moves it by its body, with the mouse.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devsim/ServerProcess.h"
#include "hub/HubOnScreen.h"
#include "platform/core/Folders.h"
#include "support/HeaderOnScreen.h"
#include "support/MainWindowByMouse.h"
#include "support/SharedLook.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/QtMainLoop.h"
#include "support/WindowManager.h"
#include "support/XClient.h"

namespace kalvero {
namespace {

using test::HubOnScreen;

// Beyond a window's frame, the widest a drop shadow reaches.
constexpr int kShadowReach = 12;
// The main window as it first opens.
constexpr QSize kHubWindow{1000, 680};
// Its header's buttons.
constexpr test::HeaderOnScreen::Places kHeader{&HubOnScreen::closeButton,
                                               HubOnScreen::kHeaderButtonStep};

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

    static void chooseTheme(AppTheme theme) { ASSERT_TRUE(test::chooseSharedLook(theme)); }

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
        return x_.waitForPixels(
            [&] {
                shot = x_.picture();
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
    test::XClient x_{display_};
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
    const QRect frame = x_.frame(dialog);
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
    const test::WindowManager manager(display_, x_);
    const std::string window = startHub();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(x_.waitForWholeShape(window, kHubWindow));
    manager.maximise(window);
    EXPECT_TRUE(x_.waitForWholeShape(window, x_.screen()));
}

TEST_F(HubShadow, TheEdgesResizeTheWindowItsBodyMovesItAndTheNextStartKeepsItsSize) {
    const test::WindowManager manager(display_, x_);
    test::MainWindowByMouse mouse(display_, x_, manager,
                                  {.opened = kHubWindow,
                                   .body = HubOnScreen::kBody,
                                   .header = kHeader,
                                   .hasMore = false});
    std::string window = startHub();
    ASSERT_FALSE(window.empty());
    ASSERT_NO_FATAL_FAILURE(mouse.resize(window));
    ASSERT_NO_FATAL_FAILURE(mouse.clickHeaderButtons(window, *hub_));
    window = startHub();
    ASSERT_NO_FATAL_FAILURE(mouse.expectKept(window));
}

// The header's minimise and full-screen buttons follow the window when the
// window manager puts it in full screen and back, or maximises it and back,
// as they do after the full-screen button's own clicks.
TEST_F(HubShadow, TheHeaderButtonsFollowTheWindowManager) {
    const test::WindowManager manager(display_, x_);
    const std::string window = startHub();
    ASSERT_FALSE(window.empty());
    test::HeaderOnScreen header(display_, x_, manager, window, kHeader);
    header.checkTheButtonsFollowTheWindowManager(kHubWindow);
}

// How clearly a message box stands apart from a dialog of its own ground
// below it, side by side (left, top, right, bottom): the contrast ratio
// between the box's outermost pixel in the middle of that side and the
// dialog's pixel just outside it, from their relative luminance as for text
// on a ground (1 where they are alike, 21 for black against white).
using SetOff = std::array<double, 4>;

double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor& one, const QColor& other) {
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

SetOff setOff(const QImage& shot, const QRect& box) {
    const QPoint middle = box.center();
    const std::array<std::pair<QPoint, QPoint>, 4> across = {{
        {{box.left(), middle.y()}, {box.left() - 1, middle.y()}},
        {{middle.x(), box.top()}, {middle.x(), box.top() - 1}},
        {{box.right(), middle.y()}, {box.right() + 1, middle.y()}},
        {{middle.x(), box.bottom()}, {middle.x(), box.bottom() + 1}},
    }};
    SetOff ratios{};
    for (std::size_t side = 0; side < across.size(); ++side) {
        ratios[side] =
            contrast(shot.pixelColor(across[side].first), shot.pixelColor(across[side].second));
    }
    return ratios;
}

std::string said(const SetOff& ratios) {
    std::string text;
    for (const double ratio : ratios) {
        text += " " + QString::number(ratio, 'f', 2).toStdString();
    }
    return text;
}

struct Look {
    AppTheme theme;
    const char* name;
    QColor ground;  // the dialogs' and message boxes' ground
    QColor edge;    // the theme's separator colour
};

class HubDialogEdges : public HubShadow {
  protected:
    // The screen around `frame` as a picture, kept when a folder for
    // pictures is named.
    void keepPicture(const QRect& frame, const std::string& look) const {
        const char* folder = std::getenv("KALVERO_UI_SNAPSHOTS");
        if (folder == nullptr) {
            return;
        }
        std::filesystem::create_directories(folder);
        const QRect around = frame.adjusted(-40, -40, 40, 40) & shot.rect();
        shot.copy(around).save(QString::fromStdString(
            std::string(folder) + "/hub-message-box-over-firmware-dialog-" + look + "-en.png"));
    }

    // Whether the middle of the left and bottom sides of each frame (the
    // box's and the dialog's) is in `edge`, with the ground just inside.
    bool edged(const QImage& s, const std::vector<QRect>& frames, const QColor& edge) const {
        for (const QRect& frame : frames) {
            const QPoint left(frame.left(), frame.center().y());
            const QPoint bottom(frame.center().x(), frame.bottom());
            if (s.pixelColor(left) != edge || s.pixelColor(left + QPoint(1, 0)) != ground_ ||
                s.pixelColor(bottom) != edge || s.pixelColor(bottom - QPoint(0, 1)) != ground_) {
                return false;
            }
        }
        return true;
    }
};

// "The file could not be accessed." over the firmware dialog (Update with no
// file chosen): the box and the dialog have the same ground. Without a
// compositor the one-pixel edge sets the box off; with one the light theme's
// grey shadow does, and in the dark theme, whose black shadow is lost on the
// black dialog, the edge stays. Every theme and state sets the box off on
// each side at least as clearly as the light theme's shadow.
TEST_F(HubDialogEdges, AMessageBoxOverTheFirmwareDialogStandsApartInEveryThemeAndState) {
    const Look light{AppTheme::Light, "light", QColor(255, 255, 255), QColor(60, 60, 60)};
    const Look dark{AppTheme::Dark, "dark", QColor(0, 0, 0), QColor(255, 255, 255)};
    std::vector<std::pair<std::string, SetOff>> states;
    for (const Look& look : {light, dark}) {
        SCOPED_TRACE(look.name);
        if (hub_) {
            test::endBySignal(*hub_, SIGTERM);
        }
        chooseTheme(look.theme);
        ground_ = look.ground;
        const std::string window = startHub();
        ASSERT_FALSE(window.empty());
        const qint64 pid = hub_->processId();
        const std::string dialog =
            display_.clickUntilNewWindow(pid, window, HubOnScreen::kFirmwareButton, {window});
        ASSERT_FALSE(dialog.empty());
        const std::string box =
            display_.clickUntilNewWindow(pid, dialog, HubOnScreen::kUpdateButton, {window, dialog});
        ASSERT_FALSE(box.empty());
        const QRect boxFrame = x_.frame(box);
        const QRect dialogFrame = x_.frame(dialog);
        ASSERT_TRUE(dialogFrame.contains(boxFrame)) << "the box is not over the dialog";
        const std::string without = std::string(look.name) + "-without-compositor";
        const std::string with = std::string(look.name) + "-with-compositor";

        EXPECT_TRUE(settlesAs(boxFrame,
                              [&](const QImage& s) {
                                  return edged(s, {boxFrame, dialogFrame}, look.edge);
                              }))
            << "no edge without a compositor:" << said(setOff(shot, boxFrame));
        states.emplace_back(without, setOff(shot, boxFrame));
        keepPicture(dialogFrame, without);
        {
            const Compositor compositor(display_);
            // The light theme keeps its shadow alone; the dark theme's edge
            // stays, and its dialog's shadow shows on the grey window below.
            EXPECT_TRUE(settlesAs(boxFrame,
                                  [&](const QImage& s) {
                                      return look.theme == AppTheme::Light
                                                 ? edged(s, {boxFrame, dialogFrame}, ground_) &&
                                                       shadeBelow(s, boxFrame) >= 6
                                                 : edged(s, {boxFrame, dialogFrame}, look.edge) &&
                                                       shadeBelow(s, dialogFrame) >= 6;
                                  }))
                << "with a compositor:" << said(setOff(shot, boxFrame));
            states.emplace_back(with, setOff(shot, boxFrame));
            keepPicture(dialogFrame, with);
        }
        EXPECT_TRUE(settlesAs(boxFrame,
                              [&](const QImage& s) {
                                  return edged(s, {boxFrame, dialogFrame}, look.edge);
                              }))
            << "once the compositor ended:" << said(setOff(shot, boxFrame));
    }

    ASSERT_EQ(states.size(), 4U);
    const SetOff& shadow = states[1].second;  // the light theme with a compositor
    for (const auto& [state, ratios] : states) {
        RecordProperty(state, said(ratios));
        for (std::size_t side = 0; side < ratios.size(); ++side) {
            EXPECT_GE(ratios[side], shadow[side])
                << state << ":" << said(ratios)
                << " against the light theme's shadow:" << said(shadow);
        }
    }
}

}  // namespace
}  // namespace kalvero
