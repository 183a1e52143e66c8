/*
 * Keeps program time that can run faster or slower than real time. now() divides the steady clock
 * by the scale and toReal() multiplies by it, so both agree: at scale 0.1, sleep(2) takes 0.2 real
 * seconds while now() advances by 2.
 */
#include "platform/core/Clock.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace kalvero::platform {
namespace {

double scaleFromEnvironment() {
    const char* text = std::getenv("KALVERO_TIME_SCALE");
    if (text == nullptr || *text == '\0') {
        return 1.0;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Trailing text such as "0.5x" is refused too, and zero must not pass because now() divides by
    // the scale.
    if (end == text || *end != '\0' || !std::isfinite(value) || value <= 0.0) {
        return 1.0;
    }
    return value;
}

std::atomic<double>& scale() {
    static std::atomic<double> value{scaleFromEnvironment()};
    return value;
}

}  // namespace

double Clock::now() {
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(elapsed).count() / timeScale();
}

double Clock::timeScale() {
    return scale().load(std::memory_order_relaxed);
}

void Clock::setTimeScale(double value) {
    if (std::isfinite(value) && value > 0.0) {
        scale().store(value, std::memory_order_relaxed);
    }
}

std::chrono::nanoseconds Clock::toReal(double seconds) {
    // An infinite wait becomes zero, so sleep() returns at once instead of blocking.
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return std::chrono::nanoseconds{0};
    }
    const double real = seconds * timeScale() * 1e9;
    constexpr double limit = 1e18;  // about 31 years; keeps the cast defined
    return std::chrono::nanoseconds{static_cast<std::int64_t>(real < limit ? real : limit)};
}

void Clock::sleep(double seconds) {
    const auto duration = toReal(seconds);
    if (duration.count() > 0) {
        std::this_thread::sleep_for(duration);
    }
}

}  // namespace kalvero::platform
