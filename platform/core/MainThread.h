#pragma once

#include <functional>

namespace kalvero::platform {

// Queues `task` to run on the main thread's event loop, after the current
// event. Without a Qt application there is no main loop to hop to, so the
// task runs at once on the calling thread.
void runOnMain(std::function<void()> task);

// Runs `task` on the main thread and waits for it; runs it at once when called
// on the main thread (or without a Qt application).
void runOnMainAndWait(const std::function<void()>& task);

}  // namespace kalvero::platform
