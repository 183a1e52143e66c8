#include "q3app/WhenDeviceIdle.h"

#include <QObject>
#include <QTimer>
#include <memory>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/core/TimerInterval.h"

namespace kalvero::q3 {

namespace {

// Work for a busy keyboard looks again after this many seconds.
constexpr double kIdleRetryStep = 0.01;

}  // namespace

void whenDeviceIdle(QObject& context, std::function<void()> work) {
    // Whose the running transaction is is asked, not guessed from the polling
    // loop: a pass may be under way, waiting for the main thread's transaction.
    const std::shared_ptr<IDeviceEntry> device = AppParam::device();
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(device);
    if (keyboard && keyboard->isRunRerirezingHere()) {
        QTimer::singleShot(platform::timerInterval(kIdleRetryStep), &context,
                           [&context, work = std::move(work)]() mutable {
                               whenDeviceIdle(context, std::move(work));
                           });
        return;
    }
    work();
}

}  // namespace kalvero::q3
