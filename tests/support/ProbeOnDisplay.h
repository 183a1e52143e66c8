#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <string>

#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"

namespace kalvero::test {

// A small program of the tests' own (a probe), named by the environment
// variable `programVariable`, started on `display` with its one window
// shown; it says what happens to it one line at a time on its output, and
// reads its orders on its input. Ended when this goes.
class ProbeOnDisplay {
  public:
    ProbeOnDisplay(const ProgramDisplay& display, const char* programVariable) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        display.addTo(environment);
        probe_.setProcessEnvironment(environment);
        probe_.start(QString::fromStdString(env(programVariable)), {});
        EXPECT_TRUE(probe_.waitForStarted()) << programVariable << " did not start";
        window = display.waitForWindows(probe_.processId(), 1);
        EXPECT_FALSE(window.empty()) << programVariable << " showed no window";
    }
    ~ProbeOnDisplay() {
        probe_.kill();
        probe_.waitForFinished();
    }
    ProbeOnDisplay(const ProbeOnDisplay&) = delete;
    ProbeOnDisplay& operator=(const ProbeOnDisplay&) = delete;

    // Whether the probe has said `line` by now, reading what it wrote
    // meanwhile; for a wait's check.
    bool hasSaid(const std::string& line) {
        probe_.waitForReadyRead(10);
        said_ += probe_.readAllStandardOutput().toStdString();
        return said_.find(line + "\n") != std::string::npos;
    }

    // Waits until the probe has said `line`; whether it did.
    bool waitUntilSaid(const std::string& line) {
        return waitForReal([&] { return hasSaid(line); });
    }

    // All the probe has said so far.
    const std::string& said() const { return said_; }

    // Gives the probe `line` on its input; whether it got there.
    bool tell(const std::string& line) {
        probe_.write(QByteArray::fromStdString(line + "\n"));
        return probe_.waitForBytesWritten();
    }

    // The probe's window, as the server names it; empty when none came.
    std::string window;

  private:
    QProcess probe_;
    std::string said_;
};

}  // namespace kalvero::test
