#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <condition_variable>
#include <mutex>

#include "platform/core/Pump.h"

namespace kalvero::platform {

void runOnMain(std::function<void()> task) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        task();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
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
