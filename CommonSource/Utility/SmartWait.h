#pragma once

namespace kalvero {

// The minimum spacing a device keeps between commands: once armed, the next
// command waits until waitCount seconds have passed since start (scaled time).
class SmartWait {
  public:
    double waitCount = 0.0;
    double start = 0.0;
    double end = 0.0;

    void Reset();
    // Arms a spacing of `seconds` from now.
    void Set(double seconds);
    // Seconds still to wait; 0 or less once the spacing has expired.
    double remaining() const;
    // Sleeps the calling thread for what remains of the spacing.
    void Wait() const;
};

}  // namespace kalvero
