#pragma once

namespace kalvero::platform {

// True on the thread that runs the Qt application's event loop.
bool isMainThread();

// Runs the calling thread's loop for at most `seconds` of scaled time. On the
// main thread it handles queued timers, posted calls and device and socket
// events (never user input) and returns as soon as one input source has been
// handled. On any other thread it sleeps until wakePumps() is called or the
// time has passed. Callers re-check their own condition after each return.
void pump(double seconds);

// Tells every thread waiting in pump() that something has arrived.
void wakePumps();

}  // namespace kalvero::platform
