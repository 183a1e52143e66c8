#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Figures.h"
#include "PrivateFolders.h"
#include "devsim/ServerProcess.h"
#include "platform/hid/UnixLineSocket.h"

extern char** environ;

namespace kalvero::bench {

// A child's environment as posix_spawn takes it: `extra` ("NAME=value")
// before this process's own, so that it wins.
class ChildEnvironment {
  public:
    explicit ChildEnvironment(const std::vector<std::string>& extra) : entries_(extra) {
        for (char** e = environ; *e != nullptr; ++e) {
            entries_.emplace_back(*e);
        }
        for (auto& entry : entries_) {
            pointers_.push_back(entry.data());
        }
        pointers_.push_back(nullptr);
    }
    ChildEnvironment(const ChildEnvironment&) = delete;
    ChildEnvironment& operator=(const ChildEnvironment&) = delete;

    char** data() { return pointers_.data(); }

  private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

// Private folders, and kalvero-devsim serving `devices` (lines of a device
// file) in them; by default one Q4.
class ProgramSession {
  public:
    static constexpr std::int64_t kQ4 = 0x01100000;

    explicit ProgramSession(const std::vector<std::string>& devices = {
                                "keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05"}) {
        const std::string file = folders_.path() + "/devices.txt";
        std::ofstream out(file);
        for (const std::string& line : devices) {
            out << line << '\n';
        }
        out.close();
        server_ = std::make_unique<devsim::ServerProcess>(KALVERO_DEVSIM_BIN, file);
        ::setenv("KALVERO_HID", ("sim:" + server_->socketPath()).c_str(), 1);
    }

    bool ok() const { return folders_.ok() && server_->running(); }

    static std::string sharedFolder() {
        return std::string(std::getenv("XDG_DATA_HOME")) + "/Danovik/KALVERO_Software";
    }
    // Written when kalvero-q3 connects the Q4, before it is shown.
    static bool connected() {
        return std::filesystem::exists(sharedFolder() + "/.infoDevices/.deviceInfo_" +
                                       std::to_string(kQ4));
    }
    // Whether kalvero-q3 connected any keyboard (its device-information file).
    static bool connectedAny() {
        std::error_code ec;
        return !std::filesystem::is_empty(sharedFolder() + "/.infoDevices", ec) && !ec;
    }

    // The frames the device at `location` has logged since the last clear
    // (its newest 16384), or none when the server does not answer.
    std::optional<std::size_t> frames(std::int64_t location) const {
        const auto reply = request("FRAMES " + std::to_string(location));
        if (!reply || reply->rfind("OK ", 0) != 0) {
            return std::nullopt;
        }
        return std::stoul(reply->substr(3));
    }
    // Empties the frame log of the device at `location`.
    bool clearFrames(std::int64_t location) const {
        const auto reply = request("CLEAR " + std::to_string(location));
        return reply && reply->rfind("OK", 0) == 0;
    }

  private:
    // One request on a connection of its own; the answer line.
    std::optional<std::string> request(const std::string& line) const {
        std::string error;
        auto socket = platform::UnixLineSocket::connect(server_->socketPath(), error);
        if (!socket) {
            return std::nullopt;
        }
        // The greeting and the present devices come first.
        for (auto greeting = socket->readLine(error); greeting;
             greeting = socket->readLine(error)) {
            if (*greeting == "READY") {
                break;
            }
        }
        if (!socket->sendLine(line)) {
            return std::nullopt;
        }
        for (auto answer = socket->readLine(error); answer; answer = socket->readLine(error)) {
            if (answer->rfind("OK", 0) == 0 || answer->rfind("ERR", 0) == 0) {
                return answer;
            }
        }
        return std::nullopt;
    }

    PrivateFolders folders_;
    std::unique_ptr<devsim::ServerProcess> server_;
};

// One run of a program (by default kalvero-q3) in the session, its output
// read through a pipe.
class ProgramProcess {
  public:
    using Clock = std::chrono::steady_clock;

    // `extraEnvironment`: "NAME=value" entries put before this process's own.
    explicit ProgramProcess(const std::vector<std::string>& extraEnvironment = {},
                            std::string program = KALVERO_Q3_BIN) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        ChildEnvironment environment(extraEnvironment);
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        started = Clock::now();
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environment.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        output_ = fds[0];
    }

    ~ProgramProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            ::close(output_);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Reads the output until a line holds `text`; the time it was read, or
    // none when the program ended or `seconds` passed first.
    std::optional<Clock::time_point> waitForLine(const std::string& text, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            for (std::size_t newline; (newline = pending_.find('\n')) != std::string::npos;) {
                const bool found = pending_.substr(0, newline).find(text) != std::string::npos;
                pending_.erase(0, newline + 1);
                if (found) {
                    return Clock::now();
                }
            }
            if (!readSome(10)) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Waits, reading the output away, until `done` holds or `seconds` passed.
    template <typename Done>
    bool waitFor(Done done, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() >= end || !readSome(10)) {
                return done();
            }
            pending_.clear();
        }
        return true;
    }

    // CPU seconds of all the program's threads so far.
    double cpuSeconds() const {
        double total = 0;
        const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
        std::error_code ec;
        for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
            std::ifstream stat(task.path() / "schedstat");
            std::uint64_t nanoseconds = 0;
            if (stat >> nanoseconds) {
                total += static_cast<double>(nanoseconds) * 1e-9;
            }
        }
        return total;
    }

    // The program's resident memory in megabytes.
    double residentMegabytes() const {
        std::ifstream statm("/proc/" + std::to_string(pid_) + "/statm");
        std::uint64_t size = 0;
        std::uint64_t resident = 0;
        if (!(statm >> size >> resident)) {
            return 0;
        }
        return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
               (1024.0 * 1024.0);
    }

    // SIGTERM (a quit request), then the exit status; -1 when it did not end
    // normally within `seconds`.
    int terminate(double seconds = 30) {
        if (pid_ <= 0) {
            return -1;
        }
        ::kill(pid_, SIGTERM);
        int status = 0;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            readSome(10);
            pending_.clear();
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }

    Clock::time_point started;

  private:
    // Reads what the program wrote within `milliseconds`; false at its end.
    bool readSome(int milliseconds) {
        pollfd entry{output_, POLLIN, 0};
        if (::poll(&entry, 1, milliseconds) <= 0) {
            return true;
        }
        char buffer[65536];
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
};

}  // namespace kalvero::bench
