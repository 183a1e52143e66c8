#pragma once

#include <cstdint>

namespace kalvero::platform {

// True on the thread that runs the Qt application's event loop.
bool isMainThread();

// Runs the calling thread's loop for at most `seconds` of scaled time. On the
// main thread it handles queued timers, posted calls and device and socket
// events (never user input) and returns as soon as one input source has been
// handled. On any other thread it sleeps until wakePumps() is called or the
// time has passed. Callers re-check their own condition after each return.
void pump(double seconds);

// True while the main thread is inside pump(): something further down its
// stack (a device command, an answer, a pause) waits and must return first.
bool isMainThreadWaiting();

// Handles the events pending on the calling thread's loop except user input,
// without waiting: a view repaints in a long task of the main thread while
// clicks and keys wait for the task's end.
void handlePendingWithoutInput();

// Tells every thread waiting in pump() that something has arrived.
void wakePumps();

// The number of wakePumps() calls so far: taken before checking for input, it
// lets pumpAfter() return at once for input that arrived after the check.
std::uint64_t wakeCount();

// pump(), except that on a thread other than the main thread it returns at
// once when wakePumps() was called since `seen` was taken.
void pumpAfter(std::uint64_t seen, double seconds);

}  // namespace kalvero::platform
