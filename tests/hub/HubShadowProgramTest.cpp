// A dialog of the hub on a private X server, as the server draws it: without
// a compositing manager the clear pixels of a window (its rounded corners,
// a drop shadow's fringe) would come out black, so none may show around
// the dialog; while a manager runs the dialog's shadow shows. The manager
// starts and stops while the hub runs, and the dialog follows it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/CommonProfileFile.h"
#include "platform/core/Folders.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/QtMainLoop.h"

namespace kalvero {
namespace {

// Where the hub's window draws its settings entry.
constexpr QPoint kSettingsEntry{82, 409};
// Beyond a window's frame, the widest a drop shadow reaches.
constexpr int kShadowReach = 12;

class HubShadow : public test::QtMainLoop {
  protected:
    // The light theme, where nothing of the dialog or the window behind it
    // is black.
    void SetUp() override {
        std::filesystem::create_directories(*platform::Folders::sharedFolder());
        CommonProfileFile common;
        common.language = AppLanguage::English;
        common.theme = AppTheme::Light;
        ASSERT_EQ(AppUtil::saveProfile(*platform::Folders::sharedFolder() + "/Common.ini", common,
                                       "profile.xml"),
                  AppError::NoError);
    }

    // The output of an X client run on the display.
    QByteArray runOnDisplay(const QString& program, const QStringList& arguments) const {
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        display_.addTo(environment);
        client.setProcessEnvironment(environment);
        client.start(program, arguments);
        client.waitForFinished(60000);
        return client.readAllStandardOutput();
    }

    // The whole screen as the server shows it.
    QImage screen() const {
        return QImage::fromData(runOnDisplay("import", {"-window", "root", "png:-"}), "PNG");
    }

    // Where the server has `window` on the screen.
    QRect frameOf(const std::string& window) const {
        const QString said = QString::fromUtf8(runOnDisplay(
            "xdotool", {"getwindowgeometry", "--shell", QString::fromStdString(window)}));
        QRect frame;
        for (const QString& line : said.split('\n')) {
            const QString value = line.section('=', 1);
            if (line.startsWith("X=")) {
                frame.moveLeft(value.toInt());
            } else if (line.startsWith("Y=")) {
                frame.moveTop(value.toInt());
            } else if (line.startsWith("WIDTH=")) {
                frame.setWidth(value.toInt());
            } else if (line.startsWith("HEIGHT=")) {
                frame.setHeight(value.toInt());
            }
        }
        return frame;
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
};

TEST_F(HubShadow, TheSettingsDialogShowsNoBlackWithoutACompositorAndItsShadowWithOne) {
    const auto server = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
    ASSERT_TRUE(server->running());
    auto hub = test::launchProgram(test::env("KALVERO_HUB_PROGRAM"), server->socketPath(),
                                   test::env("KALVERO_RESOURCES"),
                                   [this](QProcessEnvironment& e) { display_.addTo(e); });
    const std::string window = display_.waitForWindows(hub->processId(), 1);
    ASSERT_FALSE(window.empty());
    display_.click(window, kSettingsEntry.x(), kSettingsEntry.y());
    const std::string dialog = display_.waitForNewWindow(hub->processId(), {window});
    ASSERT_FALSE(dialog.empty());
    const QRect frame = frameOf(dialog);
    ASSERT_FALSE(frame.isEmpty());

    QImage shot;
    const auto settlesAs = [&](const std::function<bool(const QImage&)>& expected) {
        return test::waitForReal(
            [&] {
                shot = screen();
                // Drawn once its middle shows the dialog's light ground.
                return !shot.isNull() && qGray(shot.pixel(frame.center())) > 128 && expected(shot);
            },
            60);
    };
    const auto noBlack = [&](const QImage& s) { return blackAround(s, frame) == 0; };
    EXPECT_TRUE(settlesAs(noBlack))
        << blackAround(shot, frame) << " black pixels around " << frame.x() << "," << frame.y();

    QProcess compositor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    display_.addTo(environment);
    compositor.setProcessEnvironment(environment);
    compositor.start("xcompmgr", {});
    ASSERT_TRUE(compositor.waitForStarted(30000));
    EXPECT_TRUE(settlesAs([&](const QImage& s) { return shadeBelow(s, frame) >= 6 && noBlack(s); }))
        << "shade below the dialog " << shadeBelow(shot, frame) << ", black pixels "
        << blackAround(shot, frame);

    compositor.terminate();
    compositor.waitForFinished(30000);
    EXPECT_TRUE(settlesAs([&](const QImage& s) { return noBlack(s) && shadeBelow(s, frame) < 6; }))
        << blackAround(shot, frame) << " black pixels around the dialog once the compositor ended";

    hub->kill();
    hub->waitForFinished(30000);
}

}  // namespace
}  // namespace kalvero
