#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <condition_variable>
#include <mutex>

#include "platform/core/Pump.h"

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace kalvero::platform {

namespace {

#if defined(__SANITIZE_THREAD__)
// Qt hands a posted task to the main thread under a lock of its own, which
// ThreadSanitizer cannot see, as the system's Qt is not built with it; left
// so, every task would be reported as racing with its own posting. In a tree
// built with it the hand-off is told to it: the post releases and the run
// acquires the application's address, as Qt's lock orders every post before
// the main thread's later runs, and what is written into Qt's event on the
// posting thread (under Qt's lock) is not recorded.
void post(QCoreApplication* app, std::function<void()> task) {
    __tsan_release(app);
    __tsan_ignore_thread_begin();
    QMetaObject::invokeMethod(
        app,
        [app, task = std::move(task)] {
            __tsan_acquire(app);
            task();
        },
        Qt::QueuedConnection);
    __tsan_ignore_thread_end();
}
#else
void post(QCoreApplication* app, std::function<void()> task) {
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}
#endif

}  // namespace

void runOnMain(std::function<void()> task) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        task();
        return;
    }
    post(app, std::move(task));
}

void runOnMainAndWait(const std::function<void()>& task) {
    if (QCoreApplication::instance() == nullptr || isMainThread()) {
        task();
        return;
    }
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    runOnMain([&] {
        task();
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_all();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
}

}  // namespace kalvero::platform
