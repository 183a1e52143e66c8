#include "platform/core/Pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/core/Clock.h"

namespace kalvero::platform {
namespace {

struct Waker {
    std::mutex mutex;
    std::condition_variable condition;
    std::uint64_t generation = 0;
};

Waker& waker() {
    static Waker instance;
    return instance;
}

// Main thread only.
int& mainWaitDepth() {
    static int depth = 0;
    return depth;
}

// Input that comes while the main thread handles events without user input
// is set aside by the X connection, which looks at it again only when its
// loop is woken: with nothing else arriving, a click made during a device
// wait would lie unhandled until the next move of the mouse. So after such a
// pass the loop is woken once, as it is about to block outside every wait.
bool& inputSetAside() {
    static bool setAside = false;
    return setAside;
}

void holdBackInput() {
    inputSetAside() = true;
    static QPointer<QAbstractEventDispatcher> watched;
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    if (dispatcher == nullptr || watched == dispatcher) {
        return;
    }
    watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                     [dispatcher] {
                         if (mainWaitDepth() == 0 && std::exchange(inputSetAside(), false)) {
                             dispatcher->wakeUp();
                         }
                     });
}

void pumpMainLoop(double seconds) {
    struct Waiting {
        Waiting() { ++mainWaitDepth(); }
        ~Waiting() { --mainWaitDepth(); }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;
    } waiting;
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    if (dispatcher == nullptr) {
        Clock::sleep(seconds);
        return;
    }
    const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::toReal(seconds));
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    limit.start(std::chrono::milliseconds(std::max<std::int64_t>(real.count(), 0)));
    holdBackInput();
    dispatcher->processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

void sleepUntilWoken(std::uint64_t seen, double seconds) {
    Waker& w = waker();
    std::unique_lock lock(w.mutex);
    w.condition.wait_for(lock, Clock::toReal(seconds), [&] { return w.generation != seen; });
}

}  // namespace

bool isMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

bool isMainThreadWaiting() {
    return isMainThread() && mainWaitDepth() > 0;
}

void pump(double seconds) {
    pumpAfter(wakeCount(), seconds);
}

std::uint64_t wakeCount() {
    Waker& w = waker();
    std::lock_guard lock(w.mutex);
    return w.generation;
}

void handlePendingWithoutInput() {
    if (isMainThread()) {
        holdBackInput();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void pumpAfter(std::uint64_t seen, double seconds) {
    if (isMainThread()) {
        pumpMainLoop(seconds);
    } else {
        sleepUntilWoken(seen, seconds);
    }
}

void wakePumps() {
    Waker& w = waker();
    {
        std::lock_guard lock(w.mutex);
        ++w.generation;
    }
    w.condition.notify_all();
}

}  // namespace kalvero::platform
