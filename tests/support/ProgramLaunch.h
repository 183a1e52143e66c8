#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "devsim/ServerProcess.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/HidManager.h"

namespace kalvero::test {

// An environment variable of the test, empty when unset.
inline std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// kalvero-devsim serving the devices `deviceLines` lists (one a line, as in
// its devices file).
inline std::unique_ptr<devsim::ServerProcess> startSimulator(const std::string& deviceLines) {
    const std::string devices = std::filesystem::path(env("KALVERO_TEST_ROOT")) / "devices.txt";
    std::ofstream(devices) << deviceLines;
    return std::make_unique<devsim::ServerProcess>(env("KALVERO_DEVSIM_BIN"), devices);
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

// A resources folder without the defaults file the programs start from.
inline std::string resourcesWithoutDefaults() {
    const std::string folder = std::filesystem::path(env("KALVERO_TEST_ROOT")) / "no-resources";
    std::filesystem::create_directories(folder);
    return folder;
}

// A program started on resourcesWithoutDefaults() ends cleanly at once and
// names the file it missed.
inline void expectEndsNamingMissingDefaults(QProcess& program) {
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 0);
    const std::string output = program.readAll().toStdString();
    EXPECT_NE(output.find("Application.def"), std::string::npos) << output;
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

// Whether another program holds the simulated device at `location` (it
// cannot be seized from here).
inline bool heldByAnother(const std::string& simSocket, std::int64_t location) {
    platform::HidManager manager(platform::HidBackend::fromSetting("sim:" + simSocket));
    manager.setDeviceMatching({platform::HidMatching{.locationID = location}});
    const auto devices = manager.copyDevices();
    if (devices.empty()) {
        return false;
    }
    if (devices.front()->open(platform::HidOpenOption::Seize) != platform::HidStatus::Success) {
        return true;
    }
    devices.front()->close();
    return false;
}

}  // namespace kalvero::test
