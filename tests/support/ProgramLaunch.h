#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devsim/ServerProcess.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/HidManager.h"
#include "platform/hid/UnixLineSocket.h"
#include "support/QtMainLoop.h"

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

// A connection to kalvero-devsim for looking at what its devices were sent.
class SimulatorLog {
  public:
    explicit SimulatorLog(const std::string& socketPath) {
        std::string error;
        socket_ = platform::UnixLineSocket::connect(socketPath, error);
        EXPECT_TRUE(socket_) << error;
    }

    // One request and its reply ("OK ..." or "ERR ...").
    std::string ask(const std::string& request) {
        std::string error;
        if (!socket_ || !socket_->sendLine(request)) {
            return "closed";
        }
        while (auto reply = socket_->readLine(error)) {
            if (reply->starts_with("OK") || reply->starts_with("ERR")) {
                return *reply;
            }
        }
        return "closed";
    }

    // Forgets the frames the device at `location` has logged so far.
    void clear(std::int64_t location) { ask("CLEAR " + std::to_string(location)); }

    // How many frames it has logged since (at most its newest 16384).
    std::size_t frameCount(std::int64_t location) {
        const std::string count = ask("FRAMES " + std::to_string(location));
        return count.starts_with("OK ") ? std::stoul(count.substr(3)) : 0;
    }

    // The frames it has logged since (its newest 16384), oldest first, each
    // "host <hex>" or "device <hex>"; from the one at `from` on.
    std::vector<std::string> frames(std::int64_t location, std::size_t from = 0) {
        std::vector<std::string> logged;
        const std::size_t total = frameCount(location);
        for (std::size_t i = from; i < total; ++i) {
            logged.push_back(frame(location, i));
        }
        return logged;
    }

    // The logged frame at `index`.
    std::string frame(std::int64_t location, std::size_t index) {
        const std::string reply =
            ask("FRAME " + std::to_string(location) + " " + std::to_string(index));
        return reply.starts_with("OK ") ? reply.substr(3) : reply;
    }

  private:
    std::unique_ptr<platform::UnixLineSocket> socket_;
};

// Whether a logged frame is one the host sent with `command` (the command
// byte, and as many bytes after it as given, in hex).
inline bool isHostCommand(const std::string& frame, const std::string& command) {
    return frame.starts_with("host 00aaaa" + command);
}

// The end command the programs send a device they let go of.
inline constexpr const char* kEndCommand = "01000101";

// The last frame among `frames` that the host sent; empty when none.
inline std::string lastHostFrame(const std::vector<std::string>& frames) {
    const auto last = std::find_if(frames.rbegin(), frames.rend(),
                                   [](const std::string& f) { return f.starts_with("host"); });
    return last == frames.rend() ? std::string() : *last;
}

// Sends `signal` to the program and waits for its end, which must be its own
// with status 0; its output.
inline std::string endBySignal(QProcess& program, int signal) {
    ::kill(static_cast<pid_t>(program.processId()), signal);
    EXPECT_TRUE(program.waitForFinished(120000));
    const std::string output = program.readAll().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(program.exitCode(), 0) << output;
    return output;
}

// Starts a program as users do, on the simulator's socket and with the
// given resources; its output and errors come as one stream, or go to
// `outputFile` where one is named (a program that writes much, whose pipe
// the test does not read while it waits for something else, would stop at
// its next write once the pipe is full). `adjust` may change its
// environment further (a display, another settings folder). `hangUpIgnored`
// starts it with SIGHUP ignored, as nohup does.
inline std::unique_ptr<QProcess> launchProgram(
    const std::string& program, const std::string& simSocket, const std::string& resources,
    const std::function<void(QProcessEnvironment&)>& adjust = {}, bool hangUpIgnored = false,
    const QString& outputFile = {}) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KALVERO_HID", QString::fromStdString("sim:" + simSocket));
    environment.insert("KALVERO_RESOURCES", QString::fromStdString(resources));
    if (adjust) {
        adjust(environment);
    }
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    if (!outputFile.isEmpty()) {
        process->setStandardOutputFile(outputFile);
    }
    if (hangUpIgnored) {
        process->setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
    }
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
// machine. What it waits for is looked at every 50 ms, as a look may start an
// outside tool.
inline bool waitForReal(const std::function<bool()>& done, int seconds = 120) {
    return pumpUntil(done, WaitBound{0, std::chrono::seconds(seconds)}, Rounds::Paced);
}

// Waits until the host has sent the device at `location` a frame with
// `command` (see isHostCommand). Each frame is read once: the device keeps
// being polled meanwhile, so its log grows while this waits.
inline bool waitForHostCommand(SimulatorLog& log, std::int64_t location,
                               const std::string& command) {
    std::size_t scanned = 0;
    bool sent = false;
    return waitForReal([&] {
        const auto frames = log.frames(location, scanned);
        scanned += frames.size();
        sent = sent || std::any_of(frames.begin(), frames.end(),
                                   [&](const std::string& f) { return isHostCommand(f, command); });
        return sent;
    });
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
