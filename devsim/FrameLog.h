#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace kalvero::devsim {

// Every frame a simulated device received and sent, in order, for tests to
// assert on. Thread-safe.
class FrameLog {
  public:
    struct Record {
        bool fromHost = true;  // an output report; false: an input report the device sent
        double time = 0;       // platform::Clock seconds
        std::vector<std::uint8_t> bytes;
    };

    void append(bool fromHost, std::vector<std::uint8_t> bytes);
    std::vector<Record> records() const;
    std::size_t size() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<Record> records_;
};

}  // namespace kalvero::devsim
