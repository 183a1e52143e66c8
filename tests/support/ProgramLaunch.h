#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace kalvero::test {

// An environment variable of the test, empty when unset.
inline std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Starts a program as users do, on the simulator's socket and with the
// given resources; its output and errors come as one stream.
inline std::unique_ptr<QProcess> launchProgram(const std::string& program,
                                               const std::string& simSocket,
                                               const std::string& resources) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KALVERO_HID", QString::fromStdString("sim:" + simSocket));
    environment.insert("KALVERO_RESOURCES", QString::fromStdString(resources));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QString::fromStdString(program), {});
    EXPECT_TRUE(process->waitForStarted(120000));
    return process;
}

// Waits in real time: the programs start under the sanitizers on a loaded
// machine.
inline bool waitForReal(const std::function<bool()>& done, int seconds = 120) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

}  // namespace kalvero::test
