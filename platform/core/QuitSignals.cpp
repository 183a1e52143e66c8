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

}  // namespace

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
}

QuitSignals::~QuitSignals() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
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
