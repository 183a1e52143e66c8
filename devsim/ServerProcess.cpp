#include "devsim/ServerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/hid/HidBackend.h"
#include "platform/hid/UnixLineSocket.h"

extern char** environ;

namespace kalvero::devsim {

ServerProcess::ServerProcess(const std::string& program, const std::string& devicesFile)
    : socketPath_(platform::HidBackend::defaultSimSocketPath()) {
    std::vector<std::string> args = {program, "--socket", socketPath_};
    if (!devicesFile.empty()) {
        args.insert(args.end(), {"--devices", devicesFile});
    }
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        return;
    }
    // A start-up guard in real time, not a wait of the programs: the server
    // normally answers within milliseconds, but its sanitizer build on a busy
    // machine can take many seconds to start.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::string error;
    while (std::chrono::steady_clock::now() < giveUp) {
        if (platform::UnixLineSocket::connect(socketPath_, error)) {
            running_ = true;
            return;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace kalvero::devsim
