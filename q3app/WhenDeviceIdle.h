#pragma once

#include <functional>

class QObject;

namespace kalvero::q3 {

// Runs `work` now, or once the transaction the main thread waits in has
// ended. A transaction waiting for its replies pumps the main loop; device
// work started from inside that wait would fail at once and look like a lost
// keyboard. Work held back belongs to `context` and is dropped when it goes.
void whenDeviceIdle(QObject& context, std::function<void()> work);

}  // namespace kalvero::q3
