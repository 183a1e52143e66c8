#include "platform/core/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <csignal>
#include <utility>

namespace kalvero::platform {

namespace {

// The pipe the handler writes to; a signal handler can reach nothing else.
std::array<int, 2>& signalPipe() {
    static std::array<int, 2> fds{-1, -1};
    return fds;
}

std::atomic<bool>& quitting() {
    static std::atomic<bool> received = false;
    return received;
}

int& holdDepth() {
    static int depth = 0;
    return depth;
}

// Whether the program was started with `signal` ignored.
bool startedIgnoring(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

QuitSignals::Hold::Hold() {
    ++holdDepth();
}

QuitSignals::Hold::~Hold() {
    --holdDepth();
}

bool QuitSignals::isHeld() {
    return holdDepth() > 0;
}

bool QuitSignals::isQuitting() {
    return quitting();
}

QuitSignals::QuitSignals(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {
    auto& fds = signalPipe();
    if (::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readPending(); });
    struct sigaction action {};
    action.sa_handler = &QuitSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    handlesHangUp_ = !startedIgnoring(SIGHUP);
    if (handlesHangUp_) {
        ::sigaction(SIGHUP, &action, nullptr);
    }
}

QuitSignals::~QuitSignals() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    if (handlesHangUp_) {
        ::signal(SIGHUP, SIG_DFL);
    }
    notifier_.reset();
    auto& fds = signalPipe();
    for (int& fd : fds) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void QuitSignals::handle(int) {
    const char byte = 1;
    // Nothing to do when the pipe is full: a quit request is already waiting.
    [[maybe_unused]] const auto written = ::write(signalPipe()[1], &byte, 1);
}

void QuitSignals::readPending() {
    char buffer[16];
    while (::read(signalPipe()[0], buffer, sizeof buffer) > 0) {
    }
    quitting() = true;
    onQuit_();
}

}  // namespace kalvero::platform
