#include "platform/core/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

namespace kalvero::platform {

namespace {

// What the handler reaches: the pipe it writes to and the flag it sets; a
// signal handler can reach nothing else.
struct Caught {
    std::array<int, 2> fds{-1, -1};
    bool active = false;
    bool hangUp = false;  // SIGHUP is caught too: it was not ignored at the start
};

Caught& caught() {
    static Caught state;
    return state;
}

std::atomic<bool>& arrived() {
    static_assert(std::atomic<bool>::is_always_lock_free, "set by a signal handler");
    static std::atomic<bool> came = false;
    return came;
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

void handle(int) {
    // The code the signal interrupts may be about to look at errno.
    const int interruptedError = errno;
    arrived() = true;
    const char byte = 1;
    // Nothing to do when the pipe is full: a quit request is already waiting.
    [[maybe_unused]] const auto written = ::write(caught().fds[1], &byte, 1);
    errno = interruptedError;
}

// Catches the quit signals unless they are caught already; false when the
// pipe cannot be made.
bool takeOver() {
    Caught& state = caught();
    if (state.active) {
        return true;
    }
    if (::pipe2(state.fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    struct sigaction action {};
    action.sa_handler = &handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    state.hangUp = !startedIgnoring(SIGHUP);
    if (state.hangUp) {
        ::sigaction(SIGHUP, &action, nullptr);
    }
    state.active = true;
    return true;
}

void giveBack() {
    Caught& state = caught();
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    if (state.hangUp) {
        ::signal(SIGHUP, SIG_DFL);
    }
    for (int& fd : state.fds) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    state.active = false;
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

bool QuitSignals::endsWaits() {
    return isQuitting() && !isHeld();
}

void QuitSignals::catchFromStart() {
    takeOver();
}

bool QuitSignals::hasArrived() {
    return arrived();
}

QuitSignals::QuitSignals(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {
    const bool caughtFromStart = caught().active;
    if (!takeOver()) {
        return;
    }
    givesBack_ = !caughtFromStart;
    notifier_ = std::make_unique<QSocketNotifier>(caught().fds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readPending(); });
}

QuitSignals::~QuitSignals() {
    notifier_.reset();
    if (givesBack_) {
        giveBack();
    }
}

void QuitSignals::readPending() {
    char buffer[16];
    while (::read(caught().fds[0], buffer, sizeof buffer) > 0) {
    }
    quitting() = true;
    onQuit_();
}

}  // namespace kalvero::platform
