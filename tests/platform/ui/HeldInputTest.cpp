// A click made while the main thread waits without user input (a device
// command, a pause) is handled once the wait is over, with nothing further
// from the user: the X connection sets such input aside, and without a wake
// of the loop it stayed there until the next move of the mouse.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <string>

#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"

namespace kalvero {
namespace {

TEST(HeldInput, AClickDuringAWaitIsHandledWhenTheWaitEnds) {
    test::ProgramDisplay display;
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    display.addTo(environment);
    probe.setProcessEnvironment(environment);
    probe.start(QString::fromStdString(test::env("KALVERO_HELD_INPUT_PROBE")), {});
    ASSERT_TRUE(probe.waitForStarted());
    const std::string window = display.waitForWindows(probe.processId(), 1);
    ASSERT_FALSE(window.empty());

    std::string said;
    const auto hasSaid = [&](const std::string& line) {
        return test::waitForReal([&] {
            probe.waitForReadyRead(10);
            said += probe.readAllStandardOutput().toStdString();
            return said.find(line + "\n") != std::string::npos;
        });
    };
    probe.write("wait\n");
    ASSERT_TRUE(probe.waitForBytesWritten());
    ASSERT_TRUE(hasSaid("waiting")) << said;
    display.click(window, 100, 50);
    display.runTool("xdotool", {"set_window", "--name", "after the click",
                                QString::fromStdString(window)});
    ASSERT_TRUE(hasSaid("waited")) << said;
    EXPECT_TRUE(hasSaid("clicked")) << said;
    probe.kill();
    probe.waitForFinished();
}

}  // namespace
}  // namespace kalvero
